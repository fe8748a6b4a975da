/*
 * Qt Test cases for the shared widgets: the icon button, the loading ring and the overlay and
 * button built on it, and a search pane that waits for typing to pause before it searches. Other
 * cases check that keys, addresses and error numbers keep their order inside right-to-left Farsi
 * text. The store and the settings are opened once before all cases and torn down in reverse order
 * afterwards. The Runs helper finds which glyph runs of a laid-out line hold brackets. SearchPane
 * records each search it receives, so the tests can count searches and compare their text.
 */
#include <QGlyphRun>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTextLayout>
#include <QTranslator>

#include "common/RecordingPlatform.h"
#include "common/TestMain.h"
#include "common/VisualText.h"
#include "core/Settings.h"
#include "core/Store.h"
#include "engine/Downloader.h"
#include "overlays/MLoad.h"
#include "widgets/BButton.h"
#include "widgets/BLoad.h"
#include "widgets/KeyMap.h"
#include "widgets/Shell.h"
#include "widgets/WLoad.h"
#include "widgets/WSPane.h"

namespace {
// The direction of each run of glyphs holding a bracket in a right-to-left line, "L" or "R".
QString Runs(const QString& text) {
    QTextLayout layout(text, QFont());
    QTextOption option;
    option.setTextDirection(Qt::RightToLeft);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    // A huge width keeps the text on a single line, so the glyph runs split only where the text
    // direction changes and never at a wrap.
    line.setLineWidth(1e6);
    layout.endLayout();
    QString runs;
    for (const QGlyphRun& run : line.glyphRuns()) {
        // These are the glyph indexes of "[" and "]" in this run's own font; a run counts when any
        // of its glyphs matches one of them.
        const QVector<quint32> brackets = run.rawFont().glyphIndexesForString("[]");
        bool any = false;
        for (quint32 glyph : run.glyphIndexes()) any = any || brackets.contains(glyph);
        // Runs with no bracket add nothing, so a result of "L" means every bracket sits in one
        // left-to-right run.
        if (any)
            runs += run.isRightToLeft() ? "R" : "L";
    }
    return runs;
}

class SearchPane : public WSPane {
public:
    // Holds each text passed to search, in order. Closing the pane adds an empty string, as the
    // search tests show.
    QStringList calls;
    void search(const QString& text) override { calls << text; }
};
}  // namespace

class TestCommonWidgets : public QObject {
    Q_OBJECT
    std::unique_ptr<Settings> settings_;

private slots:
    void initTestCase() {
        QVERIFY(Store::Open());
        settings_ = std::make_unique<Settings>();
    }
    void cleanupTestCase() {
        // The settings are destroyed before the store closes, which reverses the order of
        // initTestCase.
        settings_.reset();
        Store::Close();
    }

    void bbutton() {
        // With icon size 18 and side 30, the button is 30 by 30 with an 18 by 18 icon and no style
        // sheet.
        BButton plain("search", "Search", 18, 30);
        QCOMPARE(plain.size(), QSize(30, 30));
        QCOMPARE(plain.iconSize(), QSize(18, 18));
        // Tab reaches it, a click leaves the focus where it was; a screen reader names it.
        QCOMPARE(plain.focusPolicy(), Qt::TabFocus);
        QCOMPARE(plain.accessibleName(), QString("Search"));
        QSignalSpy clicked(&plain, &QPushButton::clicked);
        // Return, Enter and Space each emit clicked once, so three presses give a count of 3.
        for (int key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) QTest::keyClick(&plain, Qt::Key(key));
        QCOMPARE(clicked.count(), 3);
        QVERIFY(plain.isFlat());
        QCOMPARE(plain.toolTip(), QString("Search"));
        QVERIFY(plain.styleSheet().isEmpty());
        QVERIFY(!plain.icon().isNull());
        // With the extra arguments the size becomes 14 by 20, and a bottom padding of 3 is added
        // to the style sheet.
        BButton padded("close", "Delete", 10, 14, 20, 3);
        QCOMPARE(padded.size(), QSize(14, 20));
        QCOMPARE(padded.styleSheet(), QString("QPushButton {padding-bottom: 3}"));
    }

    // Keys, numbers and addresses inside a right-to-left line keep their own order: the key
    // sheet's rate keys and the loading overlay's server address, in Farsi.
    void isolatedInRightToLeft_data() {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("reads");
        // A bracket pair laid out right to left is mirrored and looks the same, but reads
        // reversed: "]" first, for the slower key. It must be one left-to-right run.
        QTest::newRow("rate keys") << "rate"
                                   << "[  ] L";
        QTest::newRow("help keys") << "help"
                                   << "F1 ,?";
        QTest::newRow("loading address") << "address"
                                         << "http://dl3.localhost:8802/ab/c.d/";
        QTest::newRow("loading error number") << "number"
                                              << "-28";
    }
    void isolatedInRightToLeft() {
        QFETCH(QString, what);
        QFETCH(QString, reads);
        QTranslator farsi;
        // The Farsi catalogue must load; otherwise the text stays left to right and the check
        // would prove nothing.
        QVERIFY(Shell::LoadCatalogue(farsi, "Farsi"));
        QCoreApplication::installTranslator(&farsi);
        QString shown;
        if (what == "rate" || what == "help") {
            for (const KeyMap::Line& line : KeyMap::KeyLines())
                if (line.keys.contains(what == "rate" ? "[" : "?"))
                    shown = VisualText(line.keys, Qt::RightToLeft).trimmed() +
                            (what == "rate" ? " " + Runs(line.keys) : "");
        } else {
            QWidget area;
            area.setLayoutDirection(Qt::RightToLeft);
            auto* overlay = new MLoad(&area);
            area.show();
            // The error text combines the number -28 with the address; both rows check that their
            // part shows intact in the message's visual text.
            overlay->SetProgress(0.2, Downloader::ErrorText(-28, "http://dl3.localhost:8802/ab/c.d/"));
            QCOMPARE(overlay->Message()->layoutDirection(), Qt::RightToLeft);
            shown = VisualText(overlay->Message());
        }
        // The translator is removed before the final check, so a failing row does not leave Farsi
        // installed for later cases.
        QCoreApplication::removeTranslator(&farsi);
        QVERIFY2(shown.contains(reads), qPrintable(shown));
    }

    void wloadValue() {
        WLoad ring(nullptr, 80, 9, 14, QColor("#ddaa00"));
        // The test expects 91 by 91 from these arguments. The ring starts hidden until a value is
        // set.
        QCOMPARE(ring.size(), QSize(91, 91));
        QVERIFY(ring.isHidden());
        // A value of 0 shows the ring turning with no percentage text. A value of 1 hides it and
        // stops it.
        ring.SetValue(0);
        QVERIFY(ring.isVisible());
        QVERIFY(ring.Running());
        QCOMPARE(ring.Text(), QString());
        ring.SetValue(0.375);
        // 0.375 is 37.5 percent, which rounds away from zero to 38.
        QCOMPARE(ring.Text(), QString("38%"));  // half away from zero
        ring.SetValue(1);
        QVERIFY(ring.isHidden());
        QVERIFY(!ring.Running());
        // Painting a turning ring with a percentage must not trip anything.
        ring.SetValue(0.5);
        QImage image(ring.size(), QImage::Format_ARGB32);
        image.fill(Qt::black);
        ring.render(&image);
        // Either the centre or a point near the left edge must differ from the black fill, which
        // proves the ring painted something.
        QVERIFY(image.pixelColor(45, 45) != QColor(Qt::black) ||
                image.pixelColor(4, 45) != QColor(Qt::black));
    }

    void mloadProgress_data() {
        QTest::addColumn<double>("fraction");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QString>("text");
        QTest::newRow("37%") << 0.37 << "" << true << "37%";
        // Fraction 0 gives a turning ring with empty text, and 1.0 hides the overlay, so that row
        // returns early.
        QTest::newRow("turning") << 0.0 << "" << true << "";
        QTest::newRow("with message") << 0.5 << "Slow network" << true << "50%";
        QTest::newRow("done") << 1.0 << "" << false << "";
    }
    void mloadProgress() {
        QFETCH(double, fraction);
        QFETCH(QString, message);
        QFETCH(bool, shown);
        QFETCH(QString, text);
        QWidget area;
        auto* overlay = new MLoad(&area);
        area.show();
        QVERIFY(overlay->isHidden());
        overlay->SetProgress(fraction, message);
        QCOMPARE(overlay->isVisible(), shown);
        if (!shown)
            return;
        QVERIFY(overlay->Ring()->Running());
        QCOMPARE(overlay->Ring()->Text(), text);
        // The message label and the help button appear only when a message is given.
        QCOMPARE(overlay->Message()->isVisible(), !message.isEmpty());
        QCOMPARE(overlay->HelpButton()->isVisible(), !message.isEmpty());
        QCOMPARE(overlay->Message()->text(), message);
        overlay->Close();
        QVERIFY(!overlay->isVisible());
        QVERIFY(!overlay->Ring()->Running());
    }

    void mloadHelpOpensNetworkHelp() {
        auto* platform = new RecordingPlatform;
        Platform::Install(platform);
        // The help base has no scheme; clicking help must open it with https and "/player/" added.
        Shell::SetHelpBase("www.example.org/en");
        MLoad overlay;
        overlay.SetProgress(0.1, "Waiting");
        overlay.HelpButton()->click();
        QCOMPARE(platform->urls, QStringList{"https://www.example.org/en/player/"});
        // The recorder is uninstalled so that later cases do not send links to it.
        Platform::Install(nullptr);
    }

    void bloadIgnoresClicksWhileLoading() {
        BLoad button("Start");
        QSignalSpy clicked(&button, &BLoad::Clicked);
        button.show();
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(clicked.count(), 1);
        // While loading is set and the ring turns, both left and right clicks are ignored. After
        // loading is cleared, a right click emits Clicked too.
        button.loading = true;
        button.Ring()->SetValue(0);
        QTest::mouseClick(&button, Qt::LeftButton);
        QTest::mouseClick(&button, Qt::RightButton);
        QCOMPARE(clicked.count(), 1);
        QVERIFY(button.Ring()->Running());
        button.loading = false;
        button.Ring()->SetValue(1);
        QVERIFY(!button.Ring()->Running());
        QTest::mouseClick(&button, Qt::RightButton);
        QCOMPARE(clicked.count(), 2);
    }

    void searchIsDebouncedAndTakesTheTextAsTyped() {
        SearchPane pane;
        pane.Title()->setText("Courses");
        pane.resize(340, 500);
        pane.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pane));
        QVERIFY(pane.SearchBar()->isHidden());

        pane.SearchButton()->click();
        QVERIFY(pane.SearchBar()->isVisible());
        QVERIFY(!pane.Title()->isVisible());

        QElapsedTimer clock;
        clock.start();
        // Keys are typed 40 ms apart. Until the debounce ends, the ring replaces the scroll area
        // and no search has run yet.
        QTest::keyClicks(pane.Field(), "Abc", Qt::NoModifier, 40);
        QVERIFY(pane.SearchRing()->isVisible());
        QVERIFY(!pane.Scroll()->isVisible());
        QVERIFY(pane.calls.isEmpty());
        // A single call holding the full "Abc" shows the keystrokes were merged into one search.
        QTRY_COMPARE_WITH_TIMEOUT(pane.calls.size(), 1, 5000);
        QCOMPARE(pane.calls.first(), QString("Abc"));
        // The clock started before typing, so at least one debounce period must have passed before
        // the search ran.
        QVERIFY(clock.elapsed() >= WSPane::kDebounceMs);
        QVERIFY(pane.SearchRing()->isHidden());
        QVERIFY(pane.Scroll()->isVisible());
        // A further 300 ms wait shows that no second search fires for the same text.
        QTest::qWait(300);
        QCOMPARE(pane.calls.size(), 1);

        // Closing shows everything again and restores the title.
        pane.CloseButton()->click();
        // Closing sends one more search with empty text after "Abc".
        QCOMPARE(pane.calls, (QStringList{"Abc", ""}));
        QVERIFY(pane.Field()->text().isEmpty());
        QVERIFY(pane.Title()->isVisible());
        QVERIFY(pane.SearchBar()->isHidden());
    }

    void closingDuringDebounceCancelsSearch() {
        SearchPane pane;
        pane.show();
        pane.SearchButton()->click();
        QTest::keyClicks(pane.Field(), "X");
        pane.CloseButton()->click();
        // Waiting the debounce period plus 300 ms shows the pending "X" never fires; only the
        // empty search from closing is recorded.
        QTest::qWait(WSPane::kDebounceMs + 300);
        QCOMPARE(pane.calls, QStringList{""});
        QVERIFY(pane.Scroll()->isVisible());
    }
};

QX_TEST_MAIN(TestCommonWidgets)
#include "tst_commonwidgets.moc"
