#include "PictureLoader.h"

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QPointer>
#include <QScreen>
#include <QThreadPool>
#include <QtEndian>

namespace {
// The kinds the publisher serves. Every other decoder Qt carries (BMP, PPM, XPM, ICO, ...)
// stays out of reach of a file from outside.
bool Readable(const QByteArray& format) {
    return format == "png" || format == "jpeg" || format == "gif" || format == "webp" || format == "svg" ||
           format == "svgz";
}

// A GIF's logical screen: Qt's reader announces the first frame's size but draws that frame on
// a canvas of the screen's size, so a screen of 12000x12000 around a 1x1 frame decodes to
// 144 Mpx behind a header that says one pixel.
QSize GifScreen(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return QSize();
    const QByteArray head = f.read(10);
    if (head.size() < 10)
        return QSize();
    const auto* b = reinterpret_cast<const uchar*>(head.constData()) + 6;
    return QSize(qFromLittleEndian<quint16>(b), qFromLittleEndian<quint16>(b + 2));
}

// Decoding runs here, never on the interface thread; results go back through the pool's own
// object, which lives on that thread and outlives every task (its destructor waits for them).
QThreadPool* Pool() {
    static QPointer<QThreadPool> pool;
    if (!pool) {
        pool = new QThreadPool(QCoreApplication::instance());
        pool->setMaxThreadCount(2);
    }
    return pool;
}
}  // namespace

QSize PictureLoader::Announced(const QString& file) {
    QImageReader reader(file);
    const QByteArray format = reader.format();
    if (!Readable(format))
        return QSize();
    QSize size = reader.size();
    if (size.isValid() && format == "gif")
        size = size.expandedTo(GifScreen(file));
    return size;
}

bool PictureLoader::Fits(const QSize& size) {
    return size.isValid() && !size.isEmpty() && size.width() <= kMaxSide && size.height() <= kMaxSide &&
           qint64(size.width()) * size.height() <= kMaxPixels;
}

bool PictureLoader::Fits(const QString& file) {
    return Fits(Announced(file));
}

QImage PictureLoader::Load(const QString& file, const QSize& bound) {
    if (file.isEmpty())
        return QImage();
    const QSize size = Announced(file);
    if (!Fits(size))
        return QImage();
    QImageReader reader(file);
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    reader.setAllocationLimit(int(kMaxPixels * 4 >> 20) + 1);
#endif
    QSize target = size;
    if (!bound.isEmpty() && (size.width() > bound.width() || size.height() > bound.height()))
        target = size.scaled(bound, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
    if (target != size)
        reader.setScaledSize(target);
    QImage image = reader.read();
    // A decoder that drew more (or less) than its header said is not believed.
    if (image.size() != target)
        return QImage();
    return image;
}

QSize PictureLoader::ScreenBound() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return QSize(kMaxSide, kMaxSide);
    return screen->size() * screen->devicePixelRatio();
}

bool PictureLoader::Idle() {
    return Pool()->waitForDone(0);
}

void PictureLoader::Request(const QString& file, const QSize& bound, QObject* context, Done done, Small small,
                            const Cancel& cancelled) {
    if (small == Small::AtOnce) {
        // SVG is drawn, not decoded: its cost follows its content, not its size.
        const QByteArray format = QImageReader(file).format();
        const QSize size = Announced(file);
        if (!size.isValid() ||
            (format != "svg" && format != "svgz" && qint64(size.width()) * size.height() <= kQuickPixels)) {
            done(size.isValid() ? Load(file, bound) : QImage());
            return;
        }
    }
    QThreadPool* pool = Pool();
    QPointer<QObject> guard(context);
    pool->start([pool, file, bound, guard, done = std::move(done), cancelled] {
        if (cancelled && *cancelled)
            return;
        const QImage picture = Load(file, bound);
        QMetaObject::invokeMethod(
            pool,
            [guard, done, picture] {
                if (guard)
                    done(picture);
            },
            Qt::QueuedConnection);
    });
}
