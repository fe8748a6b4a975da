// Figures of the media engine beside their anchors, one line each:
//   name value unit anchor ratio
// Run through scripts/bench (Xvfb, a null sink, the full demo course, mpv and curl).
// "qxbench surface" runs only the figures of the window's own path to the screen (the player
// area with its CPU and GPU surfaces beside mpv's x11 and gpu outputs).
// "qxbench library" runs only the library and course screen figures, which need no demo (the
// goal for 200 courses and for 2,000 items with progress is under 300 ms each); "qxbench queue"
// only the download queue's, on the quick demo with a big lecture; "qxbench pictures" only the
// worst pictures from outside, "qxbench hostile" the worst server texts and the longest course
// (the goal for both: the interface thread held under 100 ms), with the peak memory they leave; "qxbench
// cues" the caption track figures (no demo): the worst tracks reaching a shown caption and transcript;
// "qxbench graph" the CPU surface's video graph at each thread count (no demo).

#include <sys/resource.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QLabel>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>
#include <map>
#include <vector>

#include "BenchSurface.h"
#include "app/DecoderEngine.h"
#include "common/HostilePictures.h"
#include "common/PictureTap.h"
#include "common/StandInPublisher.h"
#include "common/TestMain.h"
#include "core/BuildSettings.h"
#include "core/CourseStore.h"
#include "core/CourseSync.h"
#include "core/DownloadStore.h"
#include "core/Progress.h"
#include "core/Resources.h"
#include "core/Settings.h"
#include "core/Store.h"
#include "core/Units.h"
#include "engine/Captions.h"
#include "engine/Decoder.h"
#include "engine/Downloader.h"
#include "engine/FilterGraph.h"
#include "engine/FrameSlot.h"
#include "engine/MediaFile.h"
#include "engine/Subtitles.h"
#include "library/RowLook.h"
#include "library/SCourse.h"
#include "library/SCourses.h"
#include "library/STranscript.h"
#include "library/WCourse.h"
#include "library/WMedia.h"
#include "overlays/MText.h"
#include "overlays/SDownloads.h"
#include "overlays/WQuestion.h"
#include "player/MCaption.h"
#include "player/MVideo.h"
#include "player/WMain.h"

namespace {
constexpr int kRuns = 3;           // runs per figure; the median is reported
constexpr int kPlaySeconds = 30;   // real-time playback per CPU run
constexpr double kColdRate = 4e6;  // bytes per second for the cold start
// The queue's file: big enough that a job's setup (the store, the first connection) is lost
// in the transfer, as it is for a real lecture.
constexpr qint64 kQueueFile = 128 * 1024 * 1024;
// Pairs per scheme, in alternating order: loopback speed swings with the machine's load.
constexpr int kQueueRuns = 9;

QString self;

double Median(QList<double> v) {
    if (v.isEmpty())
        return -1;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

void Line(const char* name, double value, const char* unit, double anchor) {
    if (anchor > 0)
        std::printf("%-28s %10.3f %-4s %10.3f %6.2f\n", name, value, unit, anchor, value / anchor);
    else
        std::printf("%-28s %10.3f %-4s %10s %6s\n", name, value, unit, "-", "-");
    std::fflush(stdout);
}

// Sleeps in the event loop (a short tick wakes it), so that waiting costs no CPU.
void Wait(const std::function<bool()>& done, int ms) {
    QElapsedTimer t;
    t.start();
    QTimer tick;
    tick.start(10);
    while (!done() && t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

// A media file of a course folder holding the clip complete, and its item.
std::unique_ptr<WMedia> Install(const QString& clip, const QDir& folder, const QString& id) {
    QFile in(clip), out(folder.filePath(id + ".dulk"));
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly))
        return nullptr;
    QByteArray header(MediaFile::HeaderLength(Downloader::kFormat), '\0');
    header[0] = Downloader::kFormat;
    out.write(header);
    qint64 size = 0;
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(1 << 22);
        size += chunk.size();
        out.write(chunk);
    }
    const QJsonObject entry{{"_id", id},
                            {"type", "vid"},
                            {"name", "bench"},
                            {"size", QJsonArray{double(size), 0}},
                            {"cdn", QJsonArray{1, 0}}};
    return std::make_unique<WMedia>(1, entry, nullptr, nullptr, folder, nullptr);
}

// user + sys seconds and peak resident kB of a command, from /usr/bin/time.
struct Usage {
    double cpu = -1;
    double rssKb = -1;
    QString failure;  // why the command did not run to its end, when it did not
};
Usage Measure(const QString& program, const QStringList& args,
              const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment()) {
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::SeparateChannels);
    p.setStandardOutputFile(QProcess::nullDevice());
    QTemporaryDir dir;
    const QString out = dir.filePath("time.txt");
    p.start("/usr/bin/time", QStringList{"-f", "%U %S %M", "-o", out, program} + args);
    p.waitForFinished(-1);
    QString failure;
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        // Its last words say why (time itself adds a line with the exit status).
        const QStringList lines = QString::fromLocal8Bit(p.readAllStandardError()).trimmed().split('\n');
        failure = QString("exit %1: %2")
                      .arg(p.exitCode())
                      .arg(lines.mid(std::max(0, int(lines.size()) - 2)).join(" / "));
    }
    QFile f(out);
    if (!f.open(QIODevice::ReadOnly))
        return {-1, -1, failure};
    const QStringList parts = QString::fromLatin1(f.readAll()).trimmed().split('\n').last().split(' ');
    if (parts.size() < 3)
        return {-1, -1, failure};
    return {parts[0].toDouble() + parts[1].toDouble(), parts[2].toDouble(), failure};
}

// mpv's GPU output refuses a software renderer unless told: Xvfb has no other.
QStringList MpvVo(const QString& vo) {
    return vo == "gpu" ? QStringList{"--vo=gpu", "--gpu-sw"} : QStringList{"--vo=" + vo};
}

QStringList MpvArgs(const QString& file, const QString& vo = "x11") {
    return MpvVo(vo) + QStringList{"--hwdec=no",  "--ao=pulse",     "--geometry=960x540",
                                   "--no-config", "--really-quiet", QString("--length=%1").arg(kPlaySeconds),
                                   file};
}

// --- child: play a file into a 960x540 CPU surface for some seconds ----------------------
int PlayChild(const QString& clip, int seconds) {
    // As the program starts with the CPU surface: without OpenGL.
    QApplication::setAttribute(Qt::AA_ForceRasterWidgets);
    QTemporaryDir dir;
    QDir folder(dir.path());
    auto item = Install(clip, folder, "0000000000000000000000aa");
    BenchSurface surface;
    surface.resize(960, 540);
    surface.show();
    Decoder d(Settings::Get().adevice);
    // Every picture is queued to the surface.
    PictureTap tap(&d, [&surface](ff::FramePtr frame) {
        QMetaObject::invokeMethod(
            &surface, [&surface, f = frame.release()] { surface.Frame(f); }, Qt::QueuedConnection);
    });
    int position = -1;
    QObject::connect(&d, &Decoder::Playing, [&](int s) { position = std::max(position, s); });
    d.SetCourse(folder, {});
    d.SetSize(960, 540);
    d.Play(item->Item(), DecoderEngine::RunFor(item->Item()));
    Wait([&] { return position >= seconds; }, (seconds + 60) * 1000);
    d.Stop(true);
    return position >= seconds ? 0 : 1;
}

// --- child: the window's own path into a 960x540 player area -----------------------------
// Counts the pictures that reached the screen: a paint of the surface with a frame it had not
// painted yet.
class PaintCounter : public QObject {
public:
    PaintCounter(QWidget* widget, MVideo* surface) : widget_(widget), surface_(surface) {
        widget->installEventFilter(this);
    }
    bool eventFilter(QObject* o, QEvent* e) override {
        if (o != widget_ || e->type() != QEvent::Paint)
            return false;
        const AVFrame* f = surface_->Frame();
        if (!f || f == last_)
            return false;
        last_ = f;
        ++painted;
        if (f->pts != AV_NOPTS_VALUE) {
            first = std::min(first, f->pts);
            newest = std::max(newest, f->pts);
        }
        // Stamped once the paint has been done and flushed.
        if (shownMs < 0)
            QTimer::singleShot(0, this, [this] {
                if (shownMs < 0)
                    shownMs = clock.nsecsElapsed() / 1e6;
            });
        return false;
    }
    QElapsedTimer clock;
    double shownMs = -1;
    int painted = 0;
    int64_t first = INT64_MAX, newest = INT64_MIN;

private:
    QWidget* widget_;
    MVideo* surface_;
    const AVFrame* last_ = nullptr;
};

// The video stream's time base and frame rate, to count the pictures a stretch should have.
bool VideoTiming(const QString& clip, double* timeBase, double* fps) {
    AVFormatContext* raw = nullptr;
    if (avformat_open_input(&raw, QFile::encodeName(clip).constData(), nullptr, nullptr) < 0)
        return false;
    ff::FormatPtr format(raw);
    if (avformat_find_stream_info(raw, nullptr) < 0)
        return false;
    const int i = av_find_best_stream(raw, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (i < 0)
        return false;
    const AVStream* s = raw->streams[i];
    *timeBase = av_q2d(s->time_base);
    *fps = av_q2d(s->avg_frame_rate.num > 0 ? s->avg_frame_rate : s->r_frame_rate);
    return *fps > 0;
}

// Plays a file as the window does (decoder, picture slot, player area, surface) and writes
// "first-picture-ms dropped" to a file: the first picture from the Play a row's click asks for
// to its paint, and the pictures of the stretch played that never reached the screen.
int SurfaceChild(Settings& settings, const QString& clip, bool gpu, int seconds, const QString& out) {
    QTemporaryDir dir;
    QDir folder(dir.path());
    auto item = Install(clip, folder, "0000000000000000000000dd");
    double timeBase = 0, fps = 0;
    if (!item || !VideoTiming(clip, &timeBase, &fps))
        return 2;
    settings.vgpu = gpu;
    // As the program starts: plain widgets unless the GPU surface is chosen.
    QApplication::setAttribute(Qt::AA_ForceRasterWidgets, !gpu);
    WMain area;
    area.resize(960, 540);
    area.PrepareSurface(gpu, false, settings.vquality);
    area.show();
    Decoder d(Settings::Get().adevice);
    d.SetSink(area.Pictures());
    QObject::connect(&d, &Decoder::Started, &area,
                     [&area](const QByteArray&, int width, int height) { area.Started(width, height); });
    int position = -1;
    QObject::connect(&d, &Decoder::Playing, [&](int s) { position = std::max(position, s); });
    PaintCounter counter(area.SurfaceWidget(), area.Surface());
    // The program has been running a while when a row is clicked: its window is up and its
    // engine has reached the sound system.
    Wait([&] { return area.isVisible() && area.SurfaceWidget() && d.Ready(); }, 5000);
    QCoreApplication::processEvents();
    d.SetCourse(folder, {});
    d.SetSize(960, 540);
    counter.clock.start();
    area.Loading(0, QString());
    d.Play(item->Item(), DecoderEngine::RunFor(item->Item()));
    Wait([&] { return position >= seconds; }, (seconds + 60) * 1000);
    d.Stop(true);
    QCoreApplication::processEvents();
    const int expected =
        counter.painted ? int(std::lround((counter.newest - counter.first) * timeBase * fps)) + 1 : 0;
    QFile f(out);
    if (!f.open(QIODevice::WriteOnly))
        return 2;
    f.write(QString("%1 %2\n").arg(counter.shownMs).arg(expected - counter.painted).toLatin1());
    return position >= seconds ? 0 : 1;
}

// --- figures ------------------------------------------------------------------------------
void CpuAndMemory(const QString& name, const QString& clip, bool memory) {
    QList<double> ours, theirs, ratios, oursMem, theirsMem;
    for (int i = 0; i < kRuns; ++i) {
        const Usage a = Measure(self, {"--play", clip, QString::number(kPlaySeconds)});
        const Usage b = Measure("mpv", MpvArgs(clip));
        ours << a.cpu;
        theirs << b.cpu;
        ratios << a.cpu / b.cpu;
        oursMem << a.rssKb / 1024;
        theirsMem << b.rssKb / 1024;
    }
    Line(qPrintable("cpu_30s_" + name), Median(ours), "s", Median(theirs));
    std::printf("%-28s %10.3f\n", qPrintable("cpu_30s_" + name + "_pair_ratio"), Median(ratios));
    if (memory)
        Line(qPrintable("peak_rss_" + name), Median(oursMem), "MiB", Median(theirsMem));
}

// mpv's time to its first frame, from its own log.
double MpvFirstFrame(const QString& clip, const QString& vo = "x11") {
    QTemporaryDir dir;
    const QString log = dir.filePath("mpv.log");
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    p.start("mpv", MpvVo(vo) + QStringList{"--hwdec=no", "--ao=pulse", "--geometry=960x540", "--no-config",
                                           "--length=1", "--log-file=" + log, clip});
    p.waitForFinished(-1);
    QFile f(log);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    // "[   0.123][v][file] ..." lines: from opening the file to the first shown frame.
    static const QRegularExpression stamp(R"(^\[\s*([0-9.]+)\])");
    double open = -1, shown = -1;
    while (!f.atEnd()) {
        const QString line = QString::fromUtf8(f.readLine());
        const auto m = stamp.match(line);
        if (!m.hasMatch())
            continue;
        if (open < 0 && line.contains("[file] Opening "))
            open = m.captured(1).toDouble();
        if (shown < 0 && line.contains("first video frame after restart shown"))
            shown = m.captured(1).toDouble();
    }
    return open >= 0 && shown >= 0 ? (shown - open) * 1000 : -1;
}

// Pictures mpv dropped (at the output and before decoding), read by a script as the file ends.
const char* const kMpvDrops =
    "mp.add_hook('on_unload', 50, function()\n"
    "  local f = io.open(os.getenv('QX_MPV_DROPS'), 'w')\n"
    "  f:write(string.format('%d\\n', mp.get_property_number('frame-drop-count', 0) +\n"
    "    mp.get_property_number('decoder-frame-drop-count', 0)))\n"
    "  f:close()\n"
    "end)\n";

QStringList ReadNumbers(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()).split(' ') : QStringList();
}

// A 2160p clip beside the demo's, made once by ffmpeg: memory must stay flat from 720p up.
QString Uhd(const QString& demo) {
    const QString path = demo + "/media/bench2160.mp4";
    if (QFile::exists(path))
        return path;
    const QString seconds = QString::number(kPlaySeconds + 5);
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // "-f mp4": the name's ".part" tells ffmpeg no format.
    p.start("ffmpeg",
            QString("-nostdin -loglevel error -f lavfi -i testsrc2=size=3840x2160:rate=30:duration=%1 "
                    "-f lavfi -i sine=frequency=440:duration=%1 -c:v libx264 -preset ultrafast -crf 30 "
                    "-pix_fmt yuv420p -c:a aac -b:a 128k -movflags +faststart -shortest -f mp4")
                    .arg(seconds)
                    .split(' ')
                << path + ".part");
    if (!p.waitForFinished(-1) || p.exitCode() != 0 || !QFile::rename(path + ".part", path)) {
        std::fprintf(stderr, "qxbench: could not make %s\n", qPrintable(path));
        return {};
    }
    return path;
}

// The window's path on one surface beside mpv's matching output, paired runs.
void SurfaceFigures(const QString& name, const QString& clip, bool gpu) {
    QTemporaryDir dir;
    const QString stats = dir.filePath("stats.txt"), drops = dir.filePath("drops.txt");
    const QString script = dir.filePath("drops.lua");
    {
        QFile f(script);
        f.open(QIODevice::WriteOnly);
        f.write(kMpvDrops);
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QX_MPV_DROPS", drops);
    const QString vo = gpu ? "gpu" : "x11";
    QList<double> ours, theirs, ratios, oursMem, theirsMem, memRatios, oursDrop, theirsDrop, first, mpvFirst;
    QString mpvFailure;
    for (int i = 0; i < kRuns; ++i) {
        QFile::remove(stats);
        QFile::remove(drops);
        const Usage a =
            Measure(self, {"--surface", gpu ? "g" : "c", clip, QString::number(kPlaySeconds), stats});
        const Usage b = Measure("mpv", MpvArgs(clip, vo) << "--script=" + script, env);
        if (!b.failure.isEmpty())
            mpvFailure = b.failure;
        const QStringList mine = ReadNumbers(stats), theirDrop = ReadNumbers(drops);
        ours << a.cpu;
        theirs << b.cpu;
        ratios << a.cpu / b.cpu;
        oursMem << a.rssKb / 1024;
        theirsMem << b.rssKb / 1024;
        memRatios << a.rssKb / b.rssKb;
        first << (mine.size() == 2 ? mine[0].toDouble() : -1);
        oursDrop << (mine.size() == 2 ? mine[1].toDouble() : -1);
        theirsDrop << (theirDrop.isEmpty() ? -1 : theirDrop[0].toDouble());
        mpvFirst << MpvFirstFrame(clip, vo);
    }
    const QString base = name + (gpu ? "_gpu" : "_cpu");
    Line(qPrintable("surf_cpu_30s_" + base), Median(ours), "s", Median(theirs));
    std::printf("%-28s %10.3f\n", qPrintable("surf_cpu_30s_" + base + "_pair_ratio"), Median(ratios));
    Line(qPrintable("surf_peak_rss_" + base), Median(oursMem), "MiB", Median(theirsMem));
    std::printf("%-28s %10.3f\n", qPrintable("surf_peak_rss_" + base + "_pair_ratio"), Median(memRatios));
    // A count beside a count: the ratio column means nothing when mpv dropped none.
    std::printf("%-28s %10.0f %-4s %10.0f\n", qPrintable("surf_dropped_" + base), Median(oursDrop), "pic",
                Median(theirsDrop));
    Line(qPrintable("surf_first_shown_" + base), Median(first), "ms", Median(mpvFirst));
    // An anchor without figures says why (Xvfb offers only a software renderer, for one).
    if (!mpvFailure.isEmpty())
        std::printf("# mpv --vo=%s failed, %s\n", qPrintable(vo), qPrintable(mpvFailure));
}

void FirstPaint(const QString& clip) {
    QTemporaryDir dir;
    QDir folder(dir.path());
    auto item = Install(clip, folder, "0000000000000000000000bb");
    QList<double> ours, theirs;
    for (int i = 0; i < kRuns + 2; ++i) {
        Decoder d(Settings::Get().adevice);
        QElapsedTimer t;
        double ms = -1;
        PictureTap tap(&d, [&](ff::FramePtr) {
            if (ms < 0)
                ms = t.nsecsElapsed() / 1e6;
        });
        d.SetCourse(folder, {});
        d.SetSize(960, 540);
        t.start();
        d.Play(item->Item(), DecoderEngine::RunFor(item->Item()));
        Wait([&] { return ms >= 0; }, 20000);
        d.Stop(true);
        ours << ms;
        theirs << MpvFirstFrame(clip);
    }
    Line("first_paint_local_1080p", Median(ours), "ms", Median(theirs));
}

void ColdStart(StandInPublisher& pub) {
    const QJsonObject entry = pub.Entry("colour/lecture");
    const QString cid =
        pub.Codes().value("items").toObject().value("colour/lecture").toObject().value("cid").toString();
    const qint64 pcache = Settings::Get().pcache;
    QList<double> ours, bytes, opened;
    for (int i = 0; i < kRuns; ++i) {
        pub.SetLimit(kColdRate);
        QTemporaryDir dir;
        QDir folder(dir.path());
        WMedia item(1, entry, nullptr, nullptr, folder, nullptr);
        Decoder d(Settings::Get().adevice);
        QElapsedTimer t;
        // Stamped on the threads that tell them: the decoder's and the player's.
        std::atomic<double> ms{-1}, waited{0}, started{-1};
        PictureTap tap(&d, [&](ff::FramePtr) {
            if (ms < 0)
                ms = t.nsecsElapsed() / 1e6;
        });
        // Where the time goes: waiting for bytes (the last Loading report before the picture
        // ends the last wait), then opening (probe, codecs, sound device, graphs) and the
        // first picture's decoding.
        QObject::connect(
            &d, &Decoder::Loading, &d,
            [&](double, const QString&, int) {
                if (ms < 0)
                    waited = t.nsecsElapsed() / 1e6;
            },
            Qt::DirectConnection);
        QObject::connect(
            &d, &Decoder::Started, &d,
            [&](const QByteArray&, int, int, int) { started = t.nsecsElapsed() / 1e6; },
            Qt::DirectConnection);
        d.SetCourse(folder, pub.Prefix(cid));
        d.SetSize(960, 540);
        t.start();
        d.Play(item.Item(), DecoderEngine::RunFor(item.Item()));
        Wait([&] { return ms >= 0; }, 60000);
        d.Stop(true);
        ours << ms;
        bytes << waited;
        opened << started;
    }
    pub.SetLimit(0);
    const double limit =
        double(MediaFile::HeaderLength(Downloader::kFormat) + pcache * kMiB) / kColdRate * 1000;
    Line("cold_first_paint_4MBps", Median(ours), "ms", limit);
    Line("cold_waiting_for_bytes", Median(bytes), "ms", limit);
    std::printf("%-28s %10.1f %-4s\n", "cold_opened", Median(opened), "ms");
}

void Throughput(StandInPublisher& pub) {
    const QJsonObject entry = pub.Entry("colour/lecture");
    const QJsonObject item = pub.Codes().value("items").toObject().value("colour/lecture").toObject();
    const QString prefix = pub.Prefix(item.value("cid").toString());
    const qint64 size = qint64(entry.value("size").toArray().at(0).toDouble());
    const QString name = item.value("id").toString();
    QList<double> ours, theirs, ratios;
    for (int i = 0; i < kRuns; ++i) {
        QTemporaryDir dir;
        QFile file(dir.filePath(name + ".dulk"));
        file.open(QIODevice::ReadWrite | QIODevice::Unbuffered);
        Decoder owner(Settings::Get().adevice);  // Available() answers -1: no run is open
        Downloader dl(&owner, &file);
        dl.start();
        dl.SetPrefix(prefix);
        QElapsedTimer t;
        t.start();
        dl.Start(name, size, 1);
        while (dl.Busy()) QThread::msleep(2);
        const double mbps = dl.Present() / (t.nsecsElapsed() / 1e9) / 1e6;
        owner.Stop(true);
        ours << mbps;

        QProcess curl;
        // Into a file beside ours, so both pay for the same writes.
        curl.start("curl", {"-s", "-o", dir.filePath("curl.out"), "-w", "%{size_download} %{time_total}",
                            QString("http://dl0") + prefix + name + ".dulk?bytes=0&r=0&f=3&v=33"});
        curl.waitForFinished(-1);
        const QStringList out = QString::fromLatin1(curl.readAllStandardOutput()).split(' ');
        const double curlMbps = out.size() == 2 ? out[0].toDouble() / out[1].toDouble() / 1e6 : -1;
        theirs << curlMbps;
        ratios << mbps / curlMbps;
    }
    Line("download_loopback", Median(ours), "MB/s", Median(theirs));
    // Each pair ran back to back, so its ratio is steadier than the ratio of the medians
    // on a machine whose load changes from one run to the next.
    std::printf("%-28s %10.3f\n", "download_loopback_pair_ratio", Median(ratios));
}

// A copy of the quick demo (links to its files) whose lecture is a kQueueFile file of
// noise: the content servers send whatever file they find.
QString BigDemo(const QTemporaryDir& dir) {
    const QString demo = StandInPublisher::DemoFolder();
    if (demo.isEmpty() || QProcess::execute("cp", {"-as", demo + "/.", dir.path()}) != 0)
        return {};
    QFile codes(demo + "/codes.json");
    codes.open(QIODevice::ReadOnly);
    const QString name = QJsonDocument::fromJson(codes.readAll())
                             .object()["media"]
                             .toObject()["lecture"]
                             .toObject()["file"]
                             .toString();
    QFile::remove(dir.filePath(name));
    QFile big(dir.filePath(name));
    if (name.isEmpty() || !big.open(QIODevice::WriteOnly))
        return {};
    QByteArray block(1 << 20, Qt::Uninitialized);
    for (int i = 0; i < block.size(); i += 4) {
        const quint32 r = QRandomGenerator::global()->generate();
        std::memcpy(block.data() + i, &r, 4);
    }
    for (qint64 n = 0; n < kQueueFile; n += block.size()) big.write(block);
    return dir.path();
}

double CpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// curl fetching url into a file beside ours, so both pay for the same writes: MB/s, and the
// CPU seconds it spent (its start-up included).
std::pair<double, double> Curl(const QString& url, const QString& out, const QString& ca) {
    QTemporaryDir dir;
    const QString times = dir.filePath("time.txt");
    QProcess curl;
    curl.start("/usr/bin/time", {"-f", "%U %S", "-o", times, "curl", "-s", "--cacert", ca, "-o", out, "-w",
                                 "%{size_download} %{time_total}", url});
    curl.waitForFinished(-1);
    const QStringList parts = QString::fromLatin1(curl.readAllStandardOutput()).split(' ');
    QFile f(times);
    f.open(QIODevice::ReadOnly);
    const QStringList cpu = QString::fromLatin1(f.readAll()).trimmed().split('\n').last().split(' ');
    return {parts.size() == 2 ? parts[0].toDouble() / parts[1].toDouble() / 1e6 : -1,
            cpu.size() == 2 ? cpu[0].toDouble() + cpu[1].toDouble() : -1};
}

// One queued file on loopback beside curl fetching the same file from the same server, over
// HTTP and over HTTPS, in back-to-back pairs; and the longest gap between the user-interface
// thread's timer ticks while the worker writes.
void Queue(StandInPublisher& pub) {
    const QString label = "colour/lecture";
    const QJsonObject item = pub.Codes().value("items").toObject().value(label).toObject();
    const QJsonObject package = pub.Codes().value("packages").toArray().first().toObject();
    const QByteArray lid = QByteArray::fromHex(package.value("lid").toString().toLatin1());
    const QByteArray cid = QByteArray::fromHex(item.value("cid").toString().toLatin1());
    const QByteArray mid = QByteArray::fromHex(item.value("id").toString().toLatin1());
    const qint64 size =
        QFileInfo(pub.Demo() + "/" + pub.Codes()["media"].toObject()["lecture"].toObject()["file"].toString())
            .size();
    const QString url =
        pub.Prefix(item.value("cid").toString()) + item.value("id").toString() + ".dulk?bytes=0&r=0&f=3&v=33";
    QTemporaryDir dir;
    QSqlQuery q;
    q.prepare("REPLACE INTO packages (lid, seg, data) VALUES (?, ?, '{}')");
    q.addBindValue(lid);
    q.addBindValue(package.value("seg").toString());
    q.exec();
    q.prepare("REPLACE INTO courses (lid, cid, info, path, last) VALUES (?, ?, '{}', ?, 0)");
    q.addBindValue(lid);
    q.addBindValue(cid);
    q.addBindValue(dir.path() + "/");
    q.exec();
    const QString path = dir.filePath(item.value("id").toString() + ".dulk");
    const QString curlOut = dir.filePath("curl.out");

    // The same ticks with nothing downloading: what the machine's load alone costs.
    QList<double> idle;
    for (int i = 0; i < kQueueRuns; ++i) {
        qint64 longest = 0;
        QElapsedTimer tick;
        QTimer ticker;
        ticker.setTimerType(Qt::PreciseTimer);
        QObject::connect(&ticker, &QTimer::timeout, [&] { longest = std::max(longest, tick.restart()); });
        tick.start();
        ticker.start(1);
        Wait([] { return false; }, 1000);
        idle << double(longest);
    }
    Line("queue_ui_gap_idle", Median(idle), "ms", 16);

    for (const bool https : {false, true}) {
        QList<double> ours, theirs, ratios, gaps, transferGaps, ourCpu, theirCpu;
        // One manager for the runs, as the program keeps its worker for the whole session.
        SDownloads d;
        d.Worker()->SetRetrySteps(0);
        auto run = [&] {
            QFile::remove(path);
            qint64 longest = 0;
            QElapsedTimer tick;
            QTimer ticker;
            ticker.setTimerType(Qt::PreciseTimer);
            QElapsedTimer all;
            all.start();
            qint64 at = 0;
            // Gaps that begin after the store's insert and end before the worker is done: the
            // transfer's own, apart from the store writes of adding and finishing a row.
            qint64 added = std::numeric_limits<qint64>::max(), longestTransfer = 0;
            QObject::connect(&ticker, &QTimer::timeout, [&] {
                const qint64 now = all.elapsed();
                const qint64 g = tick.restart();
                if (g > longest) {
                    longest = g;
                    at = now;
                }
                if (now - g >= added && d.Worker()->Busy())
                    longestTransfer = std::max(longestTransfer, g);
            });
            // A job's first attempt is plain HTTP; for HTTPS it ends at once and the retry
            // (without its pause here) goes over HTTPS. The cut comes after the answer's head:
            // a connection closed before it is sent again by the network layer itself, over
            // plain HTTP.
            if (https)
                pub.AddFault({{"host", "dl0"}, {"cut_after", 0}});
            d.SetSchedule(0, 24);
            const double cpu = CpuSeconds();
            tick.start();
            ticker.start(1);
            d.Add(lid, cid, mid, false, size, label);
            added = all.elapsed();
            // From the job's posting to its end, as curl's time runs from its start to its end:
            // the store's insert before and delete after are not the transfer's.
            QElapsedTimer t;
            t.start();
            Wait([&d] { return !d.Worker()->Busy(); }, 600000);
            const double seconds = t.nsecsElapsed() / 1e9;
            // The whole process: the ticking user-interface thread counts against us.
            ourCpu << CpuSeconds() - cpu;
            Wait([&d] { return d.Rows().isEmpty(); }, 600000);
            ticker.stop();
            if (qEnvironmentVariableIsSet("QX_BENCH_PAIRS"))
                std::printf("  gap %lld ms ending at %lld of %lld ms (add %lld ms, transfer %.0f ms)\n",
                            longest, at, all.elapsed(), added, seconds * 1000);
            gaps << double(longest);
            transferGaps << double(longestTransfer);
            const qint64 got = QFileInfo(path).size();
            QFile::remove(path);
            return got / seconds / 1e6;
        };
        for (int i = 0; i < kQueueRuns; ++i) {
            const QString address = QString(https ? "https" : "http") + "://dl0" + url;
            double a;
            std::pair<double, double> b;
            // Alternating who goes first, so neither always meets a cold cache or a warm one.
            if (i % 2) {
                b = Curl(address, curlOut, pub.CaPath());
                a = run();
            } else {
                a = run();
                b = Curl(address, curlOut, pub.CaPath());
            }
            theirCpu << b.second;
            QFile::remove(curlOut);
            ours << a;
            theirs << b.first;
            ratios << a / b.first;
        }
        const QString name = QString("queue_loopback_") + (https ? "https" : "http");
        Line(qPrintable(name), Median(ours), "MB/s", Median(theirs));
        std::printf("%-28s %10.3f\n", qPrintable(name + "_pair_ratio"), Median(ratios));
        // CPU per file hardly depends on the machine's load, unlike loopback speed.
        Line(qPrintable(name + "_cpu"), Median(ourCpu), "s", Median(theirCpu));
        Line(qPrintable(name + "_ui_gap"), Median(gaps), "ms", 16);
        Line(qPrintable(name + "_ui_gap_transfer"), Median(transferGaps), "ms", 16);
        if (qEnvironmentVariableIsSet("QX_BENCH_PAIRS"))
            for (int i = 0; i < ours.size(); ++i)
                std::printf("  pair %d %10.3f %10.3f %6.2f gap %3.0f\n", i, ours[i], theirs[i], ratios[i],
                            gaps[i]);
    }
    QSqlQuery("DELETE FROM downloads").exec();
}

void SeekTime(const QString& clip) {
    QTemporaryDir dir;
    QDir folder(dir.path());
    auto item = Install(clip, folder, "0000000000000000000000cc");
    Decoder d(Settings::Get().adevice);
    int position = -1;
    QElapsedTimer t;
    double ms = -1;
    bool armed = false;
    QObject::connect(&d, &Decoder::Playing, [&](int s) { position = s; });
    PictureTap tap(&d, [&](ff::FramePtr) {
        if (armed && ms < 0)
            ms = t.nsecsElapsed() / 1e6;
    });
    d.SetCourse(folder, {});
    d.SetSize(960, 540);
    d.Play(item->Item(), DecoderEngine::RunFor(item->Item()));
    Wait([&] { return position >= 2; }, 30000);
    QList<double> times;
    for (int target : {60, 200, 20, 450, 300, 120, 500}) {
        QThread::msleep(500);
        QCoreApplication::processEvents();
        ms = -1;
        armed = true;
        t.start();
        d.Seek(target, 16);
        Wait([&] { return ms >= 0; }, 10000);
        armed = false;
        times << ms;
        Wait([] { return false; }, 300);
    }
    d.Stop(true);
    Line("seek_to_picture_1080p", Median(times), "ms", 0);
}
// A course as the publisher sends a long one: a segment every 25 entries, each item with a
// name, a duration and a one-line description.
QJsonArray LongCourse(int entries) {
    QJsonArray content;
    for (int i = 0; i < entries; ++i) {
        const QString id = QString("%1").arg(i, 24, 16, QChar('0'));
        if (i % 25 == 0) {
            content.append(
                QJsonObject{{"_id", id}, {"type", "seg"}, {"stat", 1}, {"name", QString("Part %1").arg(i)}});
            continue;
        }
        content.append(
            QJsonObject{{"_id", id},
                        {"type", i % 3 ? "vid" : "txt"},
                        {"stat", 1},
                        {"name", QString("Lesson %1 on something").arg(i)},
                        {"desc", QString("<p>What lesson %1 shows, in <b>one</b> line.</p>").arg(i)},
                        {"time", 65000},
                        {"size", QJsonArray{1000, 0}},
                        {"cdn", QJsonArray{1, 0}}});
    }
    return content;
}

// Time from asking for the course screen to its first painted frame, and the peak memory; with
// progress, every other item partly watched and every fifth done, marks and counts included.
void OpenCourse(int entries, bool progress = false) {
    QTemporaryDir dir;
    const QJsonArray content = LongCourse(entries);
    QHash<QByteArray, Progress::Item> records;
    if (progress)
        for (int i = 0; i < entries; i += 2)
            records.insert(QByteArray::fromHex(QString("%1").arg(i, 24, 16, QChar('0')).toLatin1()),
                           {30, i % 5 == 0, 0});
    QList<double> times;
    for (int i = 0; i < kRuns; ++i) {
        SCourse screen;
        screen.resize(350, 700);
        QElapsedTimer t;
        t.start();
        screen.Build(QDir(dir.path()), {{"name", "long"}}, content, {});
        if (progress)
            screen.ShowProgress(records);
        screen.repaint();
        QCoreApplication::processEvents();
        times << t.nsecsElapsed() / 1e6;
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const QString name = QString("course_open_%1%2").arg(entries).arg(progress ? "_progress" : "");
    Line(qPrintable(name), Median(times), "ms", 0);
    Line(qPrintable(name + "_peak_rss"), usage.ru_maxrss / 1024.0, "MiB", 0);
}

// Time from asking for the library to its first painted frame: courses each with a picture of
// their own, a progress bar and a last item.
void OpenLibrary(int courses) {
    QTemporaryDir dir;
    QDir(dir.path()).mkpath("data");
    QImage cover(640, 360, QImage::Format_RGB32);
    cover.fill(QColor(40, 90, 160));
    const QByteArray lid = QByteArray::fromHex("5a17c0de00d1ce0000c0ffee");
    QSqlDatabase::database().transaction();
    for (int c = 0; c < courses; ++c) {
        const QString picture = QString("cover%1.jpg").arg(c);
        cover.save(dir.filePath("data/" + picture));
        const QByteArray cid = QByteArray::fromHex(QString("%1").arg(c + 1, 24, 16, QChar('0')).toLatin1());
        QSqlQuery q;
        q.prepare("REPLACE INTO courses (lid, cid, info, data, path, last) VALUES (?, ?, ?, '[]', ?, ?)");
        q.addBindValue(lid);
        q.addBindValue(cid);
        q.addBindValue(QString::fromUtf8(QJsonDocument(QJsonObject{{"name", QString("Course %1").arg(c)},
                                                                   {"desc", "<p>What it teaches.</p>"},
                                                                   {"img", picture}})
                                             .toJson(QJsonDocument::Compact)));
        q.addBindValue(dir.path());
        q.addBindValue(c);
        q.exec();
        QList<QByteArray> ids;
        for (int i = 0; i < 40; ++i)
            ids << QByteArray::fromHex(QString("%1").arg(c * 100 + i, 24, 16, QChar('0')).toLatin1());
        Progress::Keep(lid, cid, ids, {});
        for (int i = 0; i < c % 40; ++i) Progress::SetDone(lid, cid, ids[i], true);
        Progress::Touch(lid, cid, ids[c % 40], QString("Lesson %1").arg(c));
    }
    QSqlDatabase::database().commit();
    QList<double> times, pictures;
    for (int i = 0; i < kRuns; ++i) {
        SCourses screen;
        screen.resize(350, 700);
        QElapsedTimer t;
        t.start();
        screen.Load();
        screen.repaint();
        QCoreApplication::processEvents();
        times << t.nsecsElapsed() / 1e6;
        // The pictures follow the first painting, a few per turn of the event loop.
        Wait([&screen] { return screen.Rows().last()->Cover()->isVisible(); }, 20000);
        pictures << t.nsecsElapsed() / 1e6;
    }
    Line(qPrintable(QString("library_open_%1").arg(courses)), Median(times), "ms", 0);
    Line(qPrintable(QString("library_open_%1_pictures").arg(courses)), Median(pictures), "ms", 0);
}

// The worst pictures from outside, each in a child watched as the tests watch it: the longest
// time the interface thread was held, and the peak memory.
void HostilePictureFigures() {
    const QList<QPair<QString, QString>> shows{
        {"pictures_audio_huge", "audio huge hidden"},
        {"pictures_audio_photo", "audio truncated shown"},
        {"pictures_article_40x16mpx", "article large shown 40 1000"},
        {"pictures_article_40x16mpx_wide", "article large some 40 3000"}};
    auto figures = [](const QString& name, const Hostile::Outcome& o) {
        if (!o.finished || o.exitCode != 0)
            std::fprintf(stderr, "qxbench: %s: %s\n", qPrintable(name), qPrintable(o.output.right(400)));
        Line(qPrintable(name + "_hold"), o.longestHoldMs, "ms", 100);
        Line(qPrintable(name + "_peak_rss"), o.peakMiB, "MiB", 0);
    };
    for (const auto& [name, arg] : shows) figures(name, Hostile::Run(HostilePictures::kShow, arg, 180000));
    StandInPublisher pub;
    if (!pub.Ok()) {
        std::fprintf(stderr, "qxbench: %s\n", qPrintable(pub.Error()));
        return;
    }
    pub.AddFault({{"host", "app"}, {"kind", "img"}, {"pad", -1}});
    QTemporaryDir folder;
    figures("pictures_answer_endless",
            Hostile::Run(HostilePictures::kFetch,
                         QString("%1 %2 %3 img").arg(pub.AppPort()).arg(pub.CaPath(), folder.path()), 90000));
}

// The longest time the interface thread did not turn while work ran, work included: a precise
// timer ticks every millisecond and the longest gap between its ticks is the hold.
double LongestHold(const std::function<void()>& work) {
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0, longest = 0;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        longest = std::max(longest, clock.elapsed() - last);
        last = clock.elapsed();
    });
    tick.start(1);
    QCoreApplication::processEvents();
    last = clock.elapsed();
    work();
    longest = std::max(longest, clock.elapsed() - last);
    return double(longest);
}

// The longest hold while a stored course opens as the program opens one: its row read, its
// documents parsed, the publisher out of reach, its tree made and placed.
double OpenHold(const QJsonArray& content) {
    QTemporaryDir folder;
    Server::Package package;
    package.lid = QByteArray(12, '\x01');
    package.seg = QString(32, QChar('a'));
    package.data = QJsonObject{{"exams", QJsonArray()}};
    const QByteArray cid(12, '\x02');
    package.courses.append({cid, QJsonObject{{"name", "long"}}});
    Server::CourseAnswer answer;
    answer.ok = answer.hasCourse = true;
    answer.info = QJsonObject{{"name", "long"}};
    answer.data = content;
    answer.user = package.data;
    if (!CourseStore::AddPackage(package, folder.path()) ||
        CourseStore::SaveAnswer(package.lid, cid, answer, 1, package.seg).isValid())
        return -1;
    BuildSettings b = BuildSettings::Get();
    b.app = "127.0.0.1:1";  // nothing listens: refused at once
    BuildSettings::Set(b);
    Server server;
    CourseSync sync(&server);
    QList<double> held;
    for (int i = 0; i < kRuns; ++i) {
        SCourse screen;
        screen.resize(350, 700);
        screen.show();
        bool made = false;
        held << LongestHold([&] {
            CourseStore::Course stored;
            QSqlError error;
            if (!CourseStore::Read(package.lid, cid, &stored, &error))
                return;
            sync.Open(stored, [&](const CourseSync::Result& r) {
                screen.Build(r.folder, r.info, r.data, r.user, [&] { made = true; });
            });
            Wait([&] { return made && screen.Pending() == 0; }, 300000);
        });
    }
    return Median(held);
}

// The worst server texts of their kind, each shown and painted, and a course of 20,000 entries
// opened until its last row is placed.
void HostileFigures() {
    QTemporaryDir dir;
    const QString data = QDir(dir.path()).filePath("data");
    QDir().mkpath(data);
    const QString words = QString("many words ").repeated(5 * 1024 * 1024 / 11);
    const QString word(5 * 1024 * 1024, QChar('w'));
    const QString rows = "<table>" + QString("<tr><td>a</td><td>b</td></tr>").repeated(20000) + "</table>";
    const auto article = [&](const char* name, const QString& html) {
        MText view;
        view.resize(700, 700);
        view.show();
        Wait([&] { return view.isVisible(); }, 5000);
        QList<double> held;
        for (int i = 0; i < kRuns; ++i)
            held << LongestHold([&] {
                view.Show("Article", html, data);
                Wait([&] { return !view.Building(); }, 60000);
                view.repaint();
                // The view lays a long article out a part per turn.
                Wait([] { return false; }, 1500);
            });
        Line(name, Median(held), "ms", 100);
    };
    article("hostile_article_words_hold", words);
    article("hostile_article_word_hold", word);
    article("hostile_article_rows_hold", rows);
    for (const auto& [name, html] : {std::make_pair("hostile_question_words_hold", words),
                                     std::make_pair("hostile_question_rows_hold", rows)}) {
        QList<double> held;
        // Made apart: reading the answer is the server client's work, not the window's.
        const QJsonObject asked{{"desc", html}, {"opts", QJsonArray{"a", "b"}}};
        for (int i = 0; i < kRuns; ++i)
            held << LongestHold([&] {
                WQuestion question(1, 1, asked, data);
                question.resize(700, 700);
                question.show();
                question.repaint();
                QCoreApplication::processEvents();
            });
        Line(name, Median(held), "ms", 100);
    }
    QJsonArray content;
    for (int i = 0; i < 20000; ++i) {
        const QString id = QString("%1").arg(i, 24, 16, QChar('0'));
        content.append(i % 25 == 0 ? QJsonObject{{"_id", id}, {"type", "seg"}, {"stat", 1}, {"name", "Part"}}
                                   : QJsonObject{{"_id", id},
                                                 {"type", "txt"},
                                                 {"stat", 1},
                                                 {"name", QString("Lesson %1").arg(i)},
                                                 {"desc", "<p>a line</p>"}});
    }
    QList<double> held, switched;
    for (int i = 0; i < kRuns; ++i) {
        SCourse screen;
        screen.resize(350, 700);
        screen.show();
        held << LongestHold([&] {
            screen.Build(QDir(dir.path()), {{"name", "long"}}, content, {});
            Wait([&] { return screen.Pending() == 0; }, 300000);
        });
        // Another course opened: the long tree goes.
        switched << LongestHold([&] {
            screen.Build(QDir(dir.path()), {{"name", "short"}}, QJsonArray{content.at(1)}, {});
            Wait([&] { return screen.Burying() == 0; }, 300000);
        });
    }
    Line("hostile_course_20000_hold", Median(held), "ms", 100);
    Line("hostile_course_20000_switch_hold", Median(switched), "ms", 100);
    Line("hostile_course_20000_open_hold", OpenHold(LongCourse(20000)), "ms", 100);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    Line("hostile_peak_rss", usage.ru_maxrss / 1024.0, "MiB", 0);
}

// The longest time the interface thread did not turn while a track of `count` cues, each
// `length` characters, reached a shown caption and a shown transcript as the decoder sends
// them: the batches read as the file plays, queued all at once as a fast reader leaves them,
// then the whole track; and the peak memory after it.
void CueTrack(const char* name, int count, int length) {
    QList<Cue> cues;
    const QString text = QString("caption words ").repeated(length / 14 + 1).left(length);
    for (int i = 0; i < count; ++i) cues << Cue{0.5 + i * 0.001, 6.0, QString::number(i) + text};
    WMain main;
    main.resize(960, 540);
    main.show();
    main.Started(960, 540);
    Captions* captions = main.CaptionsModel();
    captions->SetShown(true);
    STranscript pane;
    pane.resize(350, 700);
    pane.SetCaptions(captions);
    pane.show();
    Wait([] { return false; }, 300);

    captions->SetTracks({{2, "eng", {}}});
    for (int i = 0; i < count; i += Subtitles::kBatch)
        QMetaObject::invokeMethod(
            captions,
            [captions, batch = cues.mid(i, Subtitles::kBatch)] { captions->AddCues(0, batch, false); },
            Qt::QueuedConnection);
    for (double t = 1; t < 6; t += 1)
        QMetaObject::invokeMethod(
            captions, [captions, t] { captions->SetTime(t); }, Qt::QueuedConnection);
    QMetaObject::invokeMethod(
        captions, [captions, cues] { captions->AddCues(0, cues, true); }, Qt::QueuedConnection);
    // Watched from here: the posting above is the reader's work, not the window's.
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0, longest = 0;
    QTimer watch;
    watch.setTimerType(Qt::PreciseTimer);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        longest = std::max(longest, clock.elapsed() - last);
        last = clock.elapsed();
    });
    watch.start(5);
    // Time for the list to lay its rows out, a batch per turn.
    Wait([] { return false; }, 3000);
    longest = std::max(longest, clock.elapsed() - last);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    Line(qPrintable(QString("%1_longest_hold").arg(name)), double(longest), "ms", 100);
    Line(qPrintable(QString("%1_peak_rss").arg(name)), usage.ru_maxrss / 1024.0, "MiB", 0);
}

// The CPU surface's video graph alone at 1, 2 and 4 threads: CPU (user + sys, the graph's
// workers included) and wall time per picture, medians of runs taken in turn so that a change
// in the machine's load falls on every count alike. The anchor is the count of one.
void GraphThreadFigures() {
    constexpr int kPictures = 300;
    constexpr int kGraphRuns = 7;
    constexpr int kCounts[] = {1, 2, 4};
    struct Case {
        const char* name;
        int width, height, toWidth, toHeight;
    };
    const Case cases[] = {{"720p_to_540p", 1280, 720, 960, 540},
                          {"1080p_to_540p", 1920, 1080, 960, 540},
                          {"1080p_to_720p", 1920, 1080, 1280, 720}};
    for (const Case& c : cases) {
        // Scaling costs the same whatever the picture shows: noise, a few pictures in turn.
        std::vector<ff::FramePtr> sources;
        for (int i = 0; i < 8; ++i) {
            ff::FramePtr f = ff::MakeFrame();
            f->width = c.width;
            f->height = c.height;
            f->format = AV_PIX_FMT_YUV420P;
            av_frame_get_buffer(f.get(), 0);
            for (int plane = 0; plane < 3; ++plane) {
                const int rows = plane ? c.height / 2 : c.height;
                for (int y = 0; y < rows; ++y) {
                    quint8* row = f->data[plane] + qint64(y) * f->linesize[plane];
                    for (int x = 0; x < f->linesize[plane]; ++x)
                        row[x] = quint8(QRandomGenerator::global()->bounded(256));
                }
            }
            sources.push_back(std::move(f));
        }
        std::map<int, QList<double>> cpu, wall;
        for (int run = 0; run < kGraphRuns; ++run) {
            for (const int threads : kCounts) {
                FilterGraph graph;
                graph.BuildVideo({c.width, c.height, AV_PIX_FMT_YUV420P, {1, 1}, {1, 30}}, false, c.toWidth,
                                 c.toHeight, 1, threads);
                ff::FramePtr out = ff::MakeFrame();
                QElapsedTimer clock;
                const double cpuStart = CpuSeconds();
                clock.start();
                for (int i = 0; i < kPictures; ++i) {
                    AVFrame* in = sources[size_t(i) % sources.size()].get();
                    in->pts = i;
                    if (av_buffersrc_add_frame_flags(graph.Source(), in, AV_BUFFERSRC_FLAG_KEEP_REF) < 0 ||
                        av_buffersink_get_frame(graph.Sink(), out.get()) < 0) {
                        std::fprintf(stderr, "qxbench: the graph failed\n");
                        return;
                    }
                    av_frame_unref(out.get());
                }
                wall[threads] << clock.nsecsElapsed() / 1e6 / kPictures;
                cpu[threads] << (CpuSeconds() - cpuStart) * 1000 / kPictures;
            }
        }
        for (const int threads : kCounts) {
            const QString name = QString("graph_%1_t%2").arg(c.name).arg(threads);
            Line(qPrintable(name + "_cpu"), Median(cpu[threads]), "ms", Median(cpu[1]));
            Line(qPrintable(name + "_wall"), Median(wall[threads]), "ms", Median(wall[1]));
        }
    }
}
}  // namespace

int main(int argc, char** argv) {
    HostilePictures::Register();
    if (const int child = Hostile::RunChildIfAsked(argc, argv); child >= 0)
        return child;
    TestEnv::Isolate();
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName("Quorvex");
    InitResources();
    self = QCoreApplication::applicationFilePath();
    Store::Open();
    Settings settings;
    const QStringList args = app.arguments();
    if (args.size() >= 4 && args[1] == "--play")
        return PlayChild(args[2], args[3].toInt());
    if (args.size() >= 6 && args[1] == "--surface")
        return SurfaceChild(settings, args[3], args[2] == "g", args[4].toInt(), args[5]);

    if (args.value(1) == "library") {
        RowLook::MakeMeasureFont();
        RowLook::FillIcons();
        std::printf("%-28s %10s %-4s %10s %6s\n", "figure", "value", "unit", "anchor", "ratio");
        OpenLibrary(200);
        OpenCourse(2000);
        OpenCourse(2000, true);
        OpenCourse(20000);
        Store::Close();
        return 0;
    }
    if (args.value(1) == "graph") {
        std::printf("%-28s %10s %-4s %10s %6s\n", "figure", "value", "unit", "anchor", "ratio");
        GraphThreadFigures();
        Store::Close();
        return 0;
    }
    if (args.value(1) == "pictures") {
        std::printf("%-28s %10s %-4s %10s %6s\n", "figure", "value", "unit", "anchor", "ratio");
        HostilePictureFigures();
        Store::Close();
        return 0;
    }
    if (args.value(1) == "hostile") {
        RowLook::MakeMeasureFont();
        RowLook::FillIcons();
        std::printf("%-28s %10s %-4s %10s %6s\n", "figure", "value", "unit", "anchor", "ratio");
        HostileFigures();
        Store::Close();
        return 0;
    }
    if (args.value(1) == "cues") {
        std::printf("%-28s %10s %-4s %10s %6s\n", "figure", "value", "unit", "anchor", "ratio");
        CueTrack("cue_1mib", 1, 1 << 20);
        CueTrack("cues_100000", 100000, 40);
        Store::Close();
        return 0;
    }
    if (args.value(1) == "queue") {
        QTemporaryDir big;
        const QString demo = BigDemo(big);
        if (demo.isEmpty()) {
            std::fprintf(stderr, "qxbench: the queue's demo could not be made in %s\n",
                         qPrintable(big.path()));
            return 2;
        }
        StandInPublisher pub(demo);
        if (!pub.Ok()) {
            std::fprintf(stderr, "qxbench: %s\n", qPrintable(pub.Error()));
            return 2;
        }
        BuildSettings b = BuildSettings::Get();
        b.content = pub.ContentDomain();
        b.extraCa = pub.CaPath();
        BuildSettings::Set(b);
        std::printf("%-28s %10s %-4s %10s %6s\n", "figure", "value", "unit", "anchor", "ratio");
        Queue(pub);
        Store::Close();
        return 0;
    }
    const QString demo = qEnvironmentVariable("QX_DEMO_FULL", QString(QX_BINARY_DIR) + "/demo-full");
    const QString high = demo + "/media/lecture.mp4";
    const QString low = demo + "/media/lectureL.mp4";
    if (!QFile::exists(high) || !QFile::exists(low)) {
        std::fprintf(stderr, "qxbench: no full demo at %s (publisher/make-demo DIR)\n", qPrintable(demo));
        return 2;
    }
    const QString only = args.value(1);
    auto want = [&](const char* name) { return only.isEmpty() || only == name; };
    std::printf("%-28s %10s %-4s %10s %6s\n", "figure", "value", "unit", "anchor", "ratio");
    if (want("first"))
        FirstPaint(high);
    if (want("seek"))
        SeekTime(high);
    if (want("cold") || want("download")) {
        StandInPublisher pub(demo);
        if (!pub.Ok()) {
            std::fprintf(stderr, "qxbench: %s\n", qPrintable(pub.Error()));
            return 2;
        }
        BuildSettings b = BuildSettings::Get();
        b.content = pub.ContentDomain();
        b.extraCa = pub.CaPath();
        BuildSettings::Set(b);
        if (want("cold"))
            ColdStart(pub);
        if (want("download"))
            Throughput(pub);
        if (only.isEmpty())
            Queue(pub);
    }
    if (want("cpu") || only == "cpu1080")
        CpuAndMemory("1080p", high, true);
    if (want("cpu") || only == "cpu720")
        CpuAndMemory("720p", low, false);
    if (want("surface") || only == "surface2160") {
        const QString uhd = Uhd(demo);
        for (const bool gpu : {false, true}) {
            if (want("surface")) {
                SurfaceFigures("1080p", high, gpu);
                SurfaceFigures("720p", low, gpu);
            }
            if (!uhd.isEmpty())
                SurfaceFigures("2160p", uhd, gpu);
        }
    }
    Store::Close();
    return 0;
}
