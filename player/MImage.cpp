#include "MImage.h"

#include <QImage>
#include <QPainter>

#include "core/PictureLoader.h"

// Qt's own image blur, exported by QtWidgets though declared in a private header.
Q_DECL_IMPORT void qt_blurImage(QPainter* p, QImage& blurImage, qreal radius, bool quality, bool alphaOnly,
                                int transposed = 0);

namespace {
constexpr qreal kBlurRadius = 60;  // the backdrop only hints at the picture's colours
constexpr int kBlurSide = 256;     // the largest side the backdrop is blurred at
}  // namespace

MImage::MImage(QWidget* parent) : QFrame(parent) {
    setAttribute(Qt::WA_NoSystemBackground);
    hide();
}

void MImage::SetImage(const QString& name) {
    hide();
    picture_ = blurred_ = QPixmap();
    const int request = ++request_;
    // Only a plain name inside the folder: the item documents come from the server.
    if (name.isEmpty() || name.contains('/') || name.contains('\\') || name == "..")
        return;
    PictureLoader::Request(folder_.filePath(name), PictureLoader::ScreenBound(), this,
                           [this, request](const QImage& image) {
                               if (request == request_)
                                   Take(image);
                           });
}

void MImage::setVisible(bool visible) {
    if (!visible)
        ++request_;
    QFrame::setVisible(visible);
}

void MImage::Take(const QImage& image) {
    if (image.isNull())
        return;
    picture_ = QPixmap::fromImage(image);
    // The backdrop is drawn enlarged and blurred: a small copy blurred as much, for its size,
    // looks the same and costs a fraction.
    const qreal scale = qMin<qreal>(1, qreal(kBlurSide) / qMax(image.width(), image.height()));
    QImage small =
        scale < 1 ? image.scaled(image.size() * scale, Qt::KeepAspectRatio, Qt::SmoothTransformation) : image;
    blurred_ = QPixmap(small.size());
    blurred_.fill(Qt::transparent);
    {
        QPainter painter(&blurred_);
        qt_blurImage(&painter, small, kBlurRadius * scale, false, false);
    }
    show();
    update();
}

void MImage::paintEvent(QPaintEvent*) {
    if (picture_.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    const int w = width(), h = height();
    const int e = qMax(w, h), m = e / 60;
    painter.setOpacity(0.8);
    painter.drawPixmap(QRect((w - e) / 2 - m, (h - e) / 2, e + m, e + 2 * m), blurred_, blurred_.rect());
    const int g = qMin(w, h), t = g / 3;
    painter.setOpacity(1);
    painter.drawPixmap(QRect((w + t - g) / 2, (h + t - g) / 2, g - t, g - t), picture_, picture_.rect());
}
