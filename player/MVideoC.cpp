/*
 * Draws decoded video on the CPU. Place sets the widget's rectangle and the local rect painted
 * into, and Start shows the widget only for a positive width and drops the old frame. SetFrame
 * takes ownership of each frame and repaints, and paintEvent wraps the frame's first plane as an
 * RGB32 image, or fills black when there is no frame.
 */
#include "MVideoC.h"

#include <QImage>
#include <QPainter>

MVideoC::MVideoC(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_NoSystemBackground);
    lower();
}

void MVideoC::Place(const QPoint& position, const QSize& size) {
    setGeometry(QRect(position, size));
    rect_ = QRect(QPoint(0, 0), size);
}

void MVideoC::Start(int width, int) {
    setVisible(width > 0);
    if (width > 0)
        SetFrame(nullptr);
}

void MVideoC::SetFrame(AVFrame* frame) {
    frame_.reset(frame);
    // repaint() paints before returning, unlike update().
    repaint();
}

void MVideoC::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    if (!frame_) {
        painter.fillRect(rect_, Qt::black);
        return;
    }
    // The plane's line size may exceed the width (alignment): the image steps by it.
    const QImage image(frame_->data[0], frame_->width, frame_->height, frame_->linesize[0],
                       QImage::Format_RGB32);
    painter.drawImage(rect_, image, image.rect());
}
