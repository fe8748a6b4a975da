/*
 * Tests the engine's media plumbing: the argument strings FilterGraph writes for its sources and
 * stages, real audio and video graphs built from them, RgbConverter, VideoDecoder's frame-dropping
 * rule and Player::Choose. The helpers make silent audio frames and mid-grey 4:2:0 pictures, and
 * Through pushes one frame into a graph's source and pulls at most one from its sink. Each graph
 * case first builds the graph with BuildAudio or BuildVideo, then feeds frames through Source and
 * Sink, and some then send live commands to stages found by their instance names.
 */
#include "common/EngineTestMain.h"
#include "engine/Decoder.h"
#include "engine/EX.h"
#include "engine/FilterGraph.h"
#include "engine/Player.h"
#include "engine/RgbConverter.h"
#include "engine/VideoDecoder.h"

namespace {
// A valid 48 kHz planar-float stereo input, mask and channel count agreeing, with a time base of
// one sample; the failure case starts from it and spoils one field.
FilterGraph::AudioIn Stereo() {
    return {48000, "fltp", AV_CH_LAYOUT_STEREO, 2, {1, 48000}};
}

// Silent frame shaped like `in`: the sample format is parsed from its name and the layout comes
// from SourceLayout, but the channel count for the silence is passed separately, so callers must
// give the same count the layout has. pts starts at 0 and callers overwrite it.
ff::FramePtr Audio(const FilterGraph::AudioIn& in, int channels, int samples = 1024) {
    ff::FramePtr f = ff::MakeFrame();
    f->format = av_get_sample_fmt(in.sampleFormat.toLatin1().constData());
    f->sample_rate = in.sampleRate;
    // As the decoder sends them: in the layout the source was given.
    f->ch_layout = FilterGraph::SourceLayout(in);
    f->nb_samples = samples;
    av_frame_get_buffer(f.get(), 0);
    av_samples_set_silence(f->extended_data, 0, samples, channels, AVSampleFormat(f->format));
    f->pts = 0;
    return f;
}

// Mid-grey 4:2:0 picture: Y 128 with neutral chroma 128; chroma rows are taken as height / 2, so
// the height should be even.
ff::FramePtr Picture(int width, int height) {
    ff::FramePtr f = ff::MakeFrame();
    f->format = AV_PIX_FMT_YUV420P;
    f->width = width;
    f->height = height;
    av_frame_get_buffer(f.get(), 0);
    av_frame_make_writable(f.get());
    // Fills each plane over its whole line size, padding included, so no byte of the buffer is
    // left unset.
    for (int p = 0; p < 3; ++p) memset(f->data[p], 128, f->linesize[p] * (p ? height / 2 : height));
    f->pts = 0;
    return f;
}

// One frame through a built graph; the sink's frame or null.
ff::FramePtr Through(FilterGraph& g, ff::FramePtr in) {
    // With KEEP_REF the source takes its own reference, so `in` still owns the frame and frees it
    // when this returns. Null comes back if the source refuses the frame or the sink has nothing
    // ready yet, as while a stage is still filling its buffer.
    if (av_buffersrc_add_frame_flags(g.Source(), in.get(), AV_BUFFERSRC_FLAG_KEEP_REF) < 0)
        return nullptr;
    ff::FramePtr out = ff::MakeFrame();
    return av_buffersink_get_frame(g.Sink(), out.get()) >= 0 ? std::move(out) : nullptr;
}
}  // namespace

class TestGraphs : public QObject {
    Q_OBJECT
private slots:
    // Each row pairs a mask and channel count with the exact abuffer argument string. With mask 0
    // and two channels the expected string still carries layout 0x3; with nine channels it falls
    // back to a bare channels=9.
    void audioArguments_data() {
        QTest::addColumn<quint64>("mask");
        QTest::addColumn<int>("channels");
        QTest::addColumn<QString>("sampleFormat");
        QTest::addColumn<QString>("expected");
        QTest::newRow("stereo") << quint64(AV_CH_LAYOUT_STEREO) << 2 << "fltp"
                                << "sample_rate=48000:sample_fmt=fltp:channel_layout=0x3:time_base=1/48000";
        QTest::newRow("5.1") << quint64(AV_CH_LAYOUT_5POINT1) << 6 << "fltp"
                             << "sample_rate=48000:sample_fmt=fltp:channel_layout=0x60f:time_base=1/48000";
        QTest::newRow("mono") << quint64(AV_CH_LAYOUT_MONO) << 1 << "s16"
                              << "sample_rate=48000:sample_fmt=s16:channel_layout=0x4:time_base=1/48000";
        QTest::newRow("no mask") << quint64(0) << 2 << "fltp"
                                 << "sample_rate=48000:sample_fmt=fltp:channel_layout=0x3:time_base=1/48000";
        QTest::newRow("no mask, no default layout")
            << quint64(0) << 9 << "fltp"
            << "sample_rate=48000:sample_fmt=fltp:channels=9:time_base=1/48000";
    }
    void audioArguments() {
        QFETCH(quint64, mask);
        QFETCH(int, channels);
        QFETCH(QString, sampleFormat);
        QFETCH(QString, expected);
        // Passing the string to a real abuffer filter checks that FFmpeg accepts it, not only that
        // it matches the expected text.
        const QString args = FilterGraph::AudioSourceArgs({48000, sampleFormat, mask, channels, {1, 48000}});
        QCOMPARE(args, expected);
        // The audio source takes it as it stands.
        ff::GraphPtr graph(avfilter_graph_alloc());
        AVFilterContext* source = nullptr;
        const int r = avfilter_graph_create_filter(&source, avfilter_get_by_name("abuffer"), "in",
                                                   args.toLatin1().constData(), nullptr, graph.get());
        QVERIFY2(r >= 0, qPrintable(args));
    }

    // Number drops trailing zeros and keeps six digits after the point, so 1.0 gives "1" and 2/3
    // gives "0.666667". AudioFormatArgs writes the channel count as "2c", and VideoSourceArgs
    // writes the pixel format as its enum number, 0 for YUV420P.
    void stageArguments() {
        QCOMPARE(FilterGraph::TempoArgs(1.5), QString("tempo=1.5"));
        QCOMPARE(FilterGraph::TempoArgs(1.0), QString("tempo=1"));
        QCOMPARE(FilterGraph::TempoArgs(0.5), QString("tempo=0.5"));
        QCOMPARE(FilterGraph::Number(2.0 / 3.0), QString("0.666667"));
        // "aamp" doubles the volume: pgain 50 with amplification is 1.
        QCOMPARE(FilterGraph::VolumeArgs(FilterGraph::Volume(1, 0.5)), QString("volume=1"));
        QCOMPARE(FilterGraph::VolumeArgs(FilterGraph::Volume(0, 0.5)), QString("volume=0.5"));
        QCOMPARE(FilterGraph::AudioFormatArgs(44100, "s16", 2),
                 QString("sample_rates=44100:sample_fmts=s16:channel_layouts=2c"));
        QCOMPARE(FilterGraph::AudioFormatArgs(22050, "flt", 1),
                 QString("sample_rates=22050:sample_fmts=flt:channel_layouts=1c"));
        QCOMPARE(FilterGraph::VideoSourceArgs({1920, 1080, AV_PIX_FMT_YUV420P, {1, 1}, {1, 15360}}),
                 QString("width=1920:height=1080:pix_fmt=0:sar=1/1:time_base=1/15360"));
    }

    // vquality 1, 2 and 3 choose bicubic, bilinear and neighbour scaling; any other value, such as
    // 7, falls back to bicubic.
    void scaler_data() {
        QTest::addColumn<int>("vquality");
        QTest::addColumn<QString>("flags");
        QTest::newRow("high") << 1 << "bicubic";
        QTest::newRow("medium") << 2 << "bilinear";
        QTest::newRow("low") << 3 << "neighbor";
        QTest::newRow("other") << 7 << "bicubic";
    }
    void scaler() {
        QFETCH(int, vquality);
        QFETCH(QString, flags);
        QCOMPARE(FilterGraph::ScaleArgs(960, 540, vquality),
                 "w=960:h=540:force_original_aspect_ratio=decrease:flags=" + flags);
    }

    // Real graphs: every layout reaches the device's format, interleaved.
    void audioGraphConverts_data() {
        // Each row is an input mask and channel count and the device's channel count and sample
        // format; the last row has no mask at all, only three channels.
        QTest::addColumn<quint64>("mask");
        QTest::addColumn<int>("channels");
        QTest::addColumn<int>("outChannels");
        QTest::addColumn<QString>("outFormat");
        QTest::newRow("stereo to s16") << quint64(AV_CH_LAYOUT_STEREO) << 2 << 2 << "s16";
        QTest::newRow("5.1 to flt stereo") << quint64(AV_CH_LAYOUT_5POINT1) << 6 << 2 << "flt";
        QTest::newRow("mono to s32") << quint64(AV_CH_LAYOUT_MONO) << 1 << 1 << "s32";
        QTest::newRow("stereo mixed to mono u8") << quint64(AV_CH_LAYOUT_STEREO) << 2 << 1 << "u8";
        QTest::newRow("no mask, 3 channels to stereo") << quint64(0) << 3 << 2 << "s16";
    }
    void audioGraphConverts() {
        QFETCH(quint64, mask);
        QFETCH(int, channels);
        QFETCH(int, outChannels);
        QFETCH(QString, outFormat);
        FilterGraph g;
        FilterGraph::AudioIn in{48000, "fltp", mask, channels, {1, 48000}};
        // Tempo 1.25 and a 0.5 level into a 22050 Hz device, so the output must differ from the
        // input in rate, format and possibly channels.
        g.BuildAudio(in, 1.25, 0.5, 22050, outFormat, outChannels);
        QVERIFY(avfilter_graph_get_filter(g.Graph(), "atempo"));
        QVERIFY(avfilter_graph_get_filter(g.Graph(), "avolume"));
        QVERIFY(avfilter_graph_get_filter(g.Graph(), "aformat"));
        ff::FramePtr out;
        // The tempo stage holds samples before it gives any out, so up to eight frames of 4096 are
        // pushed, each on its own slot of time, stopping at the first frame the sink returns.
        for (int i = 0; i < 8 && !out; ++i) {
            ff::FramePtr f = Audio(in, channels, 4096);
            f->pts = i * 4096;  // frames on one time: the graph trims what overlaps
            out = Through(g, std::move(f));
        }
        QVERIFY(out);
        QCOMPARE(out->sample_rate, 22050);
        QCOMPARE(out->ch_layout.nb_channels, outChannels);
        QCOMPARE(QString(av_get_sample_fmt_name(AVSampleFormat(out->format))), outFormat);
        // Commands go to the stages by instance name and change them in place; a non-negative
        // result means the built graph took the new tempo and level without a rebuild.
        QVERIFY(g.Command("atempo", "tempo", "2") >= 0);
        QVERIFY(g.Command("avolume", "volume", "1") >= 0);
    }

    // Counting the samples that come out gives the media time: a hole in the timestamps comes
    // out as silence of its length, sound that overlaps is trimmed, and at rate 1 nothing is
    // lost to a tempo stage. Frames of 1024 samples at 48 kHz; `at` in samples.
    void audioGraphKeepsTheFramesTimes_data() {
        // Worked case "a second missing": frames end at 2048, the next starts at 50176, a hole of
        // 48128 samples, and the last ends at 51200 + 1024 = 52224. "One frame refused" leaves
        // 2048..3072 as silence, ending at 5120; the repeated frame at 1024 is trimmed, ending at
        // 3072.
        QTest::addColumn<double>("rate");
        QTest::addColumn<QList<int>>("at");
        QTest::addColumn<int>("expected");  // samples out, at rate 1, before the tempo stage's lead
        QTest::newRow("continuous") << 1.0 << QList<int>{0, 1024, 2048, 3072} << 4096;
        QTest::newRow("a second missing") << 1.0 << QList<int>{0, 1024, 50176, 51200} << 52224;
        QTest::newRow("one frame refused") << 1.0 << QList<int>{0, 1024, 3072, 4096} << 5120;
        QTest::newRow("overlap trimmed") << 1.0 << QList<int>{0, 1024, 1024, 2048} << 3072;
        QTest::newRow("a second missing, at 1.5") << 1.5 << QList<int>{0, 1024, 50176, 51200} << 52224;
    }
    void audioGraphKeepsTheFramesTimes() {
        QFETCH(double, rate);
        QFETCH(QList<int>, at);
        QFETCH(int, expected);
        FilterGraph g;
        FilterGraph::AudioIn in{48000, "flt", AV_CH_LAYOUT_MONO, 1, {1, 48000}};
        // Mono float in and out at 48 kHz, so the sample count changes only through tempo and
        // timestamps.
        g.BuildAudio(in, rate, 1.0, 48000, "flt", 1);
        qint64 out = 0;
        // Drains every frame the sink has now; unreferencing lets the same frame be reused for the
        // next pull.
        const auto pull = [&] {
            ff::FramePtr f = ff::MakeFrame();
            while (av_buffersink_get_frame(g.Sink(), f.get()) >= 0) {
                out += f->nb_samples;
                av_frame_unref(f.get());
            }
        };
        for (int pts : at) {
            ff::FramePtr f = Audio(in, 1);
            f->pts = pts;
            QVERIFY(av_buffersrc_add_frame_flags(g.Source(), f.get(), AV_BUFFERSRC_FLAG_KEEP_REF) >= 0);
            pull();
        }
        // A null frame marks the end of the stream, so the samples the tempo stage still holds are
        // flushed out by the final pull.
        QVERIFY(av_buffersrc_add_frame_flags(g.Source(), nullptr, 0) >= 0);
        pull();
        // The lead is turned into samples and taken off before dividing by the rate: at 1.5, 52224
        // media samples shrink to about 34816 less the lead. At rate 1 the count must be exact;
        // otherwise 0.005 × 48000 = 240 samples are allowed.
        const double lead = FilterGraph::TempoLead(48000, rate) * 48000;
        const double want = (expected - lead) / rate;
        // The tempo stage keeps to its pace within a few ms.
        QVERIFY2(std::abs(out - want) <= (rate == 1 ? 0 : 0.005 * 48000),
                 qPrintable(QString("%1 of %2").arg(out).arg(want)));
    }

    // A sample format named "none" must make BuildAudio throw an EX carrying code 646 and a
    // negative detail from the library call.
    void audioGraphFailureCarriesItsCode() {
        FilterGraph g;
        FilterGraph::AudioIn in = Stereo();
        in.sampleFormat = "none";
        try {
            g.BuildAudio(in, 1.0, 1.0, 48000, "s16", 2);
            QFAIL("no error");
        } catch (const EX& e) {
            QCOMPARE(e.code, 646);
            QVERIFY(e.detail < 0);
        }
        try {
            // A device rate of -1 may be refused at either of two stages, so either of two codes
            // is accepted.
            g.BuildAudio(Stereo(), 1.0, 1.0, -1, "s16", 2);  // a device without a rate
            QFAIL("no error");
        } catch (const EX& e) {
            QVERIFY(e.code == 652 || e.code == 659);
        }
    }

    // 640×360 fitted into 400×400 with the aspect kept: the width limits, 400 / 640 = 0.625, so
    // the height is 360 × 0.625 = 225.
    void videoGraphScalesAndFollowsCommands() {
        FilterGraph g;
        g.BuildVideo({640, 360, AV_PIX_FMT_YUV420P, {1, 1}, {1, 30}}, false, 400, 400, 1);
        QVERIFY(avfilter_graph_get_filter(g.Graph(), "vscale"));
        ff::FramePtr out = Through(g, Picture(640, 360));
        QVERIFY(out);
        // Fits inside the area with its aspect kept, still planar 4:2:0 (RGB comes at showing).
        QCOMPARE(out->width, 400);
        QCOMPARE(out->height, 225);
        QCOMPARE(out->format, int(AV_PIX_FMT_YUV420P));
        // Width and height are sent as two commands; the next frame through comes out at 160×90,
        // the same 16:9.
        QVERIFY(g.Command("vscale", "w", "160") >= 0);
        QVERIFY(g.Command("vscale", "h", "90") >= 0);
        out = Through(g, Picture(640, 360));
        QVERIFY(out);
        QCOMPARE(out->width, 160);
        QCOMPARE(out->height, 90);
    }

    // A picture scaled by the CPU graph and turned into RGB as the player shows it keeps its
    // colours (limited-range BT.601, as decoders give them), its time, and rows of its own stride.
    void cpuPictureBecomesRgbWithItsColours() {
        // Limited-range BT.601 white, red, green and blue bars with the RGB each should give.
        struct Bar {
            int y, u, v;
            QRgb rgb;
        };
        const Bar bars[] = {{235, 128, 128, qRgb(255, 255, 255)},
                            {81, 90, 240, qRgb(255, 0, 0)},
                            {145, 54, 34, qRgb(0, 255, 0)},
                            {41, 240, 110, qRgb(0, 0, 255)}};
        // 256×64 fitted into 200×200 scales by 200 / 256, giving 200×50, so each 64-pixel bar
        // becomes 50 wide.
        const int width = 256, height = 64, barWidth = width / 4;
        ff::FramePtr in = Picture(width, height);
        for (int row = 0; row < height; ++row)
            for (int x = 0; x < width; ++x) {
                const Bar& b = bars[x / barWidth];
                in->data[0][row * in->linesize[0] + x] = uint8_t(b.y);
                // Chroma is written once per 2×2 block, from the block's top-left pixel.
                if (row % 2 == 0 && x % 2 == 0) {
                    in->data[1][row / 2 * in->linesize[1] + x / 2] = uint8_t(b.u);
                    in->data[2][row / 2 * in->linesize[2] + x / 2] = uint8_t(b.v);
                }
            }
        // A distinct pts, checked after scaling and conversion to show the time is carried through
        // both.
        in->pts = 42;
        FilterGraph g;
        g.BuildVideo({width, height, AV_PIX_FMT_YUV420P, {1, 1}, {1, 30}}, false, 200, 200, 1);
        ff::FramePtr scaled = Through(g, std::move(in));
        QVERIFY(scaled);
        RgbConverter converter;
        ff::FramePtr rgb = converter.Convert(std::move(scaled));
        QVERIFY(rgb);
        QCOMPARE(rgb->format, int(AV_PIX_FMT_RGB32));
        QCOMPARE(rgb->width, 200);
        QCOMPARE(rgb->height, 50);
        QCOMPARE(rgb->pts, 42);
        // Rows may be longer than 200 × 4 bytes; the QImage is given the frame's own line size so
        // padded rows are read straight.
        QVERIFY(rgb->linesize[0] >= 200 * 4);
        const QImage image(rgb->data[0], rgb->width, rgb->height, rgb->linesize[0], QImage::Format_RGB32);
        for (int i = 0; i < 4; ++i) {
            // The middle of each bar, away from the scaler's blending at the edges.
            const QRgb got = image.pixel(i * 50 + 25, 25 + i * 5);
            const QRgb want = bars[i].rgb;
            const int off = std::max({std::abs(qRed(got) - qRed(want)), std::abs(qGreen(got) - qGreen(want)),
                                      std::abs(qBlue(got) - qBlue(want))});
            QVERIFY2(off <= 6,
                     qPrintable(QString("bar %1: %2 for %3").arg(i).arg(got, 0, 16).arg(want, 0, 16)));
        }
        // A second picture of another size is converted too (the buffers follow the size).
        g.BuildVideo({width, height, AV_PIX_FMT_YUV420P, {1, 1}, {1, 30}}, false, 100, 100, 1);
        // Rebuilt into 100×100, the 256×64 grey picture becomes 100×25, and the converter must
        // handle the new size.
        ff::FramePtr small = converter.Convert(Through(g, Picture(width, height)));
        QVERIFY(small);
        QCOMPARE(small->width, 100);
        const QRgb grey =
            QImage(small->data[0], 100, 25, small->linesize[0], QImage::Format_RGB32).pixel(50, 12);
        // Limited-range Y 128 expands to (128 − 16) × 255 / 219 ≈ 130, allowed within 2.
        QVERIFY2(std::abs(qGreen(grey) - 130) <= 2,
                 qPrintable(QString::number(grey, 16)));  // Y 128 of 16..235
    }

    // The converter made ready for the area, then handed pictures of other sizes, reads each
    // with the matrix it is tagged with (a new size means a new scaler, which starts from the
    // default matrix).
    void rgbFollowsTheMatrixAcrossSizes() {
        RgbConverter converter;
        // Prepared for 64×32, then given 64×32, 32×16 and 64×32 again, so the middle picture needs
        // a new scaler and the last returns to the first size.
        converter.Prepare(64, 32);
        for (const QSize size : {QSize(64, 32), QSize(32, 16), QSize(64, 32)}) {
            ff::FramePtr red = Picture(size.width(), size.height());
            red->colorspace = AVCOL_SPC_BT709;
            // Whole planes are filled, padding included, with chroma over height / 2 rows; the
            // BT.709 tag must still give a near-pure red at every size.
            memset(red->data[0], 63, size_t(red->linesize[0]) * size.height());
            memset(red->data[1], 102, size_t(red->linesize[1]) * size.height() / 2);
            memset(red->data[2], 240, size_t(red->linesize[2]) * size.height() / 2);
            ff::FramePtr rgb = converter.Convert(std::move(red));
            QVERIFY(rgb);
            const QRgb got =
                QImage(rgb->data[0], size.width(), size.height(), rgb->linesize[0], QImage::Format_RGB32)
                    .pixel(size.width() / 2, size.height() / 2);
            QVERIFY2(qRed(got) >= 250 && qGreen(got) <= 6 && qBlue(got) <= 6,
                     qPrintable(QString("%1x%2: %3").arg(size.width()).arg(size.height()).arg(got, 0, 16)));
        }
    }

    // The GPU graph has no scale stage and one thread, so frames come out at their own size and
    // format and a command to "vscale" fails.
    void gpuGraphPassesFramesUnchanged() {
        FilterGraph g;
        g.BuildVideo({640, 360, AV_PIX_FMT_YUV420P, {1, 1}, {1, 30}}, true, 400, 400, 1);
        QVERIFY(!avfilter_graph_get_filter(g.Graph(), "vscale"));
        QCOMPARE(g.Graph()->nb_threads, 1);
        ff::FramePtr out = Through(g, Picture(640, 360));
        QVERIFY(out);
        QCOMPARE(out->width, 640);
        QCOMPARE(out->format, int(AV_PIX_FMT_YUV420P));
        QVERIFY(g.Command("vscale", "w", "160") < 0);
    }

    // Which of the first frames after opening survive at a rate (queue well filled).
    void thinning_data() {
        // Frames are counted from 0 but listed from 1. At 2.0 the first two survive and then every
        // other one is dropped; at 1.5 every third from the fourth; at 0.5 and 1.0 none.
        QTest::addColumn<double>("rate");
        QTest::addColumn<QList<int>>("dropped");  // 1-based frame numbers among the first 10
        QTest::newRow("2.0") << 2.0 << QList<int>{3, 5, 7, 9};
        QTest::newRow("1.5") << 1.5 << QList<int>{4, 7, 10};
        QTest::newRow("0.5") << 0.5 << QList<int>{};
        QTest::newRow("1.0") << 1.0 << QList<int>{};
    }
    void thinning() {
        QFETCH(double, rate);
        QFETCH(QList<int>, dropped);
        QList<int> got;
        for (int n = 0; n < 10; ++n)
            if (VideoDecoder::Drop(n, rate, false, false))
                got.append(n + 1);
        QCOMPARE(got, dropped);
    }
    void thinningWhenBehindOrSeeking() {
        // The third and fourth arguments take the seek and behind-the-clock cases the inline notes
        // name; each line checks one combination against the plain case.
        QVERIFY(!VideoDecoder::Drop(0, 1.0, false, true));  // the first frame always shows
        QVERIFY(VideoDecoder::Drop(5, 1.0, false, true));   // far behind the clock: not worth scaling
        QVERIFY(!VideoDecoder::Drop(5, 1.0, false, false));
        QVERIFY(!VideoDecoder::Drop(2, 2.0, true, true));  // until the picture after a seek
    }

    void outputFormat_data() {
        QTest::addColumn<QString>("asample");
        QTest::addColumn<int>("arate");
        QTest::addColumn<bool>("mono");
        QTest::addColumn<QString>("ffmpeg");
        QTest::addColumn<int>("bits");
        QTest::addColumn<int>("channels");
        QTest::addColumn<int>("rate");
        // Each row gives the requested sample name, rate and mono flag, then the FFmpeg format,
        // bits, channels and rate expected; a requested rate of 0 comes back as -1, and mono gives
        // one channel.
        QTest::newRow("auto") << "Auto" << 0 << false << "s16" << 16 << 2 << -1;
        QTest::newRow("int16") << "Int16" << 44100 << false << "s16" << 16 << 2 << 44100;
        QTest::newRow("int32") << "Int32" << 0 << false << "s32" << 32 << 2 << -1;
        QTest::newRow("float") << "Float" << 48000 << false << "flt" << 32 << 2 << 48000;
        QTest::newRow("uint8 mono") << "UInt8" << 22050 << true << "u8" << 8 << 1 << 22050;
    }
    void outputFormat() {
        QFETCH(QString, asample);
        QFETCH(int, arate);
        QFETCH(bool, mono);
        QFETCH(QString, ffmpeg);
        QFETCH(int, bits);
        QFETCH(int, channels);
        QFETCH(int, rate);
        // A default-constructed device info is passed, so the choice rests on the requested values
        // alone; every result must be plain PCM.
        const Player::Output out = Player::Choose(QAudioDeviceInfo(), asample, arate, mono, 2);
        QCOMPARE(out.sampleFormat, ffmpeg);
        QCOMPARE(out.format.sampleSize(), bits);
        QCOMPARE(out.format.channelCount(), channels);
        QCOMPARE(out.format.sampleRate(), rate);
        QCOMPARE(out.format.codec(), QString("audio/pcm"));
    }
};

QX_ENGINE_TEST_MAIN(TestGraphs)
#include "tst_graphs.moc"
