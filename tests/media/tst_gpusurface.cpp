extern "C" {
#include <libavutil/frame.h>
#include <libavutil/pixfmt.h>
}

#include "common/TestMain.h"
#include "media/MVideoG.h"

namespace {
// A YUV 4:2:0 frame, Y bright in the top half and dark in the bottom, grey chroma, and rows padded
// with values that would show as colour if the line size were ignored.
AVFrame* TwoToneFrame(int width, int height) {
    AVFrame* frame = av_frame_alloc();
    frame->format = AV_PIX_FMT_YUV420P;
    frame->width = width;
    frame->height = height;
    if (av_frame_get_buffer(frame, 64) < 0)
        return nullptr;
    for (int plane = 0; plane < 3; ++plane) {
        const int w = plane ? width / 2 : width, h = plane ? height / 2 : height;
        for (int y = 0; y < h; ++y) {
            uint8_t* line = frame->data[plane] + y * frame->linesize[plane];
            for (int x = 0; x < frame->linesize[plane]; ++x)
                line[x] = x >= w ? 255 : plane ? 128 : (y < h / 2 ? 200 : 30);
        }
    }
    return frame;
}

bool Near(QRgb pixel, int level) {
    return qAbs(qRed(pixel) - level) <= 8 && qAbs(qGreen(pixel) - level) <= 8 &&
           qAbs(qBlue(pixel) - level) <= 8;
}
}  // namespace

class TestGpuSurface : public QObject {
    Q_OBJECT
private slots:
    void precisionByQuality_data() {
        QTest::addColumn<bool>("gles");
        QTest::addColumn<int>("quality");
        QTest::addColumn<QString>("start");
        QTest::newRow("desktop") << false << 3 << "varying vec2 tOut;";
        QTest::newRow("es, fast") << true << 3 << "precision lowp float;varying";
        QTest::newRow("es, medium") << true << 2 << "precision mediump float;varying";
        QTest::newRow("es, best") << true << 1 << "precision highp float;varying";
    }
    void precisionByQuality() {
        QFETCH(bool, gles);
        QFETCH(int, quality);
        QFETCH(QString, start);
        const QString shader = MVideoG::FragmentShader(gles, quality);
        QVERIFY2(shader.startsWith(start), qPrintable(shader));
        QVERIFY(
            shader.contains("mat3(1.2,\t\t\t1.2,\t\t\t1.2,0,\t\t\t\t-0.40,\t\t2.00,1.6,\t\t\t-0.80,\t\t0)"));
    }

    // Real OpenGL (Mesa under the test X server): grey levels as the shader makes them, no skew
    // from padded rows, and the first row at the top.
    void drawsPlanesHonouringLineSizes() {
        if (QGuiApplication::platformName() != "xcb")
            QSKIP("needs an X server with OpenGL");
        QWidget window;
        window.resize(200, 120);
        auto* surface = new MVideoG(1, &window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        surface->Place(QPoint(0, 0), QSize(200, 120));
        QTRY_VERIFY(surface->isValid());
        QVERIFY(Near(surface->grabFramebuffer().pixel(100, 60), 0));  // cleared, nothing drawn
        AVFrame* frame = TwoToneFrame(36, 20);
        QVERIFY(frame && frame->linesize[0] > 36);
        surface->SetFrame(frame);
        const QImage shown = surface->grabFramebuffer();
        // Y' = Y / 255 - 0.07, times 1.2: 200 gives 218, 30 gives 15.
        for (int x : {5, 100, 195}) {
            QVERIFY2(Near(shown.pixel(x, 10), 218), qPrintable(QString::number(shown.pixel(x, 10), 16)));
            QVERIFY2(Near(shown.pixel(x, 110), 15), qPrintable(QString::number(shown.pixel(x, 110), 16)));
        }
    }
};

QX_TEST_MAIN(TestGpuSurface)
#include "tst_gpusurface.moc"
