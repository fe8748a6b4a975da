#include "LImage.h"

#include <QResizeEvent>

LImage::LImage(const QPixmap& picture, QWidget* parent) : QLabel(parent) {
    setScaledContents(true);
    setMinimumSize(1, 1);
    SetPicture(picture);
}

void LImage::SetPicture(const QPixmap& picture) {
    width_ = picture.width();
    height_ = picture.height();
    setPixmap(picture);
    // Laid out already: no resize may follow to fit the height to the picture's proportions.
    if (isVisible() && width_ > 0)
        setFixedHeight(int(qint64(width()) * height_ / width_));
}

void LImage::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    // A missing picture has no proportions to keep: its area stays empty.
    if (width_ > 0)
        setFixedHeight(int(qint64(event->size().width()) * height_ / width_));
}
