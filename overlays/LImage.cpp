#include "LImage.h"

#include <QResizeEvent>

LImage::LImage(const QPixmap& picture, QWidget* parent)
    : QLabel(parent), width_(picture.width()), height_(picture.height()) {
    setPixmap(picture);
    setScaledContents(true);
    setMinimumSize(1, 1);
}

void LImage::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    // A missing picture has no proportions to keep: its area stays empty.
    if (width_ > 0)
        setFixedHeight(int(qint64(event->size().width()) * height_ / width_));
}
