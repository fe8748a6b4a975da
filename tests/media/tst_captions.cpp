#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QSignalSpy>

#include "common/TestMain.h"
#include "common/VisualText.h"
#include "core/Settings.h"
#include "core/Store.h"
#include "engine/Captions.h"
#include "engine/Subtitles.h"
#include "library/STranscript.h"
#include "player/MCaption.h"
#include "player/WMain.h"

namespace {
const QList<CaptionTrack> kTracks{{2, "eng", {}}, {3, "fas", {}}};
// Back to back: the first ends at 2.0 where the second starts; then a gap; then an overlap.
const QList<Cue> kCues{{1.0, 2.0, "first"}, {2.0, 3.5, "second"}, {5.0, 8.0, "long"}, {6.0, 7.0, "inside"}};

Cue Make(double start, double end, const QString& text) {
    return Cue{start, end, text};
}
}  // namespace

// The captions of the playing item: which cue shows when, the text read from the decoder's
// events, the chosen track and its memory, the caption's direction, and the transcript.
class TestCaptions : public QObject {
    Q_OBJECT
    std::unique_ptr<Settings> settings_;

private slots:
    void initTestCase() {
        TestEnv::FreshDataFolder();
        QVERIFY(Store::Open());
        settings_ = std::make_unique<Settings>();
    }
    void init() {
        settings_->cshow = false;
        settings_->clang.clear();
    }
    void cleanupTestCase() {
        settings_.reset();
        Store::Close();
    }

    void cueAtATime_data() {
        QTest::addColumn<double>("t");
        QTest::addColumn<int>("cue");
        QTest::newRow("before the first") << 0.5 << -1;
        QTest::newRow("at a start") << 1.0 << 0;
        QTest::newRow("just before an end") << 1.999 << 0;
        QTest::newRow("an end meets the next start") << 2.0 << 1;
        QTest::newRow("at the last end") << 3.5 << -1;
        QTest::newRow("in a gap") << 4.0 << -1;
        QTest::newRow("the later of two overlapping") << 6.5 << 3;
        QTest::newRow("the outer one after the inner ends") << 7.0 << 2;
        QTest::newRow("after all") << 9.0 << -1;
    }
    void cueAtATime() {
        QFETCH(double, t);
        QFETCH(int, cue);
        QCOMPARE(Captions::At(kCues, t), cue);
    }

    // The model follows the time: one change report per cue boundary, none within a cue.
    void currentFollowsTheTime() {
        Captions captions;
        captions.SetTracks(kTracks);
        captions.AddCues(0, kCues, true);
        QSignalSpy changed(&captions, &Captions::CurrentChanged);
        for (double t : {0.5, 1.0, 1.5, 2.0, 2.5, 3.5}) captions.SetTime(t);
        QCOMPARE(changed.size(), 3);
        QCOMPARE(changed.at(0).at(0).toInt(), 0);
        QCOMPARE(changed.at(1).at(0).toInt(), 1);
        QCOMPARE(changed.at(2).at(0).toInt(), -1);
    }

    void textOfAnEvent_data() {
        QTest::addColumn<QByteArray>("event");
        QTest::addColumn<QString>("text");
        QTest::newRow("plain") << QByteArray("0,0,Default,,0,0,0,,Hello there") << "Hello there";
        QTest::newRow("commas in the text")
            << QByteArray("3,0,Default,,0,0,0,,One, two, three") << "One, two, three";
        QTest::newRow("styling dropped")
            << QByteArray("0,0,Default,,0,0,0,,{\\i1}soft{\\i0} and {\\b1}bold") << "soft and bold";
        QTest::newRow("two lines") << QByteArray("0,0,Default,,0,0,0,,first\\Nsecond") << "first\nsecond";
        QTest::newRow("a whole dialogue line")
            << QByteArray("Dialogue: 0,0:00:01.00,0:00:02.00,Default,,0,0,0,,Hi") << "Hi";
        QTest::newRow("Farsi") << QByteArray("0,0,Default,,0,0,0,,سلام دوستان")
                               << QString::fromUtf8("سلام دوستان");
        QTest::newRow("too few fields") << QByteArray("0,0,Default") << "";
    }
    void textOfAnEvent() {
        QFETCH(QByteArray, event);
        QFETCH(QString, text);
        QCOMPARE(Subtitles::FromAss(event.constData()), text);
    }

    // Cues read as the file plays join the list once each; the whole track replaces them, and
    // the playback's reading adds nothing after it.
    void cuesMerge() {
        Captions captions;
        captions.SetTracks(kTracks);
        captions.AddCues(0, {Make(4, 5, "b")}, false);
        captions.AddCues(0, {Make(1, 2, "a")}, false);
        captions.AddCues(0, {Make(4, 5, "b")}, false);  // read again after a seek back
        QCOMPARE(captions.Cues().size(), 2);
        QCOMPARE(captions.Cues().at(0).text, QString("a"));
        captions.AddCues(0, {Make(1, 2, "a"), Make(4, 5, "b"), Make(7, 8, "c")}, true);
        captions.AddCues(0, {Make(9, 10, "late")}, false);
        QCOMPARE(captions.Cues().size(), 3);
        captions.AddCues(1, {Make(1, 2, "ب")}, false);  // another track's cue leaves the list alone
        QCOMPARE(captions.Cues().size(), 3);
    }

    // Text past the cap is cut where it is read and again where it is kept, so a cue that
    // comes by any path shows and lists at most the cap, saying it was cut.
    void longTextIsCut_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("kept");
        const QString most(Cue::kMaxText, 'a');
        const QString pair = QString::fromUcs4(U"\U0001F600");  // two units
        QTest::newRow("at the cap") << most << most;
        QTest::newRow("one past") << most + "b" << most.left(Cue::kMaxText - 1) + QChar(0x2026);
        QTest::newRow("a letter of two units at the cut") << QString(Cue::kMaxText - 2, 'a') + pair + "tail"
                                                          << QString(Cue::kMaxText - 2, 'a') + QChar(0x2026);
    }
    void longTextIsCut() {
        QFETCH(QString, text);
        QFETCH(QString, kept);
        QCOMPARE(Subtitles::FromAss(("0,0,Default,,0,0,0,," + text).toUtf8().constData()), kept);
        Captions captions;
        captions.SetTracks(kTracks);
        captions.AddCues(0, {Make(1, 2, text)}, false);
        QCOMPARE(captions.Cues().first().text, kept);
    }

    // A track keeps its first cues up to the cap, whether it comes whole or as the file plays,
    // and the transcript says from where on the rest is left out.
    void longTrackIsCut_data() {
        QTest::addColumn<bool>("whole");
        QTest::newRow("read whole") << true;
        QTest::newRow("read as it plays") << false;
    }
    void longTrackIsCut() {
        QFETCH(bool, whole);
        QList<Cue> cues;
        for (int i = 0; i < Cue::kMaxPerTrack + 50; ++i)
            cues << Make(i * 0.5, i * 0.5 + 0.4, QString::number(i));
        Captions captions;
        captions.SetTracks(kTracks);
        STranscript pane;
        pane.SetCaptions(&captions);
        if (whole) {
            captions.AddCues(0, cues, true);
        } else {
            for (int i = 0; i < cues.size(); i += 256) captions.AddCues(0, cues.mid(i, 256), false);
        }
        QCOMPARE(captions.Cues().size(), Cue::kMaxPerTrack);
        QCOMPARE(captions.Cues().last().text, QString::number(Cue::kMaxPerTrack - 1));
        QVERIFY(captions.Truncated());
        QCOMPARE(pane.List()->model()->rowCount(), Cue::kMaxPerTrack);
        QVERIFY(!pane.Note()->isHidden());
        QVERIFY2(pane.Note()->text().contains(STranscript::Time((Cue::kMaxPerTrack - 1) * 0.5)),
                 qPrintable(pane.Note()->text()));
        captions.SetTracks(kTracks);
        QVERIFY(pane.Note()->isHidden());
    }

    // Cues read in order add rows to the transcript, which keeps the rows it has (and the one
    // marked); only a cue that goes before them has the list read again.
    void readCuesAddRows() {
        Captions captions;
        captions.SetTracks(kTracks);
        STranscript pane;
        pane.resize(350, 500);
        pane.SetCaptions(&captions);
        pane.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pane));
        QAbstractItemModel* model = pane.List()->model();
        QSignalSpy resets(model, &QAbstractItemModel::modelReset);
        QSignalSpy inserts(model, &QAbstractItemModel::rowsInserted);
        captions.AddCues(0, {Make(1, 2, "one"), Make(3, 4, "two")}, false);
        captions.SetTime(3.5);
        captions.AddCues(0, {Make(5, 6, "three")}, false);
        QCOMPARE(model->rowCount(), 3);
        QCOMPARE(resets.size(), 0);
        QCOMPARE(inserts.size(), 2);
        QCOMPARE(pane.Marked(), 1);
        QVERIFY(pane.Row(2).data().toString().contains("three"));
        captions.AddCues(0, {Make(0, 0.5, "zero")}, false);
        QCOMPARE(resets.size(), 1);
        QCOMPARE(model->rowCount(), 4);
        QVERIFY(pane.Row(0).data().toString().contains("zero"));
        QCOMPARE(pane.Marked(), 2);
    }

    // The menu lists "Off" and each track by its language; a choice shows that track and is
    // remembered, so the next item with that language starts with it.
    void trackMenuRemembersTheChoice() {
        WMain main;
        Captions* captions = main.CaptionsModel();
        captions->SetTracks(kTracks);
        QCOMPARE(captions->Chosen(), 0);
        QVERIFY(!captions->Shown());
        std::unique_ptr<QMenu> menu(main.CaptionMenu(nullptr));
        const QList<QAction*> actions = menu->actions();
        QCOMPARE(actions.size(), 3);
        QVERIFY(actions[0]->isChecked());
        QCOMPARE(actions[1]->text(), QString("English"));
        QCOMPARE(actions[2]->text(), QString::fromUtf8("فارسی"));
        actions[2]->trigger();
        QCOMPARE(captions->Chosen(), 1);
        QVERIFY(captions->Shown());

        Settings reread;  // what the next start reads from the store
        QCOMPARE(reread.clang, QString("fas"));
        QVERIFY(reread.cshow);
        Captions next;
        next.SetTracks({{0, "fas", {}}, {1, "eng", {}}});
        QCOMPARE(next.Chosen(), 0);
        QVERIFY(next.Shown());

        std::unique_ptr<QMenu> again(main.CaptionMenu(nullptr));
        QVERIFY(again->actions()[2]->isChecked());
        again->actions()[0]->trigger();
        QVERIFY(!captions->Shown());
        QVERIFY(!Settings().cshow);
    }

    void trackNames_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("name");
        QTest::newRow("title first") << "eng"
                                     << "Director's notes"
                                     << "Director's notes";
        QTest::newRow("three-letter tag") << "eng" << QString() << "English";
        QTest::newRow("two-letter tag") << "fa" << QString() << QString::fromUtf8("فارسی");
        QTest::newRow("unknown tag kept") << "xyz" << QString() << "xyz";
        QTest::newRow("undetermined") << "und" << QString() << "Track 2";
        QTest::newRow("none") << QString() << QString() << "Track 2";
    }
    void trackNames() {
        QFETCH(QString, language);
        QFETCH(QString, title);
        QFETCH(QString, name);
        QCOMPARE(Captions::Name({0, language, title}, 2), name);
    }

    // The caption over the picture reads in its own direction: a Farsi cue right to left and
    // at the right, an English one left to right, whatever the interface.
    void captionDirection_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("visual");
        QTest::addColumn<bool>("rightToLeft");
        // Each run of Farsi letters reads as one '*'; which end it lands at tells the direction.
        QTest::newRow("Farsi ending in a Latin word") << QString::fromUtf8("سلام CPU") << "CPU *" << true;
        QTest::newRow("English ending in a Farsi word")
            << QString::fromUtf8("book کتاب") << "book *" << false;
    }
    void captionDirection() {
        QFETCH(QString, text);
        QFETCH(QString, visual);
        QFETCH(bool, rightToLeft);
        WMain main;
        main.resize(640, 360);
        main.show();
        main.Started(640, 360);
        Captions* captions = main.CaptionsModel();
        captions->SetTracks(kTracks);
        captions->AddCues(0, {Make(1, 3, text)}, true);
        captions->SetShown(true);
        captions->SetTime(2);
        MCaption* caption = main.Caption();
        QVERIFY(caption->isVisible());
        QCOMPARE(caption->text(), text);
        QCOMPARE(VisualText(caption).replace(QRegularExpression("\\*+"), "*"), visual);
        QCOMPARE(caption->layoutDirection(), rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
        const Qt::Alignment placed =
            QStyle::visualAlignment(caption->layoutDirection(), caption->alignment());
        QCOMPARE(bool(placed & Qt::AlignRight), rightToLeft);
        // Centred over the picture, above the controls.
        QVERIFY(qAbs(caption->geometry().center().x() - main.width() / 2) <= 1);
        QVERIFY(caption->geometry().bottom() < main.height() - 60);

        captions->SetTime(3);  // its end
        QVERIFY(caption->isHidden());
    }

    // The transcript marks the cue playing, filters by its field, and refuses a click on a
    // cue beyond what is downloaded as the position bar does.
    void transcript() {
        Captions captions;
        captions.SetTracks(kTracks);
        captions.AddCues(0, {Make(1, 2, "apples"), Make(4, 6, "pears"), Make(30, 31, "Apple pie")}, true);
        STranscript pane;
        pane.resize(350, 500);
        pane.SetCaptions(&captions);
        pane.SetDownloaded(10);
        pane.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pane));
        QCOMPARE(pane.List()->model()->rowCount(), 3);
        QVERIFY(pane.Row(0).data().toString().contains("apples"));
        QVERIFY(pane.Row(0).data().toString().contains("0:01"));

        captions.SetTime(5);
        QCOMPARE(pane.Marked(), 1);
        QVERIFY(pane.Row(1).data(Qt::BackgroundRole) != pane.Row(0).data(Qt::BackgroundRole));

        QSignalSpy seeks(&pane, &STranscript::SeekRequested);
        const auto click = [&](int row) {
            const QRect at = pane.List()->visualRect(pane.List()->model()->index(row, 0));
            QVERIFY(at.isValid());
            QTest::mouseClick(pane.List()->viewport(), Qt::LeftButton, {}, at.center());
        };
        click(2);  // at 30 s, downloaded up to 10 s
        QCOMPARE(seeks.size(), 0);
        click(1);
        QCOMPARE(seeks.size(), 1);
        QCOMPARE(seeks.at(0).at(0).toInt(), 4);
        pane.SetDownloaded(30);
        click(2);
        QCOMPARE(seeks.size(), 2);
        QCOMPARE(seeks.at(1).at(0).toInt(), 30);

        QTest::keyClicks(pane.Field(), "APPLE");
        QVERIFY(pane.Row(0).isValid());
        QVERIFY(!pane.Row(1).isValid());
        QVERIFY(pane.Row(2).isValid());
        pane.Field()->clear();
        QVERIFY(pane.Row(1).isValid());
    }
};

QX_TEST_MAIN(TestCaptions)
#include "tst_captions.moc"
