#include <QElapsedTimer>
#include <QFile>
#include <QMutex>
#include <QProcess>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "MediaTools.h"
#include "common/TestMain.h"
#include "core/Settings.h"
#include "core/Store.h"
#include "engine/Player.h"
#include "library/WMedia.h"

using namespace MediaTools;

namespace {
constexpr int kWait = 30000;       // ms; generous for a loaded machine and the sanitizer build
constexpr double kOffset = 0.045;  // s: picture and sound further apart than this are seen apart
constexpr double kFrame = 1.0 / 30;
// s: how far the clock's label of a beep's first sample may be from the beep's file time.
// The tempo stage blurs an onset by a few ms; a lost stretch of sound costs a frame or more.
constexpr double kLabel = 0.012;

// Two caption tracks of the subtitled clips: English, with two cues back to back, and Farsi.
const char* const kEnglishSrt =
    "1\n00:00:01,000 --> 00:00:02,500\nHello, and welcome.\n\n"
    "2\n00:00:02,500 --> 00:00:04,000\n<i>Two</i> lines\nof text\n\n";
const char* const kFarsiSrt =
    "1\n00:00:01,000 --> 00:00:02,500\nسلام، خوش آمدید.\n\n"
    "2\n00:00:03,000 --> 00:00:05,250\nدرس اول\n\n";
const QList<Cue> kEnglish{{1.0, 2.5, "Hello, and welcome."}, {2.5, 4.0, "Two lines\nof text"}};
const QList<Cue> kFarsi{{1.0, 2.5, QString::fromUtf8("سلام، خوش آمدید.")},
                        {3.0, 5.25, QString::fromUtf8("درس اول")}};

// Makes the sound packets that start from `from` to before `to` s undecodable, keeping their
// size and place; how many.
// Damages the packets of a stream ("a" or "v") from one second to another so that its decoder
// refuses them: an AAC packet gets a channel element of a tag the stream has no channel for,
// an H.264 one a NAL length far beyond the packet. The number of packets damaged.
int Refuse(const QString& path, double from, double to, const QString& stream = "a") {
    QProcess probe;
    probe.start("ffprobe", {"-v", "error", "-select_streams", stream, "-show_entries", "packet=pts_time,pos",
                            "-of", "csv=p=0", path});
    if (!probe.waitForFinished(60000) || probe.exitCode() != 0)
        return -1;
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return -1;
    int n = 0;
    for (const QByteArray& line : probe.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> fields = line.split(',');
        if (fields.size() < 2)
            continue;
        const double t = fields[0].toDouble();
        const QByteArray bad = stream == "a" ? QByteArray("\x7f") : QByteArray("\x7f\xff\xff\xff");
        if (t >= from && t < to && file.seek(fields[1].toLongLong()) && file.write(bad) == bad.size())
            ++n;
    }
    return n;
}

QString IdFor(int n) {
    return QString("%1").arg(n, 24, 16, QChar('0'));
}

// What the player thread saw at each painted picture; filled by a receiver of Paint connected
// directly, so the readings are those of the moment the picture leaves the player.
struct Paints {
    struct Paint {
        double time;    // the picture's media time
        double played;  // seconds of sound the device had played
        qint64 wall;    // ms since the run was asked for
        bool white;
    };
    QMutex mutex;
    QList<Paint> list;

    QList<Paint> Take() {
        QMutexLocker lock(&mutex);
        return list;
    }
    int Count() {
        QMutexLocker lock(&mutex);
        return list.size();
    }
};

// What the device was given, as the player took it: the samples and the clock's labels.
struct Heard {
    QMutex mutex;
    QList<Player::Heard> marks;  // data pointers cleared: the bytes are in samples
    QByteArray samples;
    Player::Output output;

    void Take(const Player::Heard& h) {
        QMutexLocker lock(&mutex);
        if (h.byte != samples.size())
            samples.resize(int(h.byte));  // sound not yet written was dropped for a seek
        while (!marks.isEmpty() && marks.last().byte >= h.byte) marks.removeLast();
        samples.append(reinterpret_cast<const char*>(h.data), h.bytes);
        marks.append(h);
        marks.last().data = nullptr;
    }

    // A beep found in the sound itself: which second of the file it belongs to (by its
    // pitch), where it starts among the device's bytes (s), and the clock's label there.
    struct Beep {
        int second;
        double device;
        double label;
        int serial;
    };
    int FrameBytes() const { return output.format.channelCount() * output.format.sampleSize() / 8; }
    // Sample i of the first channel, full scale 1.
    double Sample(qint64 i) const {
        const char* at = samples.constData() + i * FrameBytes();
        if (output.sampleFormat == "flt") {
            float v;
            std::memcpy(&v, at, 4);
            return double(v);
        }
        if (output.sampleFormat == "s32") {
            qint32 v;
            std::memcpy(&v, at, 4);
            return v / 2147483648.0;
        }
        if (output.sampleFormat == "u8")
            return (uchar(*at) - 128) / 128.0;
        qint16 v;
        std::memcpy(&v, at, 2);
        return v / 32768.0;
    }
    QList<Beep> Beeps() {
        QMutexLocker lock(&mutex);
        const int frameBytes = FrameBytes();
        const double rate = output.format.sampleRate();
        const auto sample = [this](qint64 i) { return Sample(i); };
        const qint64 n = samples.size() / frameBytes;
        const qint64 quiet = qint64(0.03 * rate);  // a beep follows at least this much silence
        const qint64 window = qint64(0.025 * rate);
        QList<Beep> beeps;
        qint64 silent = 0;
        for (qint64 i = 0; i < n; ++i) {
            const double v = std::abs(sample(i));
            if (v < 0.25) {
                ++silent;
                continue;
            }
            if (silent >= quiet && i + window < n) {
                int crossings = 0, loud = 0;
                for (qint64 j = i + 1; j < i + window; ++j) {
                    crossings += (sample(j) >= 0) != (sample(j - 1) >= 0);
                    loud += std::abs(sample(j)) >= 0.25;
                }
                // A whole beep is loud for most of the window (a sine is above a quarter of its
                // peak 0.5 for two thirds of the time); a beep cut short, or a click, is not.
                if (loud < window / 2) {
                    silent = 0;
                    continue;
                }
                const double pitch = crossings / 2.0 / (window / rate);
                const qint64 byte = i * frameBytes;
                auto mark = std::find_if(marks.rbegin(), marks.rend(),
                                         [byte](const Player::Heard& m) { return m.byte <= byte; });
                if (mark != marks.rend())
                    beeps.append({int(std::lround((pitch - 400) / 100)), i / rate,
                                  mark->time + (byte - mark->byte) * mark->perByte, mark->serial});
            }
            silent = 0;
        }
        return beeps;
    }
};

// A clip whose picture flashes white and whose sound beeps for the first 0.1 s of every second,
// each second at its own pitch (400 Hz, 500 Hz, ...), so a beep tells which second it is.
QStringList FlashAndBeep(int seconds) {
    const QString d = QString::number(seconds);
    return QStringList{"-f",
                       "lavfi",
                       "-i",
                       "color=c=black:size=320x180:rate=30:duration=" + d,
                       "-f",
                       "lavfi",
                       "-i",
                       "aevalsrc=exprs='if(lt(mod(t\\,1)\\,0.1)\\,0.5*sin(2*PI*(400+100*floor(t))*t)\\,0)'"
                       ":s=48000:d=" +
                           d,
                       "-vf",
                       "drawbox=c=white:t=fill:enable='lt(mod(t,1),0.1)'",
                       "-c:v",
                       "libx264",
                       "-preset",
                       "ultrafast",
                       "-pix_fmt",
                       "yuv420p",
                       "-g",
                       "30",
                       "-c:a",
                       "aac",
                       "-b:a",
                       "96k"};
}
}  // namespace

// Pictures against the sound on the real engine with the sound server's null sink; where a
// seek lands; files that do not tell their length or carry packets flagged as corrupt.
class TestSync : public QObject {
    Q_OBJECT
    std::unique_ptr<Settings> settings_;
    QString media_;
    QDir course_;
    int next_ = 1;

    std::unique_ptr<WMedia> Install(const QString& clip) {
        const QString id = IdFor(next_++);
        const qint64 size = Wrap(media_ + "/" + clip, course_.filePath(id + ".dulk"));
        return Item(id, size, 1, false, course_);
    }

    // Records every painted picture with the player's readings, and frees it, while the tap
    // lives; and what the device is given.
    static std::unique_ptr<PictureTap> Watch(Decoder* d, Paints* paints, const QElapsedTimer* wall,
                                             Heard* heard = nullptr) {
        if (heard)
            d->GetPlayer()->SetTap([heard](const Player::Heard& h) { heard->Take(h); });
        return std::make_unique<PictureTap>(d, [d, paints, wall](ff::FramePtr frame) {
            Player* player = d->GetPlayer();
            // Black or white over the whole picture: its first byte tells, in RGB or YUV.
            const bool white = frame->data[0][(frame->height / 2) * frame->linesize[0]] > 200;
            {
                QMutexLocker lock(&paints->mutex);
                paints->list.append({player->PictureTime(), player->PlayedSeconds(), wall->elapsed(), white});
            }
        });
    }

private slots:
    void initTestCase() {
        QVERIFY(Store::Open());
        settings_ = std::make_unique<Settings>();
        settings_->pcont = false;
        media_ = TestEnv::Root() + "/clips";
        course_ = QDir(TestEnv::Root() + "/course");
        QVERIFY(QDir().mkpath(media_));
        QVERIFY(QDir().mkpath(course_.path()));
        QVERIFY(Ffmpeg(FlashAndBeep(8) << "-movflags"
                                       << "+faststart"
                                       << "-f"
                                       << "mp4" << media_ + "/interleaved.mp4"));
        // Fragments of one second: each holds a second of one stream, then the same second of
        // the other.
        const QStringList blocks{"-movflags", "frag_keyframe+empty_moov", "-frag_duration", "1000000", "-f",
                                 "mp4"};
        QVERIFY(Ffmpeg(FlashAndBeep(8) << "-map"
                                       << "0:v"
                                       << "-map"
                                       << "1:a" << blocks << media_ + "/videofirst.mp4"));
        QVERIFY(Ffmpeg(FlashAndBeep(8) << "-map"
                                       << "1:a"
                                       << "-map"
                                       << "0:v" << blocks << media_ + "/soundfirst.mp4"));
        // Sound cut out from 3 to 4.9 s, its timestamps kept: a gap that only they tell.
        QVERIFY(Ffmpeg(FlashAndBeep(8) << "-af"
                                       << "aselect='not(between(t,3,4.9))'"
                                       << "-f"
                                       << "matroska" << media_ + "/gap.mkv"));
        // Half a second of sound packets that the decoder refuses: an element it has no channel for.
        QVERIFY(QFile::copy(media_ + "/interleaved.mp4", media_ + "/refused.mp4"));
        QVERIFY(Refuse(media_ + "/refused.mp4", 2.99, 3.5) >= 20);
        QVERIFY(QFile::copy(media_ + "/interleaved.mp4", media_ + "/nopictures.mp4"));
        QVERIFY(Refuse(media_ + "/nopictures.mp4", 0, 100, "v") >= 200);
        QVERIFY(MakeClip(media_ + "/video.mp4", 4, true, {}));
        // The same with two caption tracks: MP4 timed text, and SubRip in Matroska.
        for (const auto& [name, text] : {std::pair{"en.srt", kEnglishSrt}, std::pair{"fa.srt", kFarsiSrt}}) {
            QFile srt(media_ + "/" + name);
            QVERIFY(srt.open(QIODevice::WriteOnly) && srt.write(text) > 0);
        }
        // The caption files go in after the two sources, before the filters.
        const auto subtitled = [this](const QString& codec, const QStringList& container,
                                      const QString& name) {
            const QStringList source = FlashAndBeep(8);
            return Ffmpeg(source.mid(0, 8) +
                          QStringList{"-i", media_ + "/en.srt", "-i", media_ + "/fa.srt", "-map", "0:v",
                                      "-map", "1:a", "-map", "2:s", "-map", "3:s", "-metadata:s:s:0",
                                      "language=eng", "-metadata:s:s:1", "language=fas", "-c:s", codec} +
                          source.mid(8) + container + QStringList{media_ + "/" + name});
        };
        QVERIFY(subtitled("mov_text", {"-movflags", "+faststart", "-f", "mp4"}, "subtitled.mp4"));
        QVERIFY(subtitled("subrip", {"-f", "matroska"}, "subtitled.mkv"));
        // Keyframes at 0 and 10 s only.
        QVERIFY(Ffmpeg(QString("-f lavfi -i testsrc2=size=320x180:rate=30:duration=12 -f lavfi -i "
                               "sine=frequency=440:sample_rate=48000:duration=12 -c:v libx264 "
                               "-preset ultrafast -pix_fmt yuv420p -g 300 -c:a aac -f mp4")
                           .split(' ')
                       << media_ + "/sparse.mp4"));
        QVERIFY(Ffmpeg(FlashAndBeep(12) << "-g"
                                        << "300"
                                        << "-f"
                                        << "mp4" << media_ + "/sparsebeeps.mp4"));
        // B-frames: pictures come out of the decoder in another order than they are read, and the
        // video and the sound each start with an edit list.
        QVERIFY(Ffmpeg(QString("-f lavfi -i testsrc2=size=320x180:rate=30:duration=12 -f lavfi -i "
                               "sine=frequency=440:sample_rate=48000:duration=12 -c:v libx264 "
                               "-preset fast -bf 3 -pix_fmt yuv420p -g 300 -c:a aac -f mp4")
                           .split(' ')
                       << media_ + "/bframes.mp4"));
        // Written as a live stream: neither the container nor its streams tell the length.
        // Sound in a transport stream whose continuity counters jump from its third second on:
        // the demuxer flags those packets as corrupt, though their data is whole.
        QVERIFY(Ffmpeg(QString("-f lavfi -i sine=frequency=440:sample_rate=48000:duration=6 -c:a aac "
                               "-muxdelay 0 -muxpreload 0 -f mpegts")
                           .split(' ')
                       << media_ + "/jumps.ts"));
        QFile ts(media_ + "/jumps.ts");
        QVERIFY(ts.open(QIODevice::ReadWrite));
        QByteArray data = ts.readAll();
        int jumped = 0;
        for (int at = data.size() / 3 / 188 * 188; at + 188 <= data.size(); at += 188) {
            const int pid = (uchar(data[at + 1]) & 0x1f) << 8 | uchar(data[at + 2]);
            if (uchar(data[at]) == 0x47 && pid == 0x100 && ++jumped % 2)
                data[at + 3] = char((uchar(data[at + 3]) & 0xf0) | ((uchar(data[at + 3]) + 5) & 0x0f));
        }
        QVERIFY(jumped > 50);
        QVERIFY(ts.seek(0) && ts.write(data) == data.size());
        ts.close();
        QVERIFY(Ffmpeg(QString("-f lavfi -i testsrc2=size=320x180:rate=30:duration=8 -f lavfi -i "
                               "sine=frequency=440:sample_rate=48000:duration=8 -c:v libx264 "
                               "-preset ultrafast -pix_fmt yuv420p -g 30 -c:a aac -live 1 -f matroska")
                           .split(' ')
                       << media_ + "/live.mkv"));
    }
    void cleanupTestCase() {
        settings_.reset();
        Store::Close();
    }

    // The moment a flash is painted, the device plays the beep that belongs to it, however
    // the file interleaves picture and sound, where its sound has a hole, and across changes
    // of rate. Both are found in what the device was given, by their content: the clock must
    // label each beep with its second in the file, not with a count of samples.
    void pictureMeetsItsSound_data() {
        QTest::addColumn<QString>("clip");
        QTest::addColumn<QList<double>>("rates");  // one more at each second played
        QTest::addColumn<int>("beeps");            // at least this many met their flash
        QTest::newRow("interleaved") << "interleaved.mp4" << QList<double>{} << 6;
        QTest::newRow("one-second blocks, picture first") << "videofirst.mp4" << QList<double>{} << 6;
        QTest::newRow("one-second blocks, sound first") << "soundfirst.mp4" << QList<double>{} << 6;
        QTest::newRow("with two caption tracks") << "subtitled.mp4" << QList<double>{} << 6;
        QTest::newRow("1.9 s of sound cut out") << "gap.mkv" << QList<double>{} << 4;
        QTest::newRow("half a second the decoder refuses") << "refused.mp4" << QList<double>{} << 4;
        QTest::newRow("rate changes")
            << "interleaved.mp4" << QList<double>{1.5, 0.75, 2.0, 1.0, 1.25, 1.0} << 5;
    }
    void pictureMeetsItsSound() {
        QFETCH(QString, clip);
        QFETCH(QList<double>, rates);
        QFETCH(int, beeps);
        auto item = Install(clip);
        auto d = MakeDecoder(course_);
        Paints paints;
        Heard heard;
        QElapsedTimer wall;
        const auto tap = Watch(d.get(), &paints, &wall, &heard);
        bool ended = false;
        // Goes before the locals its slots write: a late report finds no slot.
        QObject guard;
        connect(d.get(), &Decoder::Playing, &guard, [&](int second) {
            ended = ended || second == -2;
            if (second >= 1 && second <= rates.size())
                d->SetRate(rates.at(second - 1));
        });
        wall.start();
        d->Play(item->Item(), RunFor(item->Item()));
        QTRY_VERIFY_WITH_TIMEOUT(ended, kWait);
        d->Stop(false);
        QTRY_COMPARE_WITH_TIMEOUT(d->Pending(), 0, kWait);
        heard.output = d->GetPlayer()->Opened();

        // Each beep from the second one on (the first starts the clock): its label, and the
        // sound played at the first picture of its flash.
        const QList<Heard::Beep> found = heard.Beeps();
        QStringList labels, offsets;
        double worstLabel = 0, worst = 0;
        int met = 0;
        for (const Heard::Beep& b : found) {
            if (b.second < 1)
                continue;
            bool wasWhite = false;
            for (const Paints::Paint& p : paints.Take()) {
                if (p.white && !wasWhite && std::round(p.time) == b.second) {
                    QVERIFY2(p.time - b.second >= -0.001 && p.time - b.second < 0.1,
                             qPrintable(QString::number(p.time)));
                    // Made at one moment, the beep and the flash have one time in the file: a
                    // container that moves every stream by the sound encoder's delay moves both.
                    // Faster than 1, the flash's first picture may have been thinned out.
                    const double flash = p.time - std::floor((p.time - b.second) / kFrame + 1e-6) * kFrame;
                    labels << QString("%1:%2").arg(b.second).arg(qRound((b.label - flash) * 1000));
                    worstLabel = std::max(worstLabel, std::abs(b.label - flash));
                    // Faster than 1, a thinned-out first picture shows that much later, and its
                    // sound plays on meanwhile.
                    const double rate = rates.isEmpty()            ? 1.0
                                        : b.second <= rates.size() ? rates.at(b.second - 1)
                                                                   : rates.last();
                    const double thinned = rate > 1 ? (p.time - flash) / rate : 0;
                    const double offset = p.played - b.device - thinned;
                    offsets << QString("%1:%2").arg(b.second).arg(qRound(offset * 1000));
                    worst = std::max(worst, std::abs(offset));
                    ++met;
                    break;
                }
                wasWhite = p.white;
            }
        }
        qInfo().noquote() << clip << "beep labels against their flash's time, ms:" << labels.join(' ');
        qInfo().noquote() << clip << "picture to sound, ms:" << offsets.join(' ');
        QVERIFY2(met >= beeps, qPrintable(QString::number(met)));
        QVERIFY2(worstLabel <= kLabel, qPrintable(labels.join(' ')));
        QVERIFY2(worst <= kOffset, qPrintable(offsets.join(' ')));
        // Pictures that come early in the file wait compressed: the player holds two decoded
        // ones at most (the next, and the one after it), not the second of them that came before
        // their sound, whatever their size.
        QVERIFY2(d->GetPlayer()->PeakHeld() <= 2, qPrintable(QString::number(d->GetPlayer()->PeakHeld())));
    }

    // A file's text tracks are reported with their languages as it opens; their cues come with
    // their times as the file is read, and all of them at once from the pass over the complete
    // file.
    void captionsComeWithTheirTimes_data() {
        QTest::addColumn<QString>("clip");
        QTest::newRow("MP4 timed text") << "subtitled.mp4";
        QTest::newRow("SubRip in Matroska") << "subtitled.mkv";
    }
    void captionsComeWithTheirTimes() {
        QFETCH(QString, clip);
        auto item = Install(clip);
        auto d = MakeDecoder(course_);
        QList<CaptionTrack> tracks;
        int reports = 0;
        QList<Cue> whole[2], read[2];
        // Goes before the locals its slots write: a late report finds no slot.
        QObject guard;
        connect(d.get(), &Decoder::Tracks, &guard, [&](const QList<CaptionTrack>& t) {
            tracks = t;
            ++reports;
        });
        connect(d.get(), &Decoder::Cues, &guard, [&](int track, const QList<Cue>& cues, bool isWhole) {
            QVERIFY(track == 0 || track == 1);
            (isWhole ? whole[track] : read[track]) << cues;
        });
        d->Play(item->Item(), RunFor(item->Item()));
        QTRY_VERIFY_WITH_TIMEOUT(whole[1].size() == 2 && read[0].size() == 2, kWait);
        d->Stop(false);
        QTRY_COMPARE_WITH_TIMEOUT(d->Pending(), 0, kWait);
        QCOMPARE(reports, 1);
        QCOMPARE(tracks.size(), 2);
        QCOMPARE(tracks[0].language, QString("eng"));
        QCOMPARE(tracks[1].language, QString("fas"));
        // Matroska moves every stream by the sound's encoder delay (21 ms) to keep timestamps
        // positive: the cues keep their place against the picture, within a frame.
        const auto same = [](const QList<Cue>& got, const QList<Cue>& want) {
            bool equal = got.size() == want.size();
            QStringList a;
            for (int i = 0; i < got.size(); ++i) {
                const Cue& c = got[i];
                a << QString("%1-%2 %3").arg(c.start, 0, 'f', 3).arg(c.end, 0, 'f', 3).arg(c.text);
                equal = equal && i < want.size() && c.text == want[i].text &&
                        std::abs(c.start - want[i].start) < kFrame && std::abs(c.end - want[i].end) < kFrame;
            }
            return equal ? QString() : a.join(" | ");
        };
        QCOMPARE(same(whole[0], kEnglish), QString());
        QCOMPARE(same(whole[1], kFarsi), QString());
        QCOMPARE(same(read[0], kEnglish), QString());
    }

    // A file without sound plays at its own pace: media seconds per wall second near 1.
    // A file whose pictures all fail to decode still plays its sound: the player does not wait
    // for a first picture for ever before it opens the device.
    void soundPlaysWhenNoPictureComes() {
        auto item = Install("nopictures.mp4");
        auto d = MakeDecoder(course_);
        Paints paints;
        QElapsedTimer wall;
        const auto tap = Watch(d.get(), &paints, &wall);
        QList<int> errors;
        QObject guard;
        connect(d.get(), &Decoder::Error, &guard, [&errors](int code) { errors.append(code); });
        wall.start();
        d->Play(item->Item(), RunFor(item->Item()));
        QTRY_VERIFY_WITH_TIMEOUT(d->GetPlayer()->WrittenMs() >= 1000, kWait);
        QCOMPARE(paints.Count(), 0);
        QVERIFY(errors.isEmpty());
        d->Stop(false);
        QTRY_COMPARE_WITH_TIMEOUT(d->Pending(), 0, kWait);
    }

    void pictureOnlyFileKeepsItsRate() {
        auto item = Install("video.mp4");
        auto d = MakeDecoder(course_);
        Paints paints;
        QElapsedTimer wall;
        const auto tap = Watch(d.get(), &paints, &wall);
        bool ended = false;
        // Goes before the locals its slots write: a late report finds no slot.
        QObject guard;
        connect(d.get(), &Decoder::Playing, &guard, [&ended](int second) { ended = ended || second == -2; });
        wall.start();
        d->Play(item->Item(), RunFor(item->Item()));
        QTRY_VERIFY_WITH_TIMEOUT(ended, kWait);
        d->Stop(false);
        QTRY_COMPARE_WITH_TIMEOUT(d->Pending(), 0, kWait);
        QList<Paints::Paint> list = paints.Take();
        // Up to the last picture, before the rewind shows the first again.
        const auto last =
            std::max_element(list.begin(), list.end(), [](auto& a, auto& b) { return a.time < b.time; });
        list.erase(last + 1, list.end());
        QVERIFY2(list.size() >= 100, qPrintable(QString::number(list.size())));  // of 120
        // From the second picture: the first is painted as soon as it is decoded.
        const double media = list.last().time - list.at(1).time;
        const double seconds = (list.last().wall - list.at(1).wall) / 1000.0;
        qInfo() << "picture-only file:" << media << "media s in" << seconds << "s";
        QVERIFY2(std::abs(media / seconds - 1) <= 0.1,
                 qPrintable(QString("%1 / %2").arg(media).arg(seconds)));
    }

    // A seek between two keyframes starts where it aimed, not at the keyframe before it: its
    // first picture and its first sound, at any rate, with B-frames and edit lists.
    void seekLandsOnItsTarget_data() {
        QTest::addColumn<QString>("clip");
        QTest::addColumn<bool>("paused");
        QTest::addColumn<double>("rate");
        QTest::newRow("playing") << "sparse.mp4" << false << 1.0;
        QTest::newRow("paused") << "sparse.mp4" << true << 1.0;
        QTest::newRow("after a rate change") << "sparsebeeps.mp4" << false << 1.5;
        QTest::newRow("slower") << "sparsebeeps.mp4" << false << 0.75;
        QTest::newRow("B-frames and edit lists") << "bframes.mp4" << false << 1.0;
        QTest::newRow("B-frames, slower") << "bframes.mp4" << false << 0.75;
    }
    void seekLandsOnItsTarget() {
        QFETCH(QString, clip);
        QFETCH(bool, paused);
        QFETCH(double, rate);
        auto item = Install(clip);
        auto d = MakeDecoder(course_);
        Paints paints;
        Heard heard;
        QElapsedTimer wall;
        const auto tap = Watch(d.get(), &paints, &wall, &heard);
        QList<int> playing;
        QList<int> serials;
        // Goes before the locals its slots write: a late report finds no slot.
        QObject guard;
        connect(d.get(), &Decoder::Playing, &guard, [&](int second, bool, int serial) {
            playing.append(second);
            serials.append(serial);
        });
        wall.start();
        d->Play(item->Item(), RunFor(item->Item()));
        QTRY_VERIFY_WITH_TIMEOUT(playing.contains(1), kWait);
        if (paused)
            QVERIFY(!d->SetPlaying(0));
        if (rate != 1)
            d->SetRate(rate);
        const int serial = d->Seek(7, 16);
        QVERIFY(serial);
        // Pictures of the old place may still be on their way: the new place is past 5 s.
        const auto landed = [&paints] {
            for (const Paints::Paint& p : paints.Take())
                if (p.time > 5)
                    return p.time;
            return -1.0;
        };
        QTRY_VERIFY_WITH_TIMEOUT(landed() > 0, kWait);
        QVERIFY2(std::abs(landed() - 7) <= kFrame, qPrintable(QString::number(landed())));
        // The first position told under the seek's serial (one told before it may still arrive).
        QTRY_VERIFY_WITH_TIMEOUT(serials.contains(serial), kWait);
        QCOMPARE(playing.at(serials.indexOf(serial)), 7);
        if (!paused) {
            // The first sound of the new place is the target's, to the sample.
            const auto first = [&heard, serial] {
                QMutexLocker lock(&heard.mutex);
                for (const Player::Heard& h : heard.marks)
                    if (h.serial == serial)
                        return h.time;
                return -1.0;
            };
            QTRY_VERIFY_WITH_TIMEOUT(first() >= 0, kWait);
            QVERIFY2(std::abs(first() - 7) < 0.001, qPrintable(QString::number(first(), 'f', 4)));
            if (clip == "sparsebeeps.mp4") {
                // ... and the clock holds to what is heard: the next beep is labelled with its second.
                heard.output = d->GetPlayer()->Opened();
                const auto next = [&heard, serial] {
                    for (const Heard::Beep& b : heard.Beeps())
                        if (b.serial == serial && b.second == 8)
                            return b.label;
                    return -1.0;
                };
                QTRY_VERIFY_WITH_TIMEOUT(next() > 0, kWait);
                QVERIFY2(std::abs(next() - 8) <= kLabel, qPrintable(QString::number(next(), 'f', 4)));
            }
        }
        d->Stop(false);
        QTRY_COMPARE_WITH_TIMEOUT(d->Pending(), 0, kWait);
    }

    // A complete file whose length nothing tells still takes seeks.
    void unknownLengthStillSeeks() {
        auto item = Install("live.mkv");
        auto d = MakeDecoder(course_);
        Paints paints;
        QElapsedTimer wall;
        const auto tap = Watch(d.get(), &paints, &wall);
        QList<int> playing;
        QList<bool> seeked;
        // Goes before the locals its slots write: a late report finds no slot.
        QObject guard;
        connect(d.get(), &Decoder::Playing, &guard, [&](int second, bool jumped) {
            playing.append(second);
            seeked.append(jumped);
        });
        wall.start();
        d->Play(item->Item(), RunFor(item->Item()));
        QTRY_VERIFY_WITH_TIMEOUT(playing.contains(1), kWait);
        QVERIFY(d->Seek(5, 16));
        QTRY_VERIFY_WITH_TIMEOUT(seeked.contains(true), kWait);
        QCOMPARE(playing.at(seeked.indexOf(true)), 5);
        d->Stop(false);
        QTRY_COMPARE_WITH_TIMEOUT(d->Pending(), 0, kWait);
    }

    // Packets the demuxer flags as corrupt are decoded, as the decoders conceal what is
    // damaged: dropping them silenced the rest of this file.
    void corruptFlaggedPacketsPlay() {
        auto item = Install("jumps.ts");
        auto d = MakeDecoder(course_);
        QList<int> playing;
        // Goes before the locals its slots write: a late report finds no slot.
        QObject guard;
        connect(d.get(), &Decoder::Playing, &guard, [&playing](int second) { playing.append(second); });
        d->Play(item->Item(), RunFor(item->Item()));
        QTRY_VERIFY_WITH_TIMEOUT(playing.contains(-2), kWait);
        QCOMPARE(playing.mid(1, 6), (QList<int>{0, 1, 2, 3, 4, 5}));
        d->Stop(false);
        QTRY_COMPARE_WITH_TIMEOUT(d->Pending(), 0, kWait);
    }
};

QX_TEST_MAIN(TestSync)
#include "tst_sync.moc"
