#include <QAudioDeviceInfo>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QSemaphore>
#include <QSqlQuery>
#include <QTcpServer>
#include <QtEndian>
#include <algorithm>
#include <atomic>

#include "MediaTools.h"
#include "common/TestMain.h"
#include "core/ErrorCode.h"
#include "core/Settings.h"
#include "core/Store.h"
#include "engine/MediaFile.h"
#include "engine/MediaOpen.h"
#include "engine/Player.h"
#include "engine/ProgressiveInput.h"
#include "engine/RunGate.h"
#include "library/WMedia.h"

using namespace MediaTools;

namespace {
constexpr int kWait = 30000;  // ms; generous for a loaded machine and the sanitizer build

// Runs pactl; true when it succeeded, with its output in out.
bool Pactl(const QStringList& args, QString* out = nullptr) {
    QProcess p;
    p.start("pactl", args);
    if (!p.waitForFinished(10000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return false;
    if (out)
        *out = QString::fromLatin1(p.readAllStandardOutput()).trimmed();
    return true;
}

// Removes the first entry of an MP4's list of keyframes (its "stss" box): the later ones move
// up and the last is repeated, so the file stays the same length.
bool DropFirstKeyframe(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite))
        return false;
    QByteArray data = f.readAll();
    const int box = data.indexOf("stss");
    if (box < 0)
        return false;
    const auto at = [&](int i) { return qFromBigEndian<quint32>(data.constData() + box + 12 + 4 * i); };
    const int count = int(qFromBigEndian<quint32>(data.constData() + box + 8));
    if (count < 2)
        return false;
    for (int i = 0; i + 1 < count; ++i) qToBigEndian<quint32>(at(i + 1), data.data() + box + 12 + 4 * i);
    return f.seek(0) && f.write(data) == data.size();
}

QString IdFor(int n) {
    return QString("%1").arg(n, 24, 16, QChar('0'));
}
}  // namespace

// Complete local files: no download, real FFmpeg, audio into the null sink.
class TestDecoder : public QObject {
    Q_OBJECT
    std::unique_ptr<Settings> settings_;
    QString media_;  // generated clips
    QDir course_;
    int next_ = 1;
    std::unique_ptr<Warnings> warnings_;

    // A complete media file of the clip in the course folder, and its item.
    std::unique_ptr<WMedia> Install(const QString& clip, int format = 3) {
        const QString id = IdFor(next_++);
        const qint64 size = Wrap(media_ + "/" + clip, course_.filePath(id + ".dulk"), format);
        return Item(id, size, 1, false, course_);
    }

    void SavePosition(const WMedia& item, int second) {
        QSqlQuery q;
        q.prepare("REPLACE INTO metas (id, key, num) VALUES (?, 0, ?)");
        q.addBindValue(item.id);
        q.addBindValue(second);
        QVERIFY(q.exec());
    }

    // The first position reported after the run started opening.
    static int FirstPosition(const Recorder& r) {
        for (int s : r.playing)
            if (s >= 0)
                return s;
        return -1;
    }

private slots:
    void initTestCase() {
        QCoreApplication::setApplicationName("Quorvex");
        QVERIFY(Store::Open());
        settings_ = std::make_unique<Settings>();
        media_ = TestEnv::Root() + "/clips";
        course_ = QDir(TestEnv::Root() + "/course");
        QVERIFY(QDir().mkpath(media_));
        QVERIFY(QDir().mkpath(course_.path()));
        QVERIFY(MakeClip(media_ + "/av.mp4", 3, true));
        QVERIFY(MakeClip(media_ + "/video.mp4", 2, true, {}));
        QVERIFY(MakeClip(media_ + "/long.mp4", 70, true));
        QVERIFY(MakeClip(media_ + "/audio51.mp4", 2, false, "5.1"));
        QVERIFY(MakeClip(media_ + "/mono.mp4", 2, true, "mono"));
        QVERIFY(MakeClip(media_ + "/audio70.mp4", 70, false));
        // Sound with a cover picture beside it.
        QVERIFY(Ffmpeg(QString("-f lavfi -i sine=frequency=440:sample_rate=48000:duration=3 -f lavfi -i "
                               "color=red:size=64x64:duration=1 -map 0 -map 1 -frames:v 1 -c:a aac -c:v png "
                               "-disposition:v:0 attached_pic -f mp4")
                           .split(' ')
                       << media_ + "/cover.mp4"));
        // Keyframes at 0, 10 and 20 s only.
        QVERIFY(Ffmpeg(QString("-f lavfi -i testsrc2=size=320x180:rate=30:duration=25 -f lavfi -i "
                               "sine=frequency=440:sample_rate=48000:duration=25 -c:v libx264 "
                               "-preset ultrafast -pix_fmt yuv420p -g 300 -c:a aac -f mp4")
                           .split(' ')
                       << media_ + "/sparse.mp4"));
        // Pictures in decoding order differ from display order: the decoder holds the last ones.
        QVERIFY(Ffmpeg(QString("-f lavfi -i testsrc2=size=320x180:rate=30:duration=3 -f lavfi -i "
                               "sine=frequency=440:sample_rate=48000:duration=3 -c:v libx264 -bf 2 "
                               "-pix_fmt yuv420p -c:a aac -f mp4")
                           .split(' ')
                       << media_ + "/bframes.mp4"));
        // A channel layout without a mask.
        QVERIFY(Ffmpeg(
            QString("-f lavfi -i sine=frequency=440:sample_rate=48000:duration=2 -ac 2 -c:a pcm_s16le -f wav")
                .split(' ')
            << media_ + "/nomask.wav"));
        // Two sound streams beside the video.
        QVERIFY(Ffmpeg(QString("-f lavfi -i testsrc2=size=320x180:rate=30:duration=3 -f lavfi -i "
                               "sine=frequency=440:sample_rate=48000:duration=3 -f lavfi -i "
                               "sine=frequency=880:sample_rate=48000:duration=3 -map 0 -map 1 -map 2 "
                               "-c:v libx264 -preset ultrafast -pix_fmt yuv420p -g 30 -c:a aac -f mp4")
                           .split(' ')
                       << media_ + "/twoaudio.mp4"));
        // Pictures of 320x180 for 2 s, then of 160x120: two transport streams end to end, the
        // second from 2.1 s so that its sound (which starts a little early) follows the first's.
        for (const QString& part : {QString("320x180:0"), QString("160x120:2.1")})
            QVERIFY(Ffmpeg(QString("-f lavfi -i testsrc2=size=%1:rate=30:duration=2 -f lavfi -i "
                                   "sine=frequency=440:sample_rate=48000:duration=2 -c:v libx264 -preset "
                                   "ultrafast -pix_fmt yuv420p -g 30 -c:a aac -muxdelay 0 -muxpreload 0 "
                                   "-output_ts_offset %2 -f mpegts")
                               .arg(part.section(':', 0, 0), part.section(':', 1, 1))
                               .split(' ')
                           << media_ + "/part" + part.section(':', 1, 1) + ".ts"));
        {
            QFile out(media_ + "/sizes.ts");
            QVERIFY(out.open(QIODevice::WriteOnly));
            for (const char* part : {"/part0.ts", "/part2.1.ts"}) {
                QFile in(media_ + part);
                QVERIFY(in.open(QIODevice::ReadOnly));
                out.write(in.readAll());
            }
        }
        // A keyframe index naming no keyframe before 10 s: FFmpeg refuses a seek to 3 s.
        QVERIFY(Ffmpeg(QString("-f lavfi -i testsrc2=size=320x180:rate=30:duration=25 -f lavfi -i "
                               "sine=frequency=440:sample_rate=48000:duration=25 -c:v libx264 "
                               "-preset ultrafast -pix_fmt yuv420p -g 300 -c:a aac -f mp4")
                           .split(' ')
                       << media_ + "/damaged.mp4"));
        QVERIFY(DropFirstKeyframe(media_ + "/damaged.mp4"));
        // A container read in sequence after a seek, unlike MP4.
        QVERIFY(Ffmpeg(QStringList{"-i", media_ + "/audio70.mp4"} +
                           QString("-c copy -muxdelay 0 -muxpreload 0 -f mpegts").split(' ')
                       << media_ + "/audio70.ts"));
    }
    void init() {
        warnings_ = std::make_unique<Warnings>();
        settings_->pcont = true;
        settings_->pcache = 2;
    }
    void cleanup() {
        const QStringList w = warnings_->Take();
        warnings_.reset();
        QVERIFY2(w.isEmpty(), qPrintable(w.join("\n")));
    }
    void cleanupTestCase() {
        settings_.reset();
        Store::Close();
    }

    // An MP4 header names every stream's codec and shape, so such a file is opened without
    // decoding its first pictures to learn them; a transport stream must be probed.
    void onlyDescribedFilesSkipTheProbe_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("described");
        QTest::newRow("mp4") << "av.mp4" << true;
        QTest::newRow("mp4 with B-frames") << "bframes.mp4" << true;
        QTest::newRow("mp4 with cover art") << "cover.mp4" << true;
        QTest::newRow("transport stream") << "audio70.ts" << false;
    }
    void onlyDescribedFilesSkipTheProbe() {
        QFETCH(QString, file);
        QFETCH(bool, described);
        AVFormatContext* raw = nullptr;
        QCOMPARE(
            avformat_open_input(&raw, QFile::encodeName(media_ + "/" + file).constData(), nullptr, nullptr),
            0);
        ff::FormatPtr format(raw);
        QCOMPARE(MediaOpen::Described(format.get()), described);
    }

    // The streams played and the length, as the file is opened for playing: cover art is no
    // video, and a transport stream tells its length only once probed.
    void openedFilesTellTheirStreams_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("audio");
        QTest::addColumn<bool>("video");
        QTest::addColumn<int>("duration");
        QTest::newRow("mp4") << "av.mp4" << true << true << 3;
        QTest::newRow("mp4 with cover art") << "cover.mp4" << true << false << 3;
        QTest::newRow("transport stream") << "audio70.ts" << true << false << 70;
    }
    void openedFilesTellTheirStreams() {
        QFETCH(QString, file);
        QFETCH(bool, audio);
        QFETCH(bool, video);
        QFETCH(int, duration);
        QFile f(media_ + "/" + file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        ProgressiveInput input(f, 0, f.size(), {});
        ff::FormatPtr format = MediaOpen::Open(input.Context(), MediaOpen::Probe::UnlessDescribed, {});
        QVERIFY(format);
        const MediaOpen::Streams played = MediaOpen::Pick(format.get());
        QCOMPARE(played.audio != nullptr, audio);
        QCOMPARE(played.video != nullptr, video);
        QCOMPARE(MediaOpen::Duration(format.get(), played, f.size()), duration);
    }

    void completeFilePlaysToTheEndAndRestsAtTheStart() {
        auto item = Install("av.mp4");
        auto d = MakeDecoder(course_);
        Recorder r(d.get());
        d->Play(item->Item(), RunFor(item->Item()));
        QTRY_VERIFY_WITH_TIMEOUT(r.Ended(), kWait);
        QCOMPARE(r.started, 1);
        QCOMPARE(r.startedWidth, 320);
        QCOMPARE(r.startedHeight, 180);
        QCOMPARE(r.playing.first(), -1);
        QVERIFY(r.errors.isEmpty());
        QVERIFY(!r.downloading.isEmpty());
        QCOMPARE(r.downloading.last(), 3);
        // Every second in order before the end, and the pictures in the area's size.
        const int end = r.playing.indexOf(-2);
        QCOMPARE(r.playing.mid(1, end - 1), (QList<int>{0, 1, 2}));
        QVERIFY(r.pictures.size() > 30);
        QCOMPARE(r.pictures.first().width, 320);
        QCOMPARE(r.pictures.first().height, 180);

        // Rewound and paused: the first picture is shown, the position is 0 and stays.
        QTRY_VERIFY_WITH_TIMEOUT(r.playing.size() > end + 1, kWait);
        QCOMPARE(r.playing.at(end + 1), 0);
        QVERIFY(r.seeked.at(end + 1));
        QTRY_COMPARE_WITH_TIMEOUT(r.pictures.last().pts, qint64(0), kWait);
        QVERIFY(!d->GetPlayer()->Playing());
        const int painted = r.pictures.size();
        QTest::qWait(800);
        QCOMPARE(r.pictures.size(), painted);
        QCOMPARE(r.playing.size(), end + 2);

        // Play starts it again from the beginning.
        QVERIFY(d->SetPlaying(1));
        QTRY_VERIFY_WITH_TIMEOUT(r.playing.size() > end + 2, kWait);
        QCOMPARE(r.playing.at(end + 2), 1);
        d->Stop(false);
        QTRY_COMPARE_WITH_TIMEOUT(d->Pending(), 0, kWait);
        QVERIFY(r.errors.isEmpty());
    }

    // The end of the file goes through decoders and graphs: the last pictures are painted, and
    // the end is told only once every picture has been.
    void lastPicturesArePainted() {
        auto item = Install("bframes.mp4");
        auto d = MakeDecoder(course_);
        Recorder r(d.get());
        d->Play(item->Item(), RunFor(item->Item()));
        QTRY_VERIFY_WITH_TIMEOUT(r.Ended(), kWait);
        // The rewound start is the next picture after the end.
        QTRY_VERIFY_WITH_TIMEOUT(r.pictures.size() > r.paintedAtEnd.first(), kWait);
        QCOMPARE(r.pictures.at(r.paintedAtEnd.first()).pts, qint64(0));
        // The pictures of the pass, in frames of the clip's step.
        QList<qint64> pts;
        for (const Recorder::Picture& p : r.pictures.mid(0, r.paintedAtEnd.first())) pts.append(p.pts);
        qint64 step = 0;
        for (int i = 1; i < pts.size(); ++i)
            if (pts[i] > pts[i - 1] && (!step || pts[i] - pts[i - 1] < step))
                step = pts[i] - pts[i - 1];
        QVERIFY(step > 0);
        QList<int> shown;
        for (qint64 t : pts) shown.append(int(t / step));
        // Once the queue has filled, the pictures of the clip in order up to its very last. A
        // picture that comes too late for the sound's clock may be dropped (a loaded machine, the
        // sanitizers), but only a few, and never the last ones, which the drain must bring.
        constexpr int kFilling = 15;  // half a second of pictures
        constexpr int kLateAllowed = 3;
        const int frames = FrameCount(media_ + "/bframes.mp4");
        QCOMPARE(frames, 90);
        const int first = shown.indexOf(kFilling);
        QVERIFY2(first >= 0, qPrintable(QString::number(shown.size())));
        const QList<int> pass = shown.mid(first);
        for (int i = 1; i < pass.size(); ++i) QVERIFY2(pass[i] > pass[i - 1], qPrintable(QString::number(i)));
        QCOMPARE(pass.last(), frames - 1);
        QVERIFY2(pass.size() >= frames - kFilling - kLateAllowed, qPrintable(QString::number(pass.size())));
        QVERIFY(r.errors.isEmpty());
        d->Stop(false);
    }

    void pauseHoldsAndToggleResumes() {
        auto item = Install("long.mp4");
        auto d = MakeDecoder(course_);
        Recorder r(d.get());
        d->Play(item->Item(), RunFor(item->Item()));
        QTRY_VERIFY_WITH_TIMEOUT(r.playing.contains(1), kWait);
        QVERIFY(!d->SetPlaying(0));
        // Paused, the player takes nothing: the sound decoder fills its lane and blocks on it. From
        // then on no packet is read, so the positions told are all those already sent.
        QTRY_VERIFY_WITH_TIMEOUT(d->GetPlayer()->Queue().ProducerWaiting(FrameQueue::kAudio), kWait);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        const int positions = r.playing.size();
        const qint64 written = d->GetPlayer()->WrittenMs();
        // Held: neither a position nor a sample in a second and a half.
        QVERIFY(!QTest::qWaitFor([&] { return r.playing.size() > positions; }, 1500));
        QCOMPARE(d->GetPlayer()->WrittenMs(), written);
        QVERIFY(d->SetPlaying(-1));
        QTRY_VERIFY_WITH_TIMEOUT(r.playing.size() > positions, kWait);
        // It goes on from where it stood.
        QCOMPARE(r.playing.at(positions), r.playing.at(positions - 1) + 1);
        d->Stop(false);
    }

    void commandsWhilePlaying() {
        auto item = Install("long.mp4");
        auto d = MakeDecoder(course_);
        Recorder r(d.get());
        // When each second began to be read: paced by the sound, so media time on the wall clock.
        QElapsedTimer clock;
        clock.start();
        QList<QPair<int, qint64>> begun;
        QObject context;
        connect(d.get(), &Decoder::Playing, &context, [&](int second, bool) {
            begun.append({second, clock.elapsed()});
        });
        d->Play(item->Item(), RunFor(item->Item()));
        QTRY_VERIFY_WITH_TIMEOUT(!r.pictures.isEmpty(), kWait);
        d->SetSize(160, 90);
        d->SetRate(2.0);
        d->SetGain(0.25);
        QTRY_VERIFY_WITH_TIMEOUT(r.pictures.last().width == 160, kWait);
        QCOMPARE(r.pictures.last().height, 90);
        // Past what was queued before the change, twice the media seconds per wall second.
        const int from = r.playing.last() + 2;
        constexpr int kSpan = 8;  // media seconds measured
        QTRY_VERIFY_WITH_TIMEOUT(r.playing.contains(from + kSpan), 2 * kWait);
        const auto when = [&](int second) {
            for (const auto& b : begun)
                if (b.first == second)
                    return b.second;
            return qint64(-1);
        };
        const double rate = kSpan * 1000.0 / double(when(from + kSpan) - when(from));
        QVERIFY2(rate > 1.5 && rate < 2.5, qPrintable(QString::number(rate)));
        QVERIFY(r.errors.isEmpty());
        d->Stop(false);
        QTRY_COMPARE_WITH_TIMEOUT(d->Pending(), 0, kWait);
        QVERIFY(r.errors.isEmpty());
    }

    void savedPosition_data() {
        QTest::addColumn<int>("saved");
        QTest::addColumn<bool>("pcont");
        QTest::addColumn<int>("first");
        QTest::newRow("zero") << 0 << true << 0;
        // Decoded from the keyframe at 20 s, heard from the second asked for.
        QTest::newRow("valid") << 20 << true << 20;
        QTest::newRow("within the last 30 s") << 45 << true << 0;
        QTest::newRow("beyond the end") << 500 << true << 0;
        QTest::newRow("continue off") << 20 << false << 0;
    }
    void savedPosition() {
        QFETCH(int, saved);
        QFETCH(bool, pcont);
        QFETCH(int, first);
        settings_->pcont = pcont;
        auto item = Install("long.mp4");
        SavePosition(*item, saved);
        auto d = MakeDecoder(course_);
        Recorder r(d.get());
        d->Play(item->Item(), RunFor(item->Item()));
        QTRY_VERIFY_WITH_TIMEOUT(FirstPosition(r) >= 0, kWait);
        QCOMPARE(FirstPosition(r), first);
        QCOMPARE(r.seeked.at(r.playing.indexOf(first)), first != 0);
        d->Stop(false);
    }

    void seekWithinAndBeyondTheFile() {
        auto item = Install("long.mp4");
        auto d = MakeDecoder(course_);
        Recorder r(d.get());
        QCOMPARE(d->Seek(30, 16), 0);  // before the run opens: ignored
        d->Play(item->Item(), RunFor(item->Item()));
        QTRY_VERIFY_WITH_TIMEOUT(r.playing.contains(1), kWait);
        QCOMPARE(r.downloading.last(), 70);
        QCOMPARE(d->Seek(100, 16), 0);  // beyond what is there: refused
        QVERIFY(!r.seeked.contains(true));
        QVERIFY(d->Seek(40, 16));
        QTRY_VERIFY_WITH_TIMEOUT(r.seeked.contains(true), kWait);
        QCOMPARE(r.playing.at(r.seeked.indexOf(true)), 40);
        const int at = r.seeked.indexOf(true);
        d->Seek(10, 1);
        QTRY_VERIFY_WITH_TIMEOUT(r.seeked.lastIndexOf(true) > at, kWait);
        // Back to the second asked for, whatever the keyframes.
        QCOMPARE(r.playing.at(r.seeked.lastIndexOf(true)), 10);
        d->Stop(false);
    }

    // Past the last keyframe there is none ahead: every seek decodes from the one before it
    // and lands where it aimed.
    void seekIntoTheLastKeyframeInterval_data() {
        QTest::addColumn<int>("hint");
        QTest::newRow("slider") << 0;
        QTest::newRow("forward") << 16;
    }
    void seekIntoTheLastKeyframeInterval() {
        QFETCH(int, hint);
        auto item = Install("sparse.mp4");
        auto d = MakeDecoder(course_);
        Recorder r(d.get());
        d->Play(item->Item(), RunFor(item->Item()));
        QTRY_VERIFY_WITH_TIMEOUT(r.playing.contains(1), kWait);
        QVERIFY(d->Seek(22, hint));
        QTRY_VERIFY_WITH_TIMEOUT(r.seeked.contains(true), kWait);
        const int at = r.seeked.indexOf(true);
        QCOMPARE(r.playing.at(at), 22);
        QVERIFY(!r.playing.mid(0, at).contains(-2));
        QTRY_VERIFY_WITH_TIMEOUT(r.playing.mid(at).contains(23), kWait);
        QVERIFY(r.errors.isEmpty());
        d->Stop(false);
    }

    // A seek FFmpeg refuses is logged, and playback goes on from where it was.
    void failedSeekStaysWherePlaybackWas() {
        auto item = Install("damaged.mp4");
        auto d = MakeDecoder(course_);
        Recorder r(d.get());
        d->Play(item->Item(), RunFor(item->Item()));
        QTRY_VERIFY_WITH_TIMEOUT(r.playing.contains(1), kWait);
        QVERIFY(d->Seek(12, 16));
        QTRY_VERIFY_WITH_TIMEOUT(r.seeked.contains(true), kWait);
        const int landed = r.seeked.indexOf(true);
        // From the keyframe at 10 on to the second asked for.
        QCOMPARE(r.playing.at(landed), 12);
        QTRY_VERIFY_WITH_TIMEOUT(r.playing.mid(landed).contains(13), kWait);
        QVERIFY(d->Seek(3, 1));
        QTRY_VERIFY_WITH_TIMEOUT(r.seeked.lastIndexOf(true) > landed, kWait);
        const int after = r.seeked.lastIndexOf(true);
        // Back to the keyframe before where it played, not to the target, nor the end.
        QVERIFY2(qAbs(r.playing.at(after) - 10) <= 1, qPrintable(QString::number(r.playing.at(after))));
        QTRY_VERIFY_WITH_TIMEOUT(r.playing.mid(after).contains(12), kWait);
        QVERIFY(!r.Ended());
        QVERIFY(r.errors.isEmpty());
        const QStringList w = warnings_->Take();
        QVERIFY2(w.size() == 1 && w.first().contains("failed"), qPrintable(w.join("\n")));
        d->Stop(false);
    }

    // After a seek playback goes on from where it landed, second by second,
    // whatever the container.
    void seekInATransportStream() {
        auto item = Install("audio70.ts");
        auto d = MakeDecoder(course_);
        Recorder r(d.get());
        d->Play(item->Item(), RunFor(item->Item()));
        QTRY_VERIFY_WITH_TIMEOUT(r.playing.contains(1), kWait);
        QVERIFY(d->Seek(40, 0));
        QTRY_VERIFY_WITH_TIMEOUT(r.seeked.contains(true), kWait);
        const int at = r.seeked.indexOf(true);
        const int landed = r.playing.at(at);
        QVERIFY2(qAbs(landed - 40) <= 1, qPrintable(QString::number(landed)));
        QTRY_VERIFY_WITH_TIMEOUT(r.playing.mid(at).contains(landed + 3), kWait);
        const QList<int> after = r.playing.mid(at, r.playing.indexOf(landed + 3, at) - at + 1);
        for (int i = 1; i < after.size(); ++i) QCOMPARE(after.at(i), after.at(i - 1) + 1);
        QVERIFY(r.errors.isEmpty());
        d->Stop(false);
    }

    // A sink taken off while a picture is on its way to it goes only once that picture has
    // arrived, and gets nothing after; the decoder frees the pictures that follow (the sanitizer
    // build counts them).
    void droppedSinkWaitsForThePictureOnItsWay() {
        auto item = Install("av.mp4");
        auto d = MakeDecoder(course_);
        Recorder r(d.get());
        QSemaphore entered, release;
        std::atomic<bool> gone{false};
        std::atomic<int> seen{0}, late{0};
        auto tap = std::make_unique<PictureTap>(d.get(), [&](ff::FramePtr) {
            if (seen++ == 0) {
                entered.release();
                // Let go when the sink is gone, which it must not be before this returns: then
                // the wait runs out.
                release.tryAcquire(1, 1000);
            }
            if (gone)
                ++late;
        });
        d->Play(item->Item(), RunFor(item->Item()));
        QVERIFY(entered.tryAcquire(1, kWait));
        tap.reset();
        gone = true;
        release.release();
        QTRY_VERIFY_WITH_TIMEOUT(r.Ended(), kWait);
        QCOMPARE(late.load(), 0);
        QCOMPARE(seen.load(), 1);
        QVERIFY(r.pictures.isEmpty());  // the tap took the recorder's place, and left none
        d->Stop(false);
        QTRY_COMPARE_WITH_TIMEOUT(d->Pending(), 0, kWait);
    }

    // Pictures without sound play, their positions told, and rest at the start at the end.
    void fileWithoutAudioPlaysItsPictures() {
        auto item = Install("video.mp4");
        auto d = MakeDecoder(course_);
        Recorder r(d.get());
        d->Play(item->Item(), RunFor(item->Item()));
        QTRY_VERIFY_WITH_TIMEOUT(r.Ended(), kWait);
        QCOMPARE(r.startedWidth, 320);
        QVERIFY(r.pictures.size() >= 50);  // of 60
        const int end = r.playing.indexOf(-2);
        QCOMPARE(r.playing.mid(1, end - 1), (QList<int>{0, 1}));
        QTRY_VERIFY_WITH_TIMEOUT(r.playing.size() > end + 1, kWait);
        QCOMPARE(r.playing.at(end + 1), 0);
        QVERIFY(!d->GetPlayer()->Playing());
        d->Stop(false);
        QTRY_COMPARE_WITH_TIMEOUT(d->Pending(), 0, kWait);
        QVERIFY(r.errors.isEmpty());
    }

    // Files of unusual make play to the end, every second in order, without an error.
    void streamShapes_data() {
        QTest::addColumn<QString>("clip");
        QTest::addColumn<int>("width");  // of the item's video; 0: an audio item
        QTest::addColumn<QList<int>>("seconds");
        // An audio item with embedded art stays an audio item.
        QTest::newRow("attached picture") << "cover.mp4" << 0 << QList<int>{0, 1, 2};
        QTest::newRow("two audio streams") << "twoaudio.mp4" << 320 << QList<int>{0, 1, 2};
        QTest::newRow("size change mid-stream") << "sizes.ts" << 320 << QList<int>{0, 1, 2, 3, 4};
        QTest::newRow("layout without a mask") << "nomask.wav" << 0 << QList<int>{0, 1};
    }
    void streamShapes() {
        QFETCH(QString, clip);
        QFETCH(int, width);
        QFETCH(QList<int>, seconds);
        auto item = Install(clip);
        auto d = MakeDecoder(course_);
        Recorder r(d.get());
        d->Play(item->Item(), RunFor(item->Item()));
        QTRY_VERIFY_WITH_TIMEOUT(r.Ended() || !r.errors.isEmpty(), kWait);
        QVERIFY2(r.errors.isEmpty(), qPrintable(QString::number(r.errors.value(0))));
        QCOMPARE(r.startedWidth, width);
        QCOMPARE(r.pictures.isEmpty(), width == 0);
        const int end = r.playing.indexOf(-2);
        QCOMPARE(r.playing.mid(1, end - 1), seconds);
        d->Stop(false);
        warnings_->Take();  // FFmpeg may note the new picture size
    }

    void otherLayoutsPlay_data() {
        QTest::addColumn<QString>("clip");
        QTest::addColumn<int>("amono");
        QTest::addColumn<int>("channels");  // the device is opened with
        QTest::newRow("5.1 without video") << "audio51.mp4" << 0 << 6;
        QTest::newRow("mono") << "mono.mp4" << 0 << 1;
        QTest::newRow("stereo mixed to mono") << "av.mp4" << 1 << 1;
        QTest::newRow("stereo") << "av.mp4" << 0 << 2;
    }
    void otherLayoutsPlay() {
        QFETCH(QString, clip);
        QFETCH(int, amono);
        QFETCH(int, channels);
        settings_->amono = amono;
        auto mono = qScopeGuard([&] { settings_->amono = 0; });
        auto item = Install(clip);
        auto d = MakeDecoder(course_);
        Recorder r(d.get());
        d->Play(item->Item(), RunFor(item->Item()));
        QTRY_VERIFY_WITH_TIMEOUT(r.Ended(), kWait);
        QVERIFY(r.errors.isEmpty());
        QVERIFY(r.playing.contains(1));
        // The device took the channels asked for, at its own rate, and the whole of the sound.
        const Player::Output out = d->GetPlayer()->Opened();
        const QAudioDeviceInfo device = QAudioDeviceInfo::defaultOutputDevice();
        QCOMPARE(out.device.deviceName(), device.deviceName());
        QCOMPARE(out.format.channelCount(), channels);
        QCOMPARE(out.format.sampleRate(), device.preferredFormat().sampleRate());
        QVERIFY(out.format.sampleRate() > 0);
        QVERIFY2(d->GetPlayer()->WrittenMs() >= 1900,
                 qPrintable(QString::number(d->GetPlayer()->WrittenMs())));
        d->Stop(false);
    }

    // A configured device that is not there (an unplugged headset): the lesson plays on the
    // default device and says so, rather than failing as if the file were damaged.
    void missingDeviceFallsBackToTheDefault() {
        const QString before = settings_->adevice;
        settings_->adevice = "Headset → unplugged";
        auto restore = qScopeGuard([&] { settings_->adevice = before; });
        auto item = Install("av.mp4");
        auto d = MakeDecoder(course_);
        Recorder r(d.get());
        d->Play(item->Item(), RunFor(item->Item()));
        QTRY_VERIFY_WITH_TIMEOUT(r.Ended() || !r.errors.isEmpty(), kWait);
        QVERIFY2(r.errors.isEmpty(),
                 qPrintable(QString("%1/%2").arg(r.errors.value(0)).arg(r.errors.value(1))));
        QCOMPARE(r.notices.size(), 1);
        QVERIFY2(r.notices.first().contains("Headset → unplugged"), qPrintable(r.notices.first()));
        QCOMPARE(d->GetPlayer()->Opened().device.deviceName(),
                 QAudioDeviceInfo::defaultOutputDevice().deviceName());
        QVERIFY(d->GetPlayer()->WrittenMs() >= 2900);
        // The default device itself is no news.
        settings_->adevice = before;
        auto again = Install("av.mp4");
        d->Stop(false);
        d->Play(again->Item(), RunFor(again->Item()));
        QTRY_VERIFY_WITH_TIMEOUT(r.playing.count(-2) == 2, kWait);
        QCOMPARE(r.started, 2);
        QCOMPARE(r.notices.size(), 1);
        QVERIFY(r.errors.isEmpty());
        d->Stop(false);
    }

    void stopEndsTheRunSilentlyAndTheNextRunPlays() {
        auto first = Install("long.mp4");
        auto second = Install("av.mp4");
        auto d = MakeDecoder(course_);
        Recorder r(d.get());
        d->Play(first->Item(), RunFor(first->Item()));
        QTRY_VERIFY_WITH_TIMEOUT(r.playing.contains(0), kWait);
        d->Stop(false);
        d->Play(second->Item(), RunFor(second->Item()));
        QTRY_VERIFY_WITH_TIMEOUT(r.Ended(), kWait);
        QCOMPARE(r.started, 2);
        QVERIFY(r.errors.isEmpty());
    }

    // A Stop issued while the next run still waits in the queue stops that run too: it
    // never opens, and the run after it plays.
    void stopWhileARunIsQueued() {
        auto first = Install("long.mp4");
        auto queued = Install("av.mp4");
        auto next = Install("av.mp4");
        auto d = MakeDecoder(course_);
        Recorder r(d.get());
        d->Play(first->Item(), RunFor(first->Item()));
        QTRY_VERIFY_WITH_TIMEOUT(r.playing.contains(0), kWait);
        d->Play(queued->Item(), RunFor(queued->Item()));
        d->Stop(false);
        QTRY_COMPARE_WITH_TIMEOUT(d->Pending(), 0, kWait);
        QVERIFY(!d->SetPlaying(1));
        d->Play(next->Item(), RunFor(next->Item()));
        QTRY_VERIFY_WITH_TIMEOUT(r.Ended(), kWait);
        QCOMPARE(r.startedIds, (QList<QByteArray>{first->id, next->id}));
        QVERIFY(r.errors.isEmpty());
        d->Stop(false);
    }

    // What a window sees through the gate: nothing of a run it stopped, and no position of
    // the place a seek left.
    void gateDropsLateReports() {
        auto first = Install("long.mp4");
        auto second = Install("av.mp4");
        SavePosition(*first, 20);
        auto d = MakeDecoder(course_);
        RunGate gate;
        QList<QByteArray> started;
        QList<int> playing;
        QList<bool> seeked;
        QObject context;
        connect(d.get(), &Decoder::Started, &context, [&](const QByteArray& id, int, int, int serial) {
            if (gate.Current(serial))
                started.append(id);
        });
        connect(d.get(), &Decoder::Playing, &context, [&](int second, bool jumped, int serial) {
            if (gate.Fresh(serial)) {
                playing.append(second);
                seeked.append(jumped);
            }
        });
        Recorder r(d.get());
        gate.Begin(d->Play(first->Item(), RunFor(first->Item())));
        QTRY_VERIFY_WITH_TIMEOUT(playing.contains(22), kWait);
        // A seek: no position of the old place after it.
        const int serial = d->Seek(10, 1);
        QVERIFY(serial != 0);
        gate.Seeked(serial);
        const int at = playing.size();
        QTRY_VERIFY_WITH_TIMEOUT(playing.size() > at, kWait);
        QVERIFY(qAbs(playing.at(at) - 10) <= 1);  // the keyframe at or before, sound from just before it
        QVERIFY(seeked.at(at));
        // Stopped and followed by a short item at once: none of the first run's late reports.
        gate.End();
        d->Stop(false);
        gate.Begin(d->Play(second->Item(), RunFor(second->Item())));
        const int before = playing.size();
        QTRY_VERIFY_WITH_TIMEOUT(playing.contains(-2) && playing.indexOf(-2, before) >= 0, kWait);
        QCOMPARE(started, (QList<QByteArray>{first->id, second->id}));
        for (int s : playing.mid(before)) QVERIFY2(s <= 3, qPrintable(QString::number(s)));
        d->Stop(false);
        QTRY_COMPARE_WITH_TIMEOUT(d->Pending(), 0, kWait);
    }

    // Two seeks in quick succession: the second is refused while the first is pending, or
    // carried out after it; either way the first position after them is the last accepted
    // target, flagged as a seek.
    void seekWhileASeekIsPending() {
        auto item = Install("long.mp4");
        auto d = MakeDecoder(course_);
        RunGate gate;
        QList<int> playing;
        QList<bool> seeked;
        QObject context;
        connect(d.get(), &Decoder::Playing, &context, [&](int second, bool jumped, int serial) {
            if (gate.Fresh(serial)) {
                playing.append(second);
                seeked.append(jumped);
            }
        });
        Recorder r(d.get());
        gate.Begin(d->Play(item->Item(), RunFor(item->Item())));
        QTRY_VERIFY_WITH_TIMEOUT(playing.contains(1), kWait);
        const int a = d->Seek(40, 16);
        const int b = d->Seek(20, 1);
        QVERIFY(a != 0);
        gate.Seeked(a);
        gate.Seeked(b);
        const int at = playing.size();
        QTRY_VERIFY_WITH_TIMEOUT(playing.size() > at, kWait);
        QCOMPARE(playing.at(at), b ? 20 : 40);
        QVERIFY(seeked.at(at));
        d->Stop(false);
    }

    // Seeks in a file without pictures: no sound of the old place after the seek, paused or
    // playing, and the sound goes on.
    void seeksInAnAudioOnlyFile() {
        auto item = Install("audio70.mp4");
        auto d = MakeDecoder(course_);
        Recorder r(d.get());
        d->Play(item->Item(), RunFor(item->Item()));
        QTRY_VERIFY_WITH_TIMEOUT(r.playing.contains(2), kWait);
        QVERIFY(d->Seek(40, 16));
        QTRY_VERIFY_WITH_TIMEOUT(r.seeked.contains(true), kWait);
        const int at = r.seeked.indexOf(true);
        QCOMPARE(r.playing.at(at), 40);
        QTRY_VERIFY_WITH_TIMEOUT(r.playing.size() > at + 2, kWait);
        for (int s : r.playing.mid(at)) QVERIFY(s >= 40);
        // Paused, a seek still lands; play goes on from there.
        QVERIFY(!d->SetPlaying(0));
        QVERIFY(d->Seek(20, 1));
        QTRY_VERIFY_WITH_TIMEOUT(r.seeked.lastIndexOf(true) > at, kWait);
        const int back = r.seeked.lastIndexOf(true);
        QVERIFY(qAbs(r.playing.at(back) - 20) <= 1);
        QVERIFY(d->SetPlaying(1));
        const qint64 written = d->GetPlayer()->WrittenMs();
        QTRY_VERIFY_WITH_TIMEOUT(d->GetPlayer()->WrittenMs() > written + 1000, kWait);
        for (int s : r.playing.mid(back)) QVERIFY(s >= 19 && s < 40);
        d->Stop(false);
    }

    // The sound server ends the stream while it plays (as when its device goes away and
    // nothing takes the stream over): the run ends with the audio error, reported once.
    void lostAudioDeviceEndsTheRunWithTheAudioError() {
        const QString sink = QString("qxlost%1").arg(QCoreApplication::applicationPid());
        QString module;
        if (!Pactl({"load-module", "module-null-sink", "sink_name=" + sink}, &module) || module.isEmpty())
            QSKIP("no sound server that lets a test add a sink");
        auto unload = qScopeGuard([&] { Pactl({"unload-module", module}); });
        auto listed = [&] {
            for (const QAudioDeviceInfo& device : QAudioDeviceInfo::availableDevices(QAudio::AudioOutput))
                if (device.deviceName() == sink)
                    return true;
            return false;
        };
        QTRY_VERIFY_WITH_TIMEOUT(listed(), kWait);
        const QString before = settings_->adevice;
        settings_->adevice = sink;
        auto restore = qScopeGuard([&] { settings_->adevice = before; });

        auto item = Install("long.mp4");
        auto d = MakeDecoder(course_);
        Recorder r(d.get());
        d->Play(item->Item(), RunFor(item->Item()));
        QTRY_VERIFY_WITH_TIMEOUT(r.playing.contains(1), kWait);
        // Only this run's stream plays on this sink: end it through the server's command line.
        QString sinks, inputs, cliModule;
        QVERIFY(Pactl({"list", "short", "sinks"}, &sinks));
        QString index, input;
        for (const QString& line : sinks.split('\n'))
            if (line.section('\t', 1, 1) == sink)
                index = line.section('\t', 0, 0);
        QVERIFY(Pactl({"list", "short", "sink-inputs"}, &inputs));
        for (const QString& line : inputs.split('\n'))
            if (!index.isEmpty() && line.section('\t', 1, 1) == index)
                input = line.section('\t', 0, 0);
        QVERIFY2(!input.isEmpty(), qPrintable(sinks + "\n" + inputs));
        const QString cli = TestEnv::Root() + "/pulse-cli";
        QVERIFY(Pactl({"load-module", "module-cli-protocol-unix", "socket=" + cli}, &cliModule));
        auto unloadCli = qScopeGuard([&] { Pactl({"unload-module", cliModule}); });
        QLocalSocket server;
        server.connectToServer(cli);
        QVERIFY(server.waitForConnected(10000));
        server.write(("kill-sink-input " + input + "\n").toLatin1());
        QVERIFY(server.waitForBytesWritten(10000));
        QTRY_VERIFY_WITH_TIMEOUT(!r.errors.isEmpty(), kWait);
        QCOMPARE(r.errors.first(), int(ErrorCode::Audio));
        QVERIFY(r.errors.at(1) != 0);
        QTRY_COMPARE_WITH_TIMEOUT(d->Pending(), 0, kWait);
        QCOMPARE(r.errors.size(), 2);  // one report
        QVERIFY(!r.Ended());
        warnings_->Take();  // the sound server's complaint is logged
    }

    // Damaged files, made from good clips: each ends with an error code the learner is shown,
    // or plays (pictures or sound), never in silence with no picture and no word.
    void damagedFiles_data() {
        QTest::addColumn<QString>("clip");
        QTest::addColumn<QString>("damage");
        QTest::addColumn<int>("amount");        // bytes or percent, as the damage reads it
        QTest::addColumn<QList<int>>("codes");  // the error codes it may end with
        QTest::addColumn<bool>("mayPlay");      // or it may play what there is
        // No format found, no stream found, or no stream to play.
        const QList<int> unreadable{602, 603, ErrorCode::FileParse};
        const QList<int> damaged{602, 603, 706, ErrorCode::FileParse};
        const QList<int> unreachable{ErrorCode::Network};
        QTest::newRow("cut to 8 bytes") << "av.mp4"
                                        << "cut" << 8 << unreadable << false;
        QTest::newRow("cut to 100 bytes") << "av.mp4"
                                          << "cut" << 100 << unreadable << false;
        QTest::newRow("cut in the index") << "av.mp4"
                                          << "cut index" << 50 << unreadable << false;
        QTest::newRow("cut after the first kB of data") << "av.mp4"
                                                        << "cut data" << 1000 << damaged << true;
        QTest::newRow("cut to 30 %") << "av.mp4"
                                     << "cut%" << 30 << damaged << true;
        QTest::newRow("cut to 90 %") << "av.mp4"
                                     << "cut%" << 90 << damaged << true;
        QTest::newRow("header zeroed") << "av.mp4"
                                       << "zero index" << 0 << unreadable << false;
        QTest::newRow("random bytes in the middle of the index") << "av.mp4"
                                                                 << "scramble index" << 64 << damaged << true;
        QTest::newRow("random bytes over the sample sizes") << "av.mp4"
                                                            << "scramble stsz" << 0 << damaged << true;
        QTest::newRow("no decodable packets")
            << "video.mp4"
            << "zero data" << 0 << QList<int>{ErrorCode::FileParse} << false;
        QTest::newRow("zero length") << "av.mp4"
                                     << "cut" << 0 << unreadable << false;
        QTest::newRow("sound only, declared video") << "audio51.mp4"
                                                    << "" << 0 << QList<int>{} << true;
        QTest::newRow("header shorter than announced, host unreachable")
            << "av.mp4"
            << "short header" << 100 << unreachable << false;
        QTest::newRow("data shorter than announced, host unreachable")
            << "av.mp4"
            << "short data" << 40 << unreachable << false;
    }
    void damagedFiles() {
        QFETCH(QString, clip);
        QFETCH(QString, damage);
        QFETCH(int, amount);
        QFETCH(QList<int>, codes);
        QFETCH(bool, mayPlay);
        const QString id = IdFor(next_++);
        const QString copy = media_ + "/" + id + ".mp4";
        QVERIFY(QFile::copy(media_ + "/" + clip, copy));
        const qint64 whole = QFileInfo(copy).size();
        const auto moov = Box(copy, "moov");
        const auto mdat = Box(copy, "mdat");
        QVERIFY(moov.first >= 0 && mdat.first >= 0);
        if (damage == "cut") {
            QVERIFY(Truncate(copy, amount));
        } else if (damage == "cut index") {
            QVERIFY(Truncate(copy, moov.first + moov.second * amount / 100));
        } else if (damage == "cut data") {
            QVERIFY(Truncate(copy, mdat.first + 8 + amount));
        } else if (damage == "cut%") {
            QVERIFY(Truncate(copy, whole * amount / 100));
        } else if (damage == "zero index") {
            QVERIFY(Overwrite(copy, 0, moov.first + moov.second));
        } else if (damage == "scramble index") {
            QVERIFY(Overwrite(copy, moov.first + moov.second / 2, amount, 7));
        } else if (damage == "scramble stsz") {
            const auto stsz = Box(copy, "stsz");
            QVERIFY(stsz.first >= 0);
            QVERIFY(Overwrite(copy, stsz.first + 20, stsz.second - 20, 11));
        } else if (damage == "zero data") {
            QVERIFY(Overwrite(copy, mdat.first + 8, mdat.second - 8));
        }
        const QString path = course_.filePath(id + ".dulk");
        qint64 size = Wrap(copy, path);
        QVERIFY(size >= 0);
        QString prefix;
        if (damage.startsWith("short")) {
            // The document announces the whole clip; its content servers refuse every connection.
            QTcpServer closed;
            QVERIFY(closed.listen(QHostAddress::LocalHost));
            prefix = QString(".localhost:%1/p/a/c/").arg(closed.serverPort());
            closed.close();
            const qint64 kept =
                damage == "short header" ? amount : MediaFile::HeaderLength(3) + size * amount / 100;
            QVERIFY(Truncate(path, kept));
        }
        auto item = Item(id, size, 1, false, course_);
        auto d = MakeDecoder(course_, prefix);
        Recorder r(d.get());
        d->Play(item->Item(), RunFor(item->Item()));
        QTRY_VERIFY_WITH_TIMEOUT(r.Ended() || !r.errors.isEmpty(), kWait);
        if (!r.errors.isEmpty()) {
            QVERIFY2(codes.contains(r.errors.first()),
                     qPrintable(QString("%1/%2").arg(r.errors.first()).arg(r.errors.at(1))));
            if (r.errors.first() == ErrorCode::Network)
                QVERIFY(r.errors.at(1) != 0);  // the network error the learner can look up
        } else {
            QVERIFY2(mayPlay, "ended without an error");
            QVERIFY2(!r.pictures.isEmpty() || d->GetPlayer()->WrittenMs() > 0,
                     "ended in silence, without a picture");
        }
        d->Stop(false);
        QTRY_COMPARE_WITH_TIMEOUT(d->Pending(), 0, kWait);
        warnings_->Take();  // a damaged file may make the decoder complain
    }

    void faultyFiles_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QList<int>>("codes");  // acceptable error codes; empty: plays to the end
        QTest::newRow("newer format") << "format4" << QList<int>{ErrorCode::FormatTooNew};
        QTest::newRow("random bytes") << "random" << QList<int>{602, 603};
        QTest::newRow("truncated") << "truncated" << QList<int>{};
        QTest::newRow("corrupt middle") << "corrupt" << QList<int>{};
        QTest::newRow("missing folder") << "nofolder" << QList<int>{ErrorCode::FileOpen};
        QTest::newRow("old format header") << "format0" << QList<int>{};
        // The rest of the header is asked of the content servers, and none answers here.
        QTest::newRow("shorter than a header") << "short" << QList<int>{ErrorCode::Network};
    }
    void faultyFiles() {
        QFETCH(QString, kind);
        QFETCH(QList<int>, codes);
        const QString id = IdFor(next_++);
        QString path = course_.filePath(id + ".dulk");
        QDir folder = course_;
        const int format = kind == "format0" ? 0 : 3;
        const int header = MediaFile::HeaderLength(format);
        qint64 size = Wrap(media_ + "/av.mp4", path, format);
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadWrite));
        if (kind == "format4") {
            f.write("\x04");
        } else if (kind == "random") {
            QByteArray junk(int(size), '\0');
            QRandomGenerator rng(7);
            for (char& c : junk) c = char(rng.generate());
            f.seek(header);
            f.write(junk);
        } else if (kind == "truncated") {
            size = size / 2;
            f.resize(header + size);
        } else if (kind == "corrupt") {
            QByteArray junk(4000, '\x5a');
            f.seek(header + size / 2);
            f.write(junk);
        } else if (kind == "short") {
            // 100 bytes, and a size below zero, which a course document cannot give: read as none.
            f.resize(100);
            size = 100 - header;
        } else if (kind == "nofolder") {
            folder = QDir(TestEnv::Root() + "/no/such/folder");
        }
        f.close();
        auto item = Item(id, size, 1, false, folder);
        auto d = MakeDecoder(folder);
        Recorder r(d.get());
        d->Play(item->Item(), RunFor(item->Item()));
        QTRY_VERIFY_WITH_TIMEOUT(r.Ended() || !r.errors.isEmpty(), kWait);
        if (codes.isEmpty()) {
            QVERIFY2(r.errors.isEmpty(), qPrintable(QString::number(r.errors.value(0))));
        } else {
            QVERIFY(!r.errors.isEmpty());
            QVERIFY2(codes.contains(r.errors.first()), qPrintable(QString::number(r.errors.first())));
            if (r.errors.first() == ErrorCode::FormatTooNew)
                QCOMPARE(r.errors.at(1), 0);
        }
        d->Stop(false);
        QTRY_COMPARE_WITH_TIMEOUT(d->Pending(), 0, kWait);
        warnings_->Take();  // a damaged file may make the decoder complain
    }
};

QX_TEST_MAIN(TestDecoder)
#include "tst_decoder.moc"
