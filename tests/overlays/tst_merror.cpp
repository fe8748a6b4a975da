/*
 * Tests the error overlay MError. Each codes row passes a code, a detail number and an optional
 * system text to Show. It then checks the plain-text message with its direction isolates stripped,
 * the visible buttons, the foot bar, the yellow look and the help anchor. Clicking help must open
 * the help base joined with that anchor through the recording platform, and Show with code 0 hides
 * the overlay. Other cases check that Redownload follows file failures only, that codes keep their
 * digit order in right-to-left windows, and that a later Show replaces the earlier buttons.
 */
#include <QLabel>
#include <QPushButton>
#include <QTranslator>

#include "common/RecordingPlatform.h"
#include "common/TestMain.h"
#include "common/VisualText.h"
#include "core/Settings.h"
#include "core/Store.h"
#include "overlays/MError.h"
#include "widgets/Shell.h"

// The English catalogue is installed once for the whole class, so every expected message and
// button label below is the English wording unless a test installs another catalogue.
class TestMError : public QObject {
    Q_OBJECT
    QTranslator english_;

    // Collects the buttons in a fixed order: Redownload, Retry, Go to Exam, then the help button.
    // Each row's expected list must follow that order, and isVisibleTo judges against the overlay
    // rather than the screen.
    static QStringList Visible(MError& e) {
        QStringList names;
        if (e.RedownloadButton()->isVisibleTo(&e))
            names << "Redownload";
        if (e.RetryButton()->isVisibleTo(&e))
            names << "Retry";
        if (e.ExamButton()->isVisibleTo(&e))
            names << "Go to Exam";
        // The help button's label changes with the code ("Error Help", "Network Error Help",
        // "Download New Version"), so its own text is listed rather than a fixed name.
        if (e.HelpButton()->isVisibleTo(&e))
            names << e.HelpButton()->text();
        return names;
    }

    // The message without the isolates that keep its numbers in order.
    static QString Bare(QString text) {
        // U+2066 to U+2069 are the Unicode isolate controls (LRI, RLI, FSI, PDI); removing them
        // lets rows compare against plain English.
        for (ushort c : {0x2066, 0x2067, 0x2068, 0x2069}) text.remove(QChar(c));
        return text;
    }

private slots:
    void initTestCase() {
        QVERIFY(Shell::LoadCatalogue(english_, "English"));
        QCoreApplication::installTranslator(&english_);
        Shell::SetHelpBase("www.example.org/en");
    }

    void codes_data() {
        // Plain numbers, not the names: these rows pin the codes the user reads.
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("detail");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("buttons");
        QTest::addColumn<QString>("anchor");
        QTest::newRow("new version") << 1 << 0 << ""
                                     << "A new version of the app is available."
                                     << QStringList{"Download New Version"} << "../#p1";
        // For network errors the detail shows in the message and in the anchor: code 3 with detail
        // 99 reads "Network error 99" and links to errors#net99.
        QTest::newRow("network") << 3 << 99 << ""
                                 << "Network error 99 occurred while connecting to the server."
                                 << QStringList{"Network Error Help"} << "errors#net99";
        QTest::newRow("audio") << 4 << 7 << ""
                               << "Error 7 in playing audio." << QStringList{"Error Help"}
                               << "settings#aud-err";
        QTest::newRow("exam") << 5 << 0 << ""
                              << "You have not passed the prerequisite test for this part."
                              << QStringList{"Go to Exam"} << "";
        QTest::newRow("open") << 11 << 2 << ""
                              << "Error 2 occurred while opening the file."
                              << QStringList{"Retry", "Error Help"} << "errors#fopen";
        // Code 14 reads the detail as megabytes and the text as the drive: 350 and "D:" give "at
        // least 350 MB of space on drive D:".
        QTest::newRow("space") << 14 << 350 << "D:"
                               << "Free up at least 350 MB of space on drive D:."
                               << QStringList{"Retry", "Error Help"} << "errors#fspace";
        // A volume name is the system's text: shown as it is, placeholders and markup alike.
        QTest::newRow("space, odd volume name")
            << 14 << 20 << "USB %2 <b>key</b>"
            << "Free up at least 20 MB of space on drive USB %2 <b>key</b>."
            << QStringList{"Retry", "Error Help"} << "errors#fspace";
        QTest::newRow("parse") << 15 << 0 << ""
                               << "An error accured while processing the file, if it happens again, delete "
                                  "the file and download it again."
                               << QStringList{"Redownload", "Retry", "Error Help"} << "errors#fparse";
        QTest::newRow("unsupported")
            << 550 << 0 << ""
            << "This version of the app is no longer supported, please download and install the new version."
            << QStringList{"Download New Version"} << "../#p1";
        QTest::newRow("unknown file")
            << 580 << 0 << ""
            << "This file is not uploaded or removed from the server by the publisher." << QStringList{}
            << "";
        QTest::newRow("newer format") << 581 << 0 << ""
                                      << "This file requires a newer version of the app to be played."
                                      << QStringList{"Download New Version"} << "../#p1";
        // Codes from 600 up show code and detail joined by a hyphen, so 640 with -2 reads "640-2".
        QTest::newRow("play") << 640 << -2 << ""
                              << "Error 640-2 occurred while playing the file."
                              << QStringList{"Redownload", "Retry"} << "";
        // An unknown code without text falls back to "Unknown error code-detail"; with a text, the
        // text itself becomes the whole message.
        QTest::newRow("unknown, no text") << 9 << 0 << ""
                                          << "Unknown error 9-0 occurred." << QStringList{} << "";
        QTest::newRow("unknown, text") << 590 << 0 << "Server busy"
                                       << "Server busy" << QStringList{} << "";
        // An HTTP status such as 404 gets no wording of its own and reads as an unknown error.
        QTest::newRow("http status") << 404 << 0 << ""
                                     << "Unknown error 404-0 occurred." << QStringList{} << "";
    }
    void codes() {
        QFETCH(int, code);
        QFETCH(int, detail);
        QFETCH(QString, text);
        QFETCH(QString, message);
        QFETCH(QStringList, buttons);
        QFETCH(QString, anchor);
        // Each row installs a fresh recording platform so the help click's URL can be checked, and
        // clears it with nullptr at the end.
        auto* platform = new RecordingPlatform;
        Platform::Install(platform);
        QWidget area;
        // The overlay is a child of area, so it goes with area at the end of the row; area is
        // shown so isVisible can become true after Show.
        auto* e = new MError(&area);
        area.resize(640, 360);
        area.show();
        e->Show(code, detail, text);
        QVERIFY(e->isVisible());
        QCOMPARE(Bare(e->Message()->text()), message);
        // Plain text keeps a volume name like "USB %2 <b>key</b>" from being read as markup.
        QCOMPARE(e->Message()->textFormat(), Qt::PlainText);
        QCOMPARE(Visible(*e), buttons);
        QCOMPARE(e->FootBar()->isVisibleTo(e), !buttons.isEmpty());
        // Only code 1, the new version notice, uses the yellow look.
        QCOMPARE(e->Yellow(), code == 1);
        if (!anchor.isEmpty()) {
            QCOMPARE(e->Anchor(), anchor);
            e->HelpButton()->click();
            // The list must hold exactly one URL, so a click may open the help page only once.
            QCOMPARE(platform->urls, QStringList{"https://www.example.org/en/player/help/" + anchor});
        }
        e->Show(0, 0, QString());
        QVERIFY(!e->isVisible());
        Platform::Install(nullptr);
    }

    // "Redownload" deletes the lesson's file: it is offered for a failure of the file alone,
    // never for the sound (an unplugged headset once cost learners good files).
    void actionsFollowTheCause_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<QStringList>("buttons");
        QTest::addColumn<QString>("anchor");  // of the help button; empty: none
        const QStringList sound{"Retry", "Error Help"};
        const QStringList file{"Redownload", "Retry"};
        const QStringList other{"Retry"};
        QTest::newRow("sound output") << 4 << QStringList{"Error Help"} << "settings#aud-err";
        QTest::newRow("sound graph: its first step") << 644 << sound << "settings#aud-err";
        QTest::newRow("sound graph: the device's format") << 652 << sound << "settings#aud-err";
        QTest::newRow("sound graph: configuring it") << 659 << sound << "settings#aud-err";
        QTest::newRow("sound graph: its gap filler") << 661 << sound << "settings#aud-err";
        QTest::newRow("sound tempo command") << 704 << sound << "settings#aud-err";
        QTest::newRow("sound volume command") << 705 << sound << "settings#aud-err";
        QTest::newRow("file cannot be processed")
            << 15 << QStringList{"Redownload", "Retry", "Error Help"} << "errors#fparse";
        QTest::newRow("opening the input") << 602 << file << "";
        QTest::newRow("reading the streams") << 603 << file << "";
        QTest::newRow("no video decoder") << 610 << file << "";
        QTest::newRow("opening the video decoder") << 613 << file << "";
        QTest::newRow("no audio decoder") << 640 << file << "";
        QTest::newRow("opening the audio decoder") << 643 << file << "";
        QTest::newRow("reading packets") << 706 << file << "";
        QTest::newRow("out of memory") << 600 << other << "";
        QTest::newRow("video graph") << 620 << other << "";
        QTest::newRow("picture size command") << 702 << other << "";
        QTest::newRow("handing on a picture") << 713 << other << "";
        QTest::newRow("file cannot be read") << 12 << QStringList{"Retry", "Error Help"} << "errors#fread";
    }
    void actionsFollowTheCause() {
        QFETCH(int, code);
        QFETCH(QStringList, buttons);
        QFETCH(QString, anchor);
        QWidget area;
        auto* e = new MError(&area);
        area.show();
        // Every row passes detail -22, so codes from 600 up must show "code-22" in the message.
        e->Show(code, -22, QString());
        QCOMPARE(Visible(*e), buttons);
        if (!anchor.isEmpty())
            QCOMPARE(e->Anchor(), anchor);
        // The code and FFmpeg's number stay in the message whichever way it is worded.
        if (code >= 600)
            QVERIFY2(Bare(e->Message()->text()).contains(QString("%1-22").arg(code)),
                     qPrintable(e->Message()->text()));
    }

    // A code keeps its order inside a right-to-left sentence, and an English message stays left
    // to right in a right-to-left window.
    void codesKeepTheirOrder_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("detail");
        QTest::addColumn<QString>("shown");
        QTest::newRow("Farsi play error") << "Farsi" << 640 << -2 << "640-2";
        QTest::newRow("Arabic unknown error") << "Arabic" << 404 << 0 << "404-0";
        QTest::newRow("English in a right-to-left window")
            << "English" << 640 << -2 << "Error 640-2 occurred";
    }
    void codesKeepTheirOrder() {
        QFETCH(QString, language);
        QFETCH(int, code);
        QFETCH(int, detail);
        QFETCH(QString, shown);
        QTranslator catalogue;
        QVERIFY(Shell::LoadCatalogue(catalogue, language));
        QCoreApplication::installTranslator(&catalogue);
        QWidget area;
        // The direction is set on area before the overlay is made, so the overlay inherits right
        // to left.
        area.setLayoutDirection(Qt::RightToLeft);
        auto* e = new MError(&area);
        e->Show(code, detail, QString());
        // The catalogue is removed right after Show; the message was already translated and keeps
        // its text.
        QCoreApplication::removeTranslator(&catalogue);
        // VisualText gives the label's text in display order, so "640-2" must appear unreversed
        // there.
        const QString visual = VisualText(e->Message());
        QVERIFY2(visual.contains(shown), qPrintable(visual));
    }

    void laterCodeReplacesButtons() {
        QWidget area;
        auto* e = new MError(&area);
        area.show();
        // Code 3 with detail 1 sets the anchor to errors#net1 and shows only the network help
        // button.
        e->Show(3, 1, QString());
        QCOMPARE(Visible(*e), QStringList{"Network Error Help"});
        // Code 5 shows only Go to Exam, so none of the earlier buttons may stay visible.
        e->Show(5, 0, QString());
        QCOMPARE(Visible(*e), QStringList{"Go to Exam"});
        QCOMPARE(e->Anchor(), QString("errors#net1"));  // kept while the help button is hidden
    }
};

QX_TEST_MAIN(TestMError)
#include "tst_merror.moc"
