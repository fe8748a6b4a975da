#include "MImage.h"

#include <QImage>
#include <QPainter>

// Qt's own image blur, exported by QtWidgets though declared in a private header.
Q_DECL_IMPORT void qt_blurImage(QPainter* p, QImage& blurImage, qreal radius, bool quality, bool alphaOnly,
                                int transposed = 0);

namespace {
constexpr qreal kBlurRadius = 60;  // the backdrop only hints at the picture's colours
}  // namespace

MImage::MImage(QWidget* parent) : QFrame(parent) {
    setAttribute(Qt::WA_NoSystemBackground);
    hide();
}

void MImage::SetImage(const QString& name) {
    QImage image;
    // Only a plain name inside the folder: the item documents come from the server.
    if (!name.isEmpty() && !name.contains('/') && !name.contains('\\') && name != "..")
        image.load(folder_.filePath(name));
    if (image.width() == 0) {
        picture_ = blurred_ = QPixmap();
        hide();
        return;
    }
    picture_ = QPixmap::fromImage(image);
    blurred_ = QPixmap(image.size());
    blurred_.fill(Qt::transparent);
    {
        QPainter painter(&blurred_);
        qt_blurImage(&painter, image, kBlurRadius, false, false);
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
