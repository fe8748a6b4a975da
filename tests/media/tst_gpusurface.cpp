extern "C" {
#include <libavutil/frame.h>
#include <libavutil/pixfmt.h>
#include <libswscale/swscale.h>
}

#include <QScopeGuard>
#include <vector>

#include "common/TestMain.h"
#include "engine/FilterGraph.h"
#include "player/MVideoG.h"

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

// A YUV 4:2:0 frame in eight bands of Y across, darker in the bottom half, with chroma that
// changes halfway across; the rows' padding (there is some at widths like 854) is all 255.
ff::FramePtr Bands(int width, int height) {
    ff::FramePtr frame = ff::MakeFrame();
    frame->format = AV_PIX_FMT_YUV420P;
    frame->width = width;
    frame->height = height;
    if (av_frame_get_buffer(frame.get(), 64) < 0)
        return nullptr;
    for (int plane = 0; plane < 3; ++plane) {
        const int w = plane ? width / 2 : width, h = plane ? height / 2 : height;
        for (int y = 0; y < h; ++y) {
            uint8_t* line = frame->data[plane] + y * frame->linesize[plane];
            for (int x = 0; x < frame->linesize[plane]; ++x) {
                const int band = x * 8 / w;
                line[x] = x >= w       ? 255
                          : plane == 0 ? 40 + 20 * band - (y < h / 2 ? 0 : 30)
                          : plane == 1 ? (band < 4 ? 100 : 160)
                                       : 128;
            }
        }
    }
    return frame;
}

// The left half of the picture in one colour and the right half in another (8-bit Y, U, V),
// made in full chroma and converted to the format a decoder would give.
ff::FramePtr Halves(AVPixelFormat format, const int left[3], const int right[3]) {
    constexpr int kWidth = 64, kHeight = 32;
    ff::FramePtr full = ff::MakeFrame();
    full->format = AV_PIX_FMT_YUV444P;
    full->width = kWidth;
    full->height = kHeight;
    av_frame_get_buffer(full.get(), 0);
    for (int plane = 0; plane < 3; ++plane)
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                full->data[plane][y * full->linesize[plane] + x] = (x < kWidth / 2 ? left : right)[plane];
    ff::FramePtr out = ff::MakeFrame();
    out->format = format;
    out->width = kWidth;
    out->height = kHeight;
    av_frame_get_buffer(out.get(), 0);
    SwsContext* sws = sws_getContext(kWidth, kHeight, AV_PIX_FMT_YUV444P, kWidth, kHeight, format, SWS_POINT,
                                     nullptr, nullptr, nullptr);
    sws_scale(sws, full->data, full->linesize, 0, kHeight, out->data, out->linesize);
    sws_freeContext(sws);
    return out;
}

// What the shader makes of 8-bit Y, U, V.
QRgb Shaded(const int yuv[3]) {
    const double y = 1.2 * (yuv[0] / 255.0 - 0.07), u = yuv[1] / 255.0 - 0.5, v = yuv[2] / 255.0 - 0.5;
    const auto level = [](double c) { return int(std::lround(qBound(0.0, c, 1.0) * 255)); };
    return qRgb(level(y + 1.6 * v), level(y - 0.4 * u - 0.8 * v), level(y + 2.0 * u));
}

bool Near(QRgb a, QRgb b) {
    return qAbs(qRed(a) - qRed(b)) <= 10 && qAbs(qGreen(a) - qGreen(b)) <= 10 &&
           qAbs(qBlue(a) - qBlue(b)) <= 10;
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

    // Where the context cannot skip a row's padding, a plane is copied to exactly its width by
    // its height, row after row, into one buffer kept for the next plane; elsewhere, and for a
    // plane without padding, the plane is read as it is.
    void rowsAreCopiedTightOnlyWhereNeeded() {
        constexpr int kWidth = 5, kHeight = 3, kLine = 8;
        std::vector<uint8_t> plane(kLine * kHeight);
        std::vector<uint8_t> expected;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kLine; ++x) {
                plane[y * kLine + x] = x < kWidth ? uint8_t(10 * y + x) : 255;
                if (x < kWidth)
                    expected.push_back(uint8_t(10 * y + x));
            }
        std::vector<uint8_t> tight;
        QCOMPARE(MVideoG::Rows(plane.data(), kLine, kWidth, kHeight, true, &tight), plane.data());
        QCOMPARE(MVideoG::Rows(plane.data(), kWidth, kWidth, kHeight, false, &tight), plane.data());
        QVERIFY(tight.empty());

        const uint8_t* rows = MVideoG::Rows(plane.data(), kLine, kWidth, kHeight, false, &tight);
        QCOMPARE(rows, tight.data());
        QCOMPARE(tight.size(), size_t(kWidth * kHeight));
        QCOMPARE(std::vector<uint8_t>(rows, rows + kWidth * kHeight), expected);
        // A smaller plane after it (the chroma) takes the same buffer.
        const uint8_t* chroma = MVideoG::Rows(plane.data(), kLine, 2, 2, false, &tight);
        QCOMPARE(chroma, rows);
        QCOMPARE(std::vector<uint8_t>(chroma, chroma + 4), (std::vector<uint8_t>{0, 1, 10, 11}));
    }

    // Real OpenGL: an 854-wide picture, whose rows are padded, copied tight (as on OpenGL ES 2
    // without the row length) draws exactly as read with the row length.
    void tightRowsDrawAsTheRowLengthDoes() {
        if (QGuiApplication::platformName() != "xcb")
            QSKIP("needs an X server with OpenGL");
        const auto restore = qScopeGuard([] { qunsetenv("QX_GL_TIGHT_ROWS"); });
        QImage shown[2];
        for (int tight : {0, 1}) {
            qputenv("QX_GL_TIGHT_ROWS", QByteArray::number(tight));
            ff::FramePtr frame = Bands(854, 480);
            QVERIFY(frame && frame->linesize[0] > 854 && frame->linesize[1] > 427);
            QWidget window;
            window.resize(427, 240);
            auto* surface = new MVideoG(1, &window);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            surface->Place(QPoint(0, 0), QSize(427, 240));
            QTRY_VERIFY(surface->isValid());
            surface->SetFrame(frame.release());
            shown[tight] = surface->grabFramebuffer();
        }
        // The second band from the left, top half: Y 60, U 100, V 128.
        const int band[3] = {60, 100, 128};
        QVERIFY2(Near(shown[0].pixel(80, 60), Shaded(band)),
                 qPrintable(QString::number(shown[0].pixel(80, 60), 16)));
        QCOMPARE(shown[1], shown[0]);
    }

    // Frames the shader cannot read as they come (more bits, fuller chroma, interleaved chroma)
    // pass the GPU graph and are drawn in their own colours.
    void otherFormatsDrawTheirColours_data() {
        QTest::addColumn<int>("format");
        QTest::newRow("8-bit 4:2:0") << int(AV_PIX_FMT_YUV420P);
        QTest::newRow("10-bit 4:2:0") << int(AV_PIX_FMT_YUV420P10LE);
        QTest::newRow("4:2:2") << int(AV_PIX_FMT_YUV422P);
        QTest::newRow("4:4:4") << int(AV_PIX_FMT_YUV444P);
        QTest::newRow("10-bit 4:4:4") << int(AV_PIX_FMT_YUV444P10LE);
        QTest::newRow("NV12") << int(AV_PIX_FMT_NV12);
    }
    void otherFormatsDrawTheirColours() {
        if (QGuiApplication::platformName() != "xcb")
            QSKIP("needs an X server with OpenGL");
        QFETCH(int, format);
        const int left[3] = {120, 90, 170}, right[3] = {180, 170, 100};
        ff::FramePtr decoded = Halves(AVPixelFormat(format), left, right);
        FilterGraph graph;
        graph.BuildVideo({decoded->width, decoded->height, format, {1, 1}, {1, 25}}, true, 200, 120, 1);
        QVERIFY(av_buffersrc_add_frame_flags(graph.Source(), decoded.get(), AV_BUFFERSRC_FLAG_KEEP_REF) >= 0);
        ff::FramePtr out = ff::MakeFrame();
        QVERIFY(av_buffersink_get_frame(graph.Sink(), out.get()) >= 0);
        QCOMPARE(out->format, int(AV_PIX_FMT_YUV420P));
        if (format == AV_PIX_FMT_YUV420P)  // passed on as it came, not copied
            QCOMPARE(out->data[0], decoded->data[0]);

        QWidget window;
        window.resize(200, 120);
        auto* surface = new MVideoG(1, &window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        surface->Place(QPoint(0, 0), QSize(200, 120));
        QTRY_VERIFY(surface->isValid());
        surface->SetFrame(out.release());
        const QImage shown = surface->grabFramebuffer();
        for (int y : {20, 100}) {
            QVERIFY2(Near(shown.pixel(50, y), Shaded(left)),
                     qPrintable(QString::number(shown.pixel(50, y), 16)));
            QVERIFY2(Near(shown.pixel(150, y), Shaded(right)),
                     qPrintable(QString::number(shown.pixel(150, y), 16)));
        }
        // Given straight to the surface, such a frame draws nothing rather than garbage.
        if (format != AV_PIX_FMT_YUV420P) {
            surface->SetFrame(decoded.release());
            QVERIFY(Near(surface->grabFramebuffer().pixel(50, 20), 0));
        }
    }
};

QX_TEST_MAIN(TestGpuSurface)
#include "tst_gpusurface.moc"
