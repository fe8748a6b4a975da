#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>

class QObject;

// The one way a picture from outside (the publisher's, a course folder's) is read. Its size is
// read from the file's header before anything is decoded and a picture over the caps is never
// decoded: a few bytes of a crafted file can announce gigapixels, and Qt 5.15's readers have no
// allocation limit of their own.
class PictureLoader {
public:
    // Real pictures stay well within these; a larger one is not shown at all.
    static constexpr int kMaxSide = 8192;
    static constexpr qint64 kMaxPixels = qint64(4096) * 4096;

    // The size the file announces, the largest its decoder may allocate for the first frame;
    // invalid when it is no picture of a kind we read (PNG, JPEG, GIF, WebP, SVG).
    static QSize Announced(const QString& file);
    static bool Fits(const QSize& size);
    // Whether file is a picture of a kind we read that announces a size within the caps.
    static bool Fits(const QString& file);

    // The picture in file, decoded to fit within bound (proportions kept, never enlarged; an
    // empty bound keeps its own size). Null when it is no picture, over the caps, cannot be
    // decoded, or decodes to another size than it announced.
    static QImage Load(const QString& file, const QSize& bound = QSize());

    // A picture is never drawn larger than the screen, so none is decoded larger.
    static QSize ScreenBound();

    // Load, on a worker thread; done(picture) runs on the interface thread, and never once
    // context is gone. A small raster picture (kQuickPixels, a few milliseconds of decoding)
    // is decoded at once, done() running before this returns, unless small is Later.
    // A picture whose cancelled flag is set before its turn is not decoded. At most two
    // pictures are decoded at once, which bounds what decoding holds besides the results.
    static constexpr qint64 kQuickPixels = 512 * 512;
    enum class Small { AtOnce, Later };
    using Done = std::function<void(const QImage&)>;
    using Cancel = std::shared_ptr<std::atomic_bool>;
    static void Request(const QString& file, const QSize& bound, QObject* context, Done done,
                        Small small = Small::AtOnce, const Cancel& cancelled = nullptr);
    // No picture is being read or waits to be; what was read may still wait in the event queue.
    static bool Idle();
};
