#include <QAbstractItemModel>
#include <QLabel>
#include <QListView>
#include <QProcess>
#include <QSignalSpy>

#include "MediaTools.h"
#include "common/TestMain.h"
#include "core/Settings.h"
#include "core/Store.h"
#include "engine/Captions.h"
#include "library/STranscript.h"
#include "library/WMedia.h"
#include "player/MCaption.h"
#include "player/WMain.h"

using namespace MediaTools;

namespace {
constexpr int kClipSeconds = 6;
constexpr int kMiB = 1024 * 1024;
// A child takes Qt, the fonts, FFmpeg and the window, some 60 MiB, besides the track, which
// keeps at most 20,000 cues of 1,000 characters.
constexpr qint64 kPeakMiB = 300;

QString SrtTime(double t) {
    const qint64 ms = qRound64(t * 1000);
    return QString("%1:%2:%3,%4")
        .arg(ms / 3600000, 2, 10, QChar('0'))
        .arg(ms / 60000 % 60, 2, 10, QChar('0'))
        .arg(ms / 1000 % 60, 2, 10, QChar('0'))
        .arg(ms % 1000, 3, 10, QChar('0'));
}

QString AssTime(double t) {
    const qint64 cs = qRound64(t * 100);
    return QString("%1:%2:%3.%4")
        .arg(cs / 360000)
        .arg(cs / 6000 % 60, 2, 10, QChar('0'))
        .arg(cs / 100 % 60, 2, 10, QChar('0'))
        .arg(cs % 100, 2, 10, QChar('0'));
}

// The cues of a hostile track: "overlap" starts them 3 ms apart and ends them all together;
// "spread" shares the clip among them, each showing 0.8 s; "brace" and "plain" are one cue
// of a MiB, of '{' or of words.
struct Cues {
    QList<double> starts, ends;
    QStringList texts;
};

Cues Make(const QString& shape, int count) {
    Cues c;
    for (int i = 0; i < count; ++i) {
        double start = 0.5, end = kClipSeconds - 0.5;
        QString text = QString("Cue %1 says a line of some length").arg(i);
        if (shape == "overlap") {
            start += i * 0.003;
            text += "\nand a second line below it";
        } else if (shape == "spread") {
            start += i * (kClipSeconds - 1.5) / count;
            end = start + 0.8;
        } else if (shape == "brace") {
            text = QString(kMiB, '{');
        } else {
            text = QString("lorem ipsum ").repeated(kMiB / 12);
        }
        c.starts << start;
        c.ends << end;
        c.texts << text;
    }
    return c;
}

// The case's own work before the clip plays keeps the interface thread turning, so that the
// hold measured is the player's.
bool WriteSubtitles(const QString& path, bool ass, const Cues& c) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray out;
    if (ass)
        out +=
            "[Script Info]\nScriptType: v4.00+\nPlayResX: 384\nPlayResY: 288\n\n[V4+ Styles]\n"
            "Format: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, OutlineColour, "
            "BackColour, Bold, Italic, Underline, StrikeOut, ScaleX, ScaleY, Spacing, Angle, "
            "BorderStyle, Outline, Shadow, Alignment, MarginL, MarginR, MarginV, Encoding\n"
            "Style: Default,Arial,16,&Hffffff,&Hffffff,&H0,&H0,0,0,0,0,100,100,0,0,1,1,0,2,10,10,"
            "10,0\n\n[Events]\nFormat: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, "
            "Effect, Text\n";
    for (int i = 0; i < c.texts.size(); ++i) {
        if (i % 2000 == 0)
            QCoreApplication::processEvents();
        if (ass)
            out +=
                QString("Dialogue: 0,%1,%2,Default,,0,0,0,,%3\n")
                    .arg(AssTime(c.starts[i]), AssTime(c.ends[i]), QString(c.texts[i]).replace('\n', "\\N"))
                    .toUtf8();
        else
            out += QString("%1\n%2 --> %3\n%4\n\n")
                       .arg(i + 1)
                       .arg(SrtTime(c.starts[i]), SrtTime(c.ends[i]), c.texts[i])
                       .toUtf8();
    }
    return file.write(out) == out.size();
}

bool RunFfmpeg(const QStringList& args) {
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start("ffmpeg", QStringList{"-nostdin", "-hide_banner", "-loglevel", "error", "-y"} + args);
    if (!QTest::qWaitFor([&p] { return p.state() == QProcess::NotRunning; }, 300000))
        return false;
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

bool Fail(const QString& why) {
    qWarning().noquote() << why;
    return false;
}

// Makes a clip with the hostile track ("srt", "ass" or "mp4" timed text), plays it through the
// decoder into the captions of a shown player area and a shown transcript, wired as the window
// does, and checks that what was kept came through. arg: format,shape,count.
bool PlayTrack(const QString& arg) {
    const QStringList a = arg.split(',');
    const QString format = a.value(0), shape = a.value(1);
    const int count = a.value(2).toInt();
    QTemporaryDir dir;
    const Cues cues = Make(shape, count);
    const QString subs = dir.filePath(format == "ass" ? "cues.ass" : "cues.srt");
    if (!WriteSubtitles(subs, format == "ass", cues))
        return Fail("the subtitles cannot be written");
    const bool mp4 = format == "mp4";
    const QString media = dir.filePath(mp4 ? "clip.mp4" : "clip.mkv");
    QStringList args{"-f",       "lavfi",
                     "-i",       QString("testsrc2=size=160x90:rate=10:duration=%1").arg(kClipSeconds),
                     "-i",       subs,
                     "-map",     "0:v",
                     "-map",     "1:s",
                     "-c:v",     "libx264",
                     "-preset",  "ultrafast",
                     "-pix_fmt", "yuv420p",
                     "-g",       "10",
                     "-c:s"};
    // Copied into Matroska as read: the encoders take no event over a MiB.
    args << (mp4 ? "mov_text" : "copy");
    args << (mp4 ? QStringList{"-movflags", "+faststart", "-f", "mp4"} : QStringList{"-f", "matroska"});
    if (!RunFfmpeg(args << media))
        return Fail("ffmpeg cannot make the clip");
    const QDir course(dir.filePath("course"));
    QDir().mkpath(course.path());
    const QString id = "0000000000000000000000c1";
    const qint64 size = Wrap(media, course.filePath(id + ".dulk"));
    auto item = Item(id, size, 1, false, course);

    if (!Store::Open())
        return Fail("no store");
    Settings settings;
    settings.cshow = true;
    WMain main;
    main.resize(640, 360);
    main.show();
    main.Started(640, 360);
    Captions* captions = main.CaptionsModel();
    STranscript pane;
    pane.resize(350, 600);
    pane.SetCaptions(captions);
    pane.show();
    // Cues read as the file plays add rows: the list is read again only for a new track or
    // the whole one, a handful of times however many cues come.
    QSignalSpy resets(pane.List()->model(), &QAbstractItemModel::modelReset);
    // Whether the caption over the picture ever showed, and the longest text it showed.
    bool shown = false;
    int longest = 0;
    QObject::connect(captions, &Captions::CurrentChanged, &pane, [&] {
        if (main.Caption()->isVisible()) {
            shown = true;
            longest = std::max(longest, main.Caption()->text().size());
        }
    });

    auto d = MakeDecoder(course);

    bool ended = false;
    {
        QObject guard;  // before the decoder goes: a late report finds no receiver
        QObject::connect(
            d.get(), &Decoder::Tracks, &guard,
            [captions](const QList<CaptionTrack>& tracks) { captions->SetTracks(tracks); },
            Qt::QueuedConnection);
        QObject::connect(
            d.get(), &Decoder::Cues, &guard,
            [captions](int track, const QList<Cue>& read, bool whole) {
                captions->AddCues(track, read, whole);
            },
            Qt::QueuedConnection);
        QObject::connect(
            d.get(), &Decoder::Playing, &guard,
            [&ended, captions](int second) {
                if (second == -2)
                    ended = true;
                else if (second >= 0)
                    captions->SetTime(second);
            },
            Qt::QueuedConnection);
        d->Play(item->Item(), RunFor(item->Item()));
        const int kept = std::min(count, Cue::kMaxPerTrack);
        const bool cut = count > Cue::kMaxPerTrack;
        // A hang, not a speed: a clip of seconds must end within many times its length.
        const int wait = int(Hostile::HoldLimitMs()) * 10;
        // Whatever the wait ends with, the checks below say what is missing.
        (void)QTest::qWaitFor(
            [&] {
                return ended && captions->Cues().size() == kept && pane.List()->model()->rowCount() == kept &&
                       captions->Truncated() == cut;
            },
            wait);
        d->Stop(true);
        if (!ended)
            return Fail("the clip did not play to its end");
        if (captions->Cues().size() != kept || pane.List()->model()->rowCount() != kept)
            return Fail(QString("%1 cues and %2 rows, not %3")
                            .arg(captions->Cues().size())
                            .arg(pane.List()->model()->rowCount())
                            .arg(kept));
        if (captions->Truncated() != cut || pane.Note()->isVisible() != cut)
            return Fail("the cut is not told");
        if (!shown || longest > Cue::kMaxText)
            return Fail(QString("the caption showed %1 (%2 characters)").arg(shown).arg(longest));
        if (resets.size() > 5)
            return Fail(QString("the transcript was read again %1 times").arg(resets.size()));
        if (count == 1 && !captions->Cues().first().text.endsWith(QChar(0x2026)))
            return Fail("the long cue is not marked as cut");
    }
    d.reset();
    Store::Close();
    return true;
}

const bool registered = Hostile::Register("track", PlayTrack);
}  // namespace

// Subtitle tracks made to hurt, played through the real decoder into a shown caption and a
// shown transcript: the interface thread keeps turning and memory stays bounded.
class TestHostileCues : public QObject {
    Q_OBJECT

private slots:
    void hostileTracks_data() {
        QTest::addColumn<QString>("arg");
        QTest::newRow("1,000 overlapping cues, SubRip") << "srt,overlap,1000";
        QTest::newRow("10,000 cues, SubRip") << "srt,spread,10000";
        QTest::newRow("10,000 cues, SSA") << "ass,spread,10000";
        QTest::newRow("20,000 cues, MP4 timed text") << "mp4,spread,20000";
        QTest::newRow("100,000 cues, SubRip") << "srt,spread,100000";
        QTest::newRow("100,000 cues, SSA") << "ass,spread,100000";
        QTest::newRow("a cue of a MiB of '{', SSA") << "ass,brace,1";
        QTest::newRow("a plain cue of a MiB, SubRip") << "srt,plain,1";
    }
    void hostileTracks() {
        QFETCH(QString, arg);
        const Hostile::Outcome o = Hostile::Run("track", arg, int(Hostile::HoldLimitMs()) * 40);
        qInfo().noquote()
            << QString("%1: held %2 ms, peak %3 MiB").arg(arg).arg(o.longestHoldMs).arg(o.peakMiB);
        QVERIFY2(o.finished, qPrintable(o.output));
        QVERIFY2(o.exitCode == 0, qPrintable(o.output));
        QVERIFY2(o.longestHoldMs < Hostile::HoldLimitMs(), qPrintable(o.output));
        if (!Hostile::Sanitized())
            QVERIFY2(o.peakMiB < kPeakMiB, qPrintable(o.output));
    }
};

QX_TEST_MAIN(TestHostileCues)
#include "tst_hostilecues.moc"
