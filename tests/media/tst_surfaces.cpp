extern "C" {
#include <libavutil/frame.h>
#include <libavutil/pixfmt.h>
}

#include <QPointer>
#include <QSignalSpy>
#include <QThread>

#include "common/TestMain.h"
#include "engine/FrameSlot.h"
#include "player/MImage.h"
#include "player/MVideoC.h"
#include "player/WMain.h"

namespace {
// A 32-bit RGB frame whose rows are padded: row colours, and a padding colour that must never show.
AVFrame* PaddedFrame(int width, const QList<QRgb>& rows, QRgb padding) {
    AVFrame* frame = av_frame_alloc();
    frame->format = AV_PIX_FMT_RGB32;
    frame->width = width;
    frame->height = rows.size();
    if (av_frame_get_buffer(frame, 64) < 0)
        return nullptr;
    for (int y = 0; y < rows.size(); ++y) {
        auto* line = reinterpret_cast<quint32*>(frame->data[0] + y * frame->linesize[0]);
        for (int x = 0; x < frame->linesize[0] / 4; ++x) line[x] = x < width ? rows[y] : padding;
    }
    return frame;
}
}  // namespace

class TestSurfaces : public QObject {
    Q_OBJECT
private slots:
    // A busy window gets the newest picture and one notice; the ones it missed are freed (the
    // sanitizer build counts them), never queued.
    void slotKeepsOnlyTheNewest() {
        FrameSlot slot;
        QSignalSpy ready(&slot, &FrameSlot::Ready);
        std::unique_ptr<QThread> producer(QThread::create([&slot] {
            for (int i = 1; i <= 5; ++i) {
                ff::FramePtr f(PaddedFrame(2, {qRgb(i, i, i)}, 0));
                f->pts = i;
                slot.Put(std::move(f));
            }
        }));
        producer->start();
        QVERIFY(producer->wait(5000));
        QCOMPARE(ready.count(), 1);
        QCOMPARE(slot.Dropped(), 4);
        ff::FramePtr newest = slot.Take();
        QVERIFY(newest);
        QCOMPARE(newest->pts, qint64(5));
        QVERIFY(!slot.Take());
        slot.Put(ff::FramePtr(PaddedFrame(2, {qRgb(6, 6, 6)}, 0)));
        QCOMPARE(ready.count(), 2);  // empty again: the next picture is announced
        slot.Put(ff::FramePtr(PaddedFrame(2, {qRgb(7, 7, 7)}, 0)));
        QCOMPARE(ready.count(), 2);
    }

    // A line size larger than the width draws without skew.
    void cpuSurfaceHonoursTheLineSize() {
        QWidget area;
        area.resize(100, 100);
        auto* surface = new MVideoC(&area);
        area.show();
        surface->Place(QPoint(10, 20), QSize(6, 3));
        QCOMPARE(surface->geometry(), QRect(10, 20, 6, 3));
        QCOMPARE(surface->grab().toImage().pixel(2, 1), qRgb(0, 0, 0));  // black before a picture

        AVFrame* frame =
            PaddedFrame(6, {qRgb(255, 0, 0), qRgb(0, 0, 255), qRgb(255, 255, 255)}, qRgb(0, 255, 0));
        QVERIFY(frame && frame->linesize[0] > 6 * 4);
        surface->SetFrame(frame);
        const QImage shown = surface->grab().toImage();
        for (int x = 0; x < 6; ++x) {
            QCOMPARE(shown.pixel(x, 0), qRgb(255, 0, 0));
            QCOMPARE(shown.pixel(x, 1), qRgb(0, 0, 255));
            QCOMPARE(shown.pixel(x, 2), qRgb(255, 255, 255));
        }

        // A new picture replaces the old one, which the surface frees (the sanitizer build checks).
        surface->SetFrame(PaddedFrame(6, {qRgb(1, 2, 3), qRgb(1, 2, 3), qRgb(1, 2, 3)}, 0));
        QCOMPARE(surface->grab().toImage().pixel(0, 0), qRgb(1, 2, 3));
    }

    // The picture in the middle third's square over its blurred copy; no picture, nothing shown.
    void audioPicture() {
        QTemporaryDir dir;
        QImage red(40, 40, QImage::Format_RGB32);
        red.fill(qRgb(200, 0, 0));
        QVERIFY(red.save(dir.filePath("cover.png")));
        QWidget area;
        area.resize(300, 150);
        auto* image = new MImage(&area);
        image->resize(300, 150);
        area.show();
        image->SetFolder(QDir(dir.path()));
        image->SetImage("cover.png");
        QVERIFY(image->isVisible());
        const QImage shown = image->grab().toImage();
        // g = 150, t = 50: the picture fills the square from (100, 25), side 100.
        QCOMPARE(shown.pixel(150, 75), qRgb(200, 0, 0));
        QCOMPARE(shown.pixel(101, 26), qRgb(200, 0, 0));
        QVERIFY(shown.pixel(97, 26) != qRgb(200, 0, 0));
        QVERIFY(shown.pixel(20, 75) != qRgb(200, 0, 0));  // the backdrop, at 80 % over black

        for (const QString& missing : {QString("absent.png"), QString(), QString("../cover.png")}) {
            image->SetImage("cover.png");
            image->SetImage(missing);
            QVERIFY2(image->isHidden(), qPrintable(missing));
        }
    }

    // The player area shows an audio item's picture, and a video's surface instead. The
    // surface is kept while the settings it was made for stay; any other setting makes anew.
    void areaPicksPictureOrSurface_data() {
        QTest::addColumn<bool>("gpu");
        QTest::addColumn<bool>("hardware");
        QTest::addColumn<int>("quality");
        QTest::addColumn<bool>("kept");
        QTest::newRow("the same settings") << false << false << 1 << true;
        QTest::newRow("another quality") << false << false << 2 << false;
        QTest::newRow("hardware decoding") << false << true << 1 << false;
        QTest::newRow("the GPU surface") << true << false << 1 << false;
    }
    void areaPicksPictureOrSurface() {
        QFETCH(bool, gpu);
        QFETCH(bool, hardware);
        QFETCH(int, quality);
        QFETCH(bool, kept);
        QTemporaryDir dir;
        QImage cover(20, 20, QImage::Format_RGB32);
        cover.fill(Qt::blue);
        QVERIFY(cover.save(dir.filePath("song.png")));
        WMain area;
        area.resize(400, 300);
        area.show();
        area.SetCourse(QString(), QDir(dir.path()));
        area.PrepareSurface(false, false, 1);
        auto* surface = dynamic_cast<QWidget*>(area.Surface());
        QVERIFY(surface);
        area.Started(0, 0, "song.png");
        QVERIFY(area.Image()->isVisible());
        QVERIFY(!surface->isVisible());
        area.Started(640, 360, "song.png");
        QVERIFY(area.Image()->isHidden());
        QVERIFY(surface->isVisible());
        QCOMPARE(surface->geometry(), QRect(0, 37, 400, 225));  // 16:9 fitted into 4:3, centred
        // A new surface is told apart by the old one's end: a new one may reuse its address.
        const QPointer<QWidget> old = surface;
        area.PrepareSurface(gpu, hardware, quality);
        auto* now = dynamic_cast<QWidget*>(area.Surface());
        QVERIFY(now);
        QCOMPARE(old.isNull(), !kept);
        QCOMPARE(dynamic_cast<MVideoC*>(now) == nullptr, gpu);
        QCOMPARE(now->parentWidget(), &area);
        // Made anew, it waits hidden for the next item's picture.
        QCOMPARE(now->isVisible(), kept);
    }

    void startShowsOrHides() {
        QWidget area;
        auto* surface = new MVideoC(&area);
        area.show();
        surface->SetFrame(PaddedFrame(4, {qRgb(9, 9, 9)}, 0));
        surface->Start(0, 0);
        QVERIFY(surface->isHidden());
        QVERIFY(surface->Frame());  // an audio item leaves the picture alone
        surface->Start(640, 360);
        QVERIFY(surface->isVisible());
        QVERIFY(!surface->Frame());  // a new video drops the old picture
    }
};

QX_TEST_MAIN(TestSurfaces)
#include "tst_surfaces.moc"
