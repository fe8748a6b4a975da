/*
 * Holds the newest decoded frame, freeing the one before, and paints it centred at its own size;
 * black fills the widget until a frame arrives. frames counts frames handed in, not paints.
 */
#include "BenchSurface.h"

#include <QPainter>

#include "engine/FFmpeg.h"

BenchSurface::BenchSurface(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

BenchSurface::~BenchSurface() {
    av_frame_free(&frame_);
}

void BenchSurface::Frame(AVFrame* frame) {
    av_frame_free(&frame_);
    frame_ = frame;
    ++frames;
    update();
}

void BenchSurface::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (!frame_) {
        p.fillRect(rect(), Qt::black);
        return;
    }
    // Wraps the frame's first plane without copying; the frame stays owned here.
    const QImage image(frame_->data[0], frame_->width, frame_->height, frame_->linesize[0],
                       QImage::Format_RGB32);
    p.drawImage((width() - image.width()) / 2, (height() - image.height()) / 2, image);
}
