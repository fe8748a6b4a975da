/*
 * Tests the course screen SCourse, which builds a tree of top rows, segments and items from a JSON
 * content array. Each test calls Build on its own screen and then checks one area: how rows are
 * laid out, segments folding by click and by key, arrow keys moving through the rows, search
 * filtering, unfolding and marking matches, the media menu chosen by which files exist, hostile
 * descriptions, names shown as plain text, malformed ids, and confirmation before a delete. Rows
 * read the settings, so init gives every test a fresh Store_ and cleanup drops it, while the
 * measure font and icons are prepared once for the whole run.
 */
#include <QAction>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QStyle>

#include "LibraryFixture.h"
#include "common/RecordingPlatform.h"
#include "common/VisualText.h"
#include "core/Bidi.h"
#include "library/RowLook.h"
#include "library/SCourse.h"
#include "library/WExam.h"
#include "library/WMedia.h"
#include "library/WSegHead.h"
#include "library/WSegment.h"

using namespace Lib;

namespace {
// Sends only a button release at (2,2), with no press before it; the tests rely on rows acting on
// the release alone, and a right-button release lets them check that other buttons change nothing.
void Click(QWidget* w, Qt::MouseButton button = Qt::LeftButton) {
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2), w->mapToGlobal(QPoint(2, 2)), button,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &release);
}

// Collects the action texts in menu order, so a whole menu can be compared to an expected list in
// one QCOMPARE.
QStringList Texts(const QList<QAction*>& actions) {
    QStringList texts;
    for (QAction* a : actions) texts << a->text();
    return texts;
}
}  // namespace

class TestSCourse : public QObject {
    Q_OBJECT
    int run_ = 0;
    // Replaced in init with a store made from run_ after counting it up, so no two tests get the
    // same number; settings a test changes (rtl, vlow) stay inside that test's store.
    std::unique_ptr<Store_> store_;
    // One temporary folder shared by every test and passed to Build as the course folder;
    // hostileDescriptions makes a data folder inside it.
    QTemporaryDir folder_;

    // seg A [vid1 (desc), txt2], seg B with desc [exm3 "Final"], and a long-named vid4 on top before them.
    QJsonArray Course() {
        // Items are numbered in order among items only, so vid4 shows as "1." and vid1 as "2.";
        // Rows() then holds vid4, Alpha and Beta, and Items() holds vid4, vid1, txt2 and exm3.
        // "time" is in milliseconds: 65000 shows as "1:05".
        return {Entry("vid", 4, {{"name", QString(60, 'w')}, {"time", 65000}}),
                QJsonObject{{"type", "seg"}, {"name", "Alpha part"}, {"stat", 1}},
                Entry("vid", 1, {{"desc", "<p>watch <a href='https://x'>this</a></p>"}, {"time", 7000}}),
                Entry("txt", 2, {{"desc", "<p> </p><br/>"}}),
                QJsonObject{{"type", "seg"}, {"name", "Beta"}, {"stat", 1}, {"desc", "about beta"}},
                Entry("exm", 3, {{"name", "Final"}})};
    }

private slots:
    // The application name is set before any store or settings object exists; the font and icons
    // are shared by all the rows built later.
    void initTestCase() {
        QCoreApplication::setApplicationName("Quorvex");
        RowLook::MakeMeasureFont();
        RowLook::FillIcons();
    }
    void init() {
        store_ = std::make_unique<Store_>(++run_);
        QVERIFY(store_->opened);
    }
    void cleanup() { store_.reset(); }

    // Below an hour the form is m:ss with no leading zero on the minutes; from an hour it is
    // h:mm:ss, e.g. 3723 s = 1 h 2 min 3 s gives "1:02:03".
    void timeText_data() {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("7 s") << 7 << "0:07";
        QTest::newRow("65 s") << 65 << "1:05";
        QTest::newRow("5 min 7 s") << 307 << "5:07";
        QTest::newRow("10 min") << 600 << "10:00";
        QTest::newRow("45 min") << 2700 << "45:00";
        QTest::newRow("1 h") << 3600 << "1:00:00";
        QTest::newRow("1:02:03") << 3723 << "1:02:03";
        QTest::newRow("11 h") << 39600 << "11:00:00";
    }
    void timeText() {
        QFETCH(int, seconds);
        QFETCH(QString, text);
        QCOMPARE(WContent::TimeText(seconds), text);
    }

    // Only vid1 carries a description with visible text, and only Beta among the segments has one,
    // which is what the checks below tell apart.
    void rowLayout() {
        SCourse screen;
        screen.Build(QDir(folder_.path()), {{"name", "My course"}}, Course(), {});
        QCOMPARE(screen.Title()->text(), QString("My course"));
        const QList<WContent*> items = screen.Items();
        QCOMPARE(items.size(), 4);

        WContent* longRow = items[0];
        // The description of an English text is expected to start with a left-to-right mark once
        // its HTML is reduced to plain text.
        const QString mark(QChar(0x200E));
        // The 60-letter name is cut to fit the row and ends in an ellipsis, while the tooltip
        // keeps all 60 letters.
        QVERIFY(longRow->NameLabel()->text().startsWith("1. www"));
        QVERIFY(longRow->NameLabel()->text().endsWith(QChar(0x2026)));
        QCOMPARE(longRow->NameLabel()->toolTip(), QString(60, 'w'));
        QCOMPARE(longRow->TimeLabel()->text(), QString("1:05"));

        WContent* vid = items[1];
        QCOMPARE(vid->NameLabel()->text(), QString("2. vid1"));
        QVERIFY(!vid->descLabel);  // made when first active
        // Activating and then deactivating builds the description label and hides it again, so the
        // checks below see a label that exists but is hidden.
        vid->SetActive(true);
        vid->SetActive(false);
        QVERIFY(vid->descLabel && vid->descLabel->isHidden());
        const QString plain = QTextDocumentFragment::fromHtml(vid->descLabel->text()).toPlainText();
        QVERIFY(plain.startsWith(mark) && plain.contains("watch this"));
        // The link stays in the description: its only reach is the web address it points to.
        QCOMPARE(Reaches(vid->descLabel), QStringList{"a https://x"});

        // No duration: the name (taking the free width) and the icon only. Markup without text: no
        // description.
        WContent* txt = items[2];
        txt->SetActive(true);
        txt->SetActive(false);
        QVERIFY(!txt->TimeLabel());
        QVERIFY(!txt->descLabel);
        // The layout that holds the name; a count of 2 means name and icon only, with the icon
        // second.
        auto* row = txt->NameLabel()->parentWidget()->layout();
        QCOMPARE(row->count(), 2);
        QCOMPARE(row->itemAt(1)->widget(), txt->IconLabel());
        QVERIFY(!txt->IconLabel()->pixmap(Qt::ReturnByValue).isNull());

        // Rows()[2] is Beta, whose "desc" gives it a description label; Alpha at Rows()[1] has
        // none, so its DescLabel is null.
        auto* beta = qobject_cast<WSegment*>(screen.Rows()[2]);
        QVERIFY(beta && beta->DescLabel());
        QVERIFY(!qobject_cast<WSegment*>(screen.Rows()[1])->DescLabel());
    }

    // A name reads in its own direction whatever the interface's: an English title with numbers
    // keeps its order in a right-to-left window, a Farsi one starts at the right end of its row
    // in a left-to-right window.
    void namesReadInTheirOwnDirection() {
        // Both the rtl setting and the screen's layout direction are set, so the English name is
        // checked inside a fully right-to-left interface.
        store_->settings->rtl = true;
        SCourse rtl;
        rtl.setLayoutDirection(Qt::RightToLeft);
        rtl.Build(QDir(folder_.path()), {}, {Entry("vid", 1, {{"name", "Welcome to part 2."}})}, {});
        // VisualText gives the characters in the order they are shown; the number, the period and
        // "2." keep the same order as the source text.
        QCOMPARE(VisualText(rtl.Items()[0]->NameLabel()), QString("1. Welcome to part 2."));

        store_->settings->rtl = false;
        SCourse ltr;
        // The window gets a real size and is shown, so geometry() and x() below hold laid-out
        // values.
        ltr.resize(350, 400);
        ltr.Build(
            QDir(folder_.path()), {},
            {Entry("vid", 1,
                   {{"name", QString::fromUtf8("\u062f\u0631\u0633 \u0627\u0648\u0644")}, {"time", 7000}})},
            {});
        ltr.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ltr));
        const QLabel* name = ltr.Items()[0]->NameLabel();
        QVERIFY(QStyle::visualAlignment(name->layoutDirection(), name->alignment()) & Qt::AlignRight);
        // The name label ends exactly where the time label begins, so the Farsi name takes all the
        // width before the duration.
        QCOMPARE(name->geometry().right() + 1, ltr.Items()[0]->TimeLabel()->x());
        // Read left to right as shown, the "1. " prefix comes out mirrored at the right end, so
        // the number sits at the start of the right-to-left name.
        QVERIFY2(VisualText(name).endsWith(" .1"), qPrintable(VisualText(name)));
    }

    void segmentsFoldAndTheActiveOneStaysOpen() {
        SCourse screen;
        screen.Build(QDir(folder_.path()), {}, Course(), {});
        auto* alpha = qobject_cast<WSegment*>(screen.Rows()[1]);
        // Segments start folded, with their items' container hidden and the arrow showing the "uw"
        // icon; unfolding switches it to "dw".
        QVERIFY(!alpha->expanded && alpha->Container()->isHidden());
        QCOMPARE(alpha->Head()->Arrow()->pixmap(Qt::ReturnByValue).toImage(), RowLook::Icon("uw").toImage());

        Click(alpha->Head());
        QVERIFY(alpha->expanded && !alpha->Container()->isHidden());
        QCOMPARE(alpha->Head()->Arrow()->pixmap(Qt::ReturnByValue).toImage(), RowLook::Icon("dw").toImage());
        // A right-button release leaves the segment as it was.
        Click(alpha->Head(), Qt::RightButton);
        QVERIFY(alpha->expanded);
        Click(alpha->Head());
        QVERIFY(!alpha->expanded);

        // Activating an item of a folded segment unfolds it and locks the heading.
        WContent* vid = screen.Items()[1];
        vid->SetActive(true);
        // The active item's segment unfolds on its own, notes that it holds the active item, and
        // stops being collapsible; its arrow is dimmed to 0.3.
        QVERIFY(alpha->expanded && alpha->holdsActive && !alpha->Head()->Collapsible());
        QCOMPARE(alpha->Head()->ArrowOpacity(), 0.3);
        QVERIFY(!vid->descLabel->isHidden());
        QVERIFY(vid->styleSheet().contains("WContent {background: #223333}"));
        // A click on a heading that holds the active item leaves it open.
        Click(alpha->Head());
        QVERIFY(alpha->expanded);

        vid->SetActive(false);
        QVERIFY(!alpha->holdsActive && alpha->Head()->Collapsible() && alpha->expanded);
        // The arrow opacity is compared within 1e-9 of 0.999 rather than exactly, since it is a
        // double.
        QVERIFY(qAbs(alpha->Head()->ArrowOpacity() - 0.999) < 1e-9);
        QVERIFY(vid->descLabel->isHidden());
        QVERIFY(vid->styleSheet().isEmpty());
        Click(alpha->Head());
        QVERIFY(!alpha->expanded);
    }

    // A heading folds by keys as by a click; the arrow towards the reading end unfolds, mirrored
    // in a right-to-left interface, and a heading held open by the playing item stays open.
    void headingKeys_data() {
        // rtl sets the screen's direction, open the starting fold, active whether vid1 (in Alpha)
        // is playing, and after the expected fold. Left and Right swap roles in right-to-left,
        // Enter and Space toggle, and an active item keeps the segment open.
        QTest::addColumn<bool>("rtl");
        QTest::addColumn<bool>("open");
        QTest::addColumn<bool>("active");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("after");
        QTest::newRow("Right unfolds") << false << false << false << int(Qt::Key_Right) << true;
        QTest::newRow("Left folds") << false << true << false << int(Qt::Key_Left) << false;
        QTest::newRow("Left leaves folded") << false << false << false << int(Qt::Key_Left) << false;
        QTest::newRow("right to left: Left unfolds") << true << false << false << int(Qt::Key_Left) << true;
        QTest::newRow("right to left: Right folds") << true << true << false << int(Qt::Key_Right) << false;
        QTest::newRow("Enter unfolds") << false << false << false << int(Qt::Key_Return) << true;
        QTest::newRow("Space folds") << false << true << false << int(Qt::Key_Space) << false;
        QTest::newRow("held open by the playing item") << false << true << true << int(Qt::Key_Left) << true;
    }
    void headingKeys() {
        QFETCH(bool, rtl);
        QFETCH(bool, open);
        QFETCH(bool, active);
        QFETCH(int, key);
        QFETCH(bool, after);
        SCourse screen;
        screen.setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
        screen.Build(QDir(folder_.path()), {}, Course(), {});
        auto* alpha = qobject_cast<WSegment*>(screen.Rows()[1]);
        // Sets the starting fold directly, so each case starts from a known state whatever the
        // default is.
        alpha->SetExpanded(open);
        if (active)
            screen.Items()[1]->SetActive(true);
        QTest::keyClick(alpha->Head(), Qt::Key(key));
        QCOMPARE(alpha->expanded, after);
    }

    // Up and Down walk the rows as they show, folded items left out; an item's arrow back goes
    // to its heading; Enter on an item opens it.
    void arrowsWalkTheTree() {
        // The window must be active for setFocus and key clicks to reach the rows; each press goes
        // to whichever widget has focus at that moment.
        SCourse screen;
        screen.Build(QDir(folder_.path()), {}, Course(), {});
        screen.resize(350, 600);
        screen.show();
        QVERIFY(QTest::qWaitForWindowActive(&screen));
        auto* alpha = qobject_cast<WSegment*>(screen.Rows()[1]);
        auto* beta = qobject_cast<WSegment*>(screen.Rows()[2]);
        const QList<WContent*> items = screen.Items();  // vid4, vid1, txt2, exm3
        items[0]->setFocus();
        QTRY_VERIFY(items[0]->hasFocus());
        const auto press = [](int key) { QTest::keyClick(QApplication::focusWidget(), Qt::Key(key)); };
        // Trace: vid4, then Alpha's heading, then Beta's heading (Alpha's items are folded away);
        // Up and Right unfold Alpha, Down reaches vid1, then txt2; Left goes back to Alpha; End
        // lands on Beta's heading because exm3 is folded; Home returns to vid4.
        press(Qt::Key_Down);
        QVERIFY(alpha->Head()->hasFocus());
        press(Qt::Key_Down);  // Alpha is folded: its items are passed by
        QVERIFY(beta->Head()->hasFocus());
        press(Qt::Key_Up);
        press(Qt::Key_Right);
        press(Qt::Key_Down);
        QVERIFY(items[1]->hasFocus());
        press(Qt::Key_Down);
        QVERIFY(items[2]->hasFocus());
        press(Qt::Key_Left);
        QVERIFY(alpha->Head()->hasFocus());
        press(Qt::Key_End);
        QVERIFY(beta->Head()->hasFocus());
        press(Qt::Key_Home);
        QVERIFY(items[0]->hasFocus());
        press(Qt::Key_Up);  // the first row stays
        QVERIFY(items[0]->hasFocus());
    }

    // visible lists the top rows vid4, Alpha and Beta, then the items vid4, vid1, txt2 and exm3,
    // so vid4 appears in both parts. For "final", only Beta and exm3 match, so "001 0001" with
    // Beta unfolded, "01". A match on a segment's own name or description shows the heading but
    // leaves it folded with its items hidden. "href" matches the stored description HTML, not its
    // visible text.
    void search_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("visible");   // top rows, then items, 1 = shown
        QTest::addColumn<QString>("unfolded");  // segments Alpha and Beta, 1 = unfolded
        QTest::newRow("empty shows all") << ""
                                         << "111 1111"
                                         << "00";
        QTest::newRow("segment name only") << "beta"
                                           << "001 0000"
                                           << "00";
        QTest::newRow("typed as written") << "Alpha"
                                          << "010 0000"
                                          << "00";
        QTest::newRow("any case") << "aLPHA"
                                  << "010 0000"
                                  << "00";
        QTest::newRow("item name in capitals") << "VID1"
                                               << "010 0100"
                                               << "10";
        QTest::newRow("lower-case word of a name") << "part"
                                                   << "010 0000"
                                                   << "00";
        QTest::newRow("item name inside a segment") << "vid1"
                                                    << "010 0100"
                                                    << "10";
        QTest::newRow("item in the second segment") << "final"
                                                    << "001 0001"
                                                    << "01";
        QTest::newRow("description HTML as stored") << "href"
                                                    << "010 0100"
                                                    << "10";
        QTest::newRow("segment description") << "about"
                                             << "001 0000"
                                             << "00";
        QTest::newRow("nothing") << "zzz"
                                 << "000 0000"
                                 << "00";
    }
    void search() {
        QFETCH(QString, text);
        QFETCH(QString, visible);
        QFETCH(QString, unfolded);
        SCourse screen;
        screen.Build(QDir(folder_.path()), {}, Course(), {});
        screen.search(text);
        QString shown;
        for (WSearch* row : screen.Rows()) shown += row->isHidden() ? '0' : '1';
        shown += ' ';
        for (WContent* item : screen.Items()) shown += item->isHidden() ? '0' : '1';
        QCOMPARE(shown, visible);
        // The "no results" label shows only for a non-empty search where none of the three top
        // rows stays visible.
        QCOMPARE(!screen.NoResults()->isHidden(), !text.isEmpty() && !visible.left(3).contains('1'));
        // Only a segment holding a hit unfolds.
        QString open;
        for (WSearch* row : screen.Rows())
            if (auto* seg = qobject_cast<WSegment*>(row))
                open += seg->expanded && !seg->Container()->isHidden() ? '1' : '0';
        QCOMPARE(open, unfolded);
    }

    // A search unfolds what it needs and folds it back when it ends; a segment the learner
    // unfolded, or one holding the open item, stays. The words found are marked in the names.
    void searchUnfoldsAndMarks() {
        SCourse screen;
        screen.Build(QDir(folder_.path()), {}, Course(), {});
        auto* alpha = qobject_cast<WSegment*>(screen.Rows()[1]);
        auto* beta = qobject_cast<WSegment*>(screen.Rows()[2]);
        QLabel* vid1 = screen.Items()[1]->NameLabel();
        // Kept so that the end of the search can be checked to restore the name exactly.
        const QString plain = vid1->text();
        QVERIFY(!alpha->expanded);
        screen.search("VID");
        QVERIFY(alpha->expanded && !alpha->Container()->isHidden());
        QCOMPARE(vid1->textFormat(), Qt::RichText);
        // Typed "VID" is marked in the name's own case, "vid", as a span with a background colour,
        // with the "1" after it left unmarked; the label switches to rich text to show the span.
        QVERIFY2(
            vid1->text().contains(QRegularExpression("<span style='background-color: [^']*'>vid</span>1$")),
            qPrintable(vid1->text()));
        QCOMPARE(alpha->Head()->Name()->textFormat(), Qt::PlainText);  // "Alpha part" holds no "vid"
        // Ending the search folds back what the search unfolded and returns the name to plain
        // text.
        screen.search("");
        QVERIFY(!alpha->expanded && alpha->Container()->isHidden());
        QCOMPARE(vid1->textFormat(), Qt::PlainText);
        QCOMPARE(vid1->text(), plain);

        // The learner's own unfolding outlives the search.
        Click(beta->Head());
        QVERIFY(beta->expanded);
        screen.search("final");
        screen.search("");
        QVERIFY(beta->expanded);
        // So does the segment of the open item.
        screen.search("txt");
        QVERIFY(alpha->expanded);
        screen.Items()[2]->SetActive(true);
        screen.search("");
        QVERIFY(alpha->expanded);
        // A segment name is marked too, whatever the case typed.
        screen.search("PART");
        // The typed "PART" is marked in the segment name's own case, "part".
        QVERIFY2(alpha->Head()->Name()->text().endsWith("'>part</span>"),
                 qPrintable(alpha->Head()->Name()->text()));
    }

    // lowSize is the second "size" entry, with 0 meaning no low version; the *OnDisk columns are
    // bytes written, -1 for no file. With normal size 1000, a 10-byte file is partial, so it can
    // be both added to downloads and deleted. Preferring low with lowSize 0 falls back to the
    // normal file, while preferring low with only the normal file on disk offers the download.
    void mediaMenu_data() {
        QTest::addColumn<bool>("vlow");
        QTest::addColumn<int>("lowSize");
        QTest::addColumn<int>("normalOnDisk");  // -1: no file
        QTest::addColumn<int>("lowOnDisk");
        QTest::addColumn<bool>("folderExists");
        QTest::addColumn<QStringList>("entries");
        const QStringList add{"Add to Download List"}, del{"Delete File"},
            both{"Add to Download List", "Delete File"};
        QTest::newRow("no file") << false << 400 << -1 << -1 << true << add;
        QTest::newRow("complete file") << false << 400 << 1000 << -1 << true << del;
        QTest::newRow("partial file") << false << 400 << 10 << -1 << true << both;
        QTest::newRow("low preferred, none exists: normal file") << true << 0 << 1000 << 400 << true << del;
        QTest::newRow("low preferred and complete") << true << 400 << -1 << 400 << true << del;
        QTest::newRow("low preferred, only the normal file") << true << 400 << 1000 << -1 << true << add;
        QTest::newRow("folder missing") << false << 400 << -1 << -1 << false << add;
    }
    void mediaMenu() {
        QFETCH(bool, vlow);
        QFETCH(int, lowSize);
        QFETCH(int, normalOnDisk);
        QFETCH(int, lowOnDisk);
        QFETCH(bool, folderExists);
        QFETCH(QStringList, entries);
        store_->settings->vlow = vlow;
        QTemporaryDir dir;
        // A subfolder that is never created, so the course folder does not exist.
        const QString folder = folderExists ? dir.path() : dir.path() + "/missing";
        SCourse screen;
        screen.Build(QDir(folder), {}, {Entry("vid", 1, {{"size", QJsonArray{1000, lowSize}}})}, {});
        auto* media = qobject_cast<WMedia*>(screen.Items()[0]);
        if (normalOnDisk >= 0)
            WriteFile(media->FilePath(false), normalOnDisk);
        if (lowOnDisk >= 0)
            WriteFile(media->FilePath(true), lowOnDisk);
        // "Mark as Done" always comes last; the test deletes the returned actions itself.
        const QList<QAction*> actions = media->MenuActions(nullptr);
        QCOMPARE(Texts(actions), entries + QStringList{"Mark as Done"});
        qDeleteAll(actions);
    }

    // A description may show the course's own pictures and web links, nothing else; the
    // outside picture is a real one, so only the rule keeps it out.
    void hostileDescriptions_data() {
        // %OUT% is replaced by a real picture outside the course and %DATA% by the data folder's
        // absolute path. Only own.png inside the data folder and https links may reach anything;
        // "/img/own.png" resolves to the same file, and "gone.png" is dropped because no such file
        // exists.
        QTest::addColumn<QString>("desc");
        QTest::addColumn<QStringList>("reaches");  // %DATA%: the course's data folder
        QTest::newRow("device") << "<img src=\"/dev/zero\">x" << QStringList{};
        QTest::newRow("absolute file outside") << "<img src=\"%OUT%\">x" << QStringList{};
        QTest::newRow("up and out") << "<img src=\"../../out.png\">x" << QStringList{};
        QTest::newRow("share") << "<img src=\"file://host/share/own.png\">x" << QStringList{};
        QTest::newRow("own picture") << "<img src=\"own.png\">x" << QStringList{"img %DATA%/own.png"};
        QTest::newRow("article form") << "<img src=\"/img/own.png\">x" << QStringList{"img %DATA%/own.png"};
        QTest::newRow("own name, no file") << "<img src=\"gone.png\">x" << QStringList{};
        QTest::newRow("file link") << "<a href=\"file:///etc/passwd\">x</a>" << QStringList{};
        QTest::newRow("script link") << "<a href=\"javascript:alert(1)\">x</a>" << QStringList{};
        QTest::newRow("web link") << "<a href=\"https://example.org/a\">x</a>"
                                  << QStringList{"a https://example.org/a"};
        QTest::newRow("background style")
            << "<p style=\"background-image: url(%OUT%)\">x</p>" << QStringList{};
        QTest::newRow("style sheet background")
            << "<style>span {background-image: url(%OUT%)}</style><span>x</span>" << QStringList{};
        QTest::newRow("table backgrounds")
            << "<table background=\"%OUT%\"><tr><td background=\"%OUT%\">x</td></tr></table>"
            << QStringList{};
    }
    void hostileDescriptions() {
        QFETCH(QString, desc);
        QFETCH(QStringList, reaches);
        // Installed so that links the labels pass on are recorded instead of opened; it is
        // uninstalled at the end of the test.
        auto* platform = new RecordingPlatform;
        Platform::Install(platform);
        QTemporaryDir outside;
        const QString out = outside.filePath("out.png");
        const QString data = folder_.path() + "/data";
        QDir().mkpath(data);
        // Both pictures are valid 4x4 PNGs, so only the path rule, not a failed load, can keep the
        // outside one out.
        QImage picture(4, 4, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QVERIFY(picture.save(out) && picture.save(data + "/own.png"));
        desc.replace("%OUT%", out);
        reaches.replaceInStrings("%DATA%", QFileInfo(data).absoluteFilePath());

        SCourse screen;
        screen.Build(QDir(folder_.path()), {},
                     {QJsonObject{{"type", "seg"}, {"name", "s"}, {"stat", 1}, {"desc", desc}},
                      Entry("txt", 1, {{"desc", desc}})},
                     {});
        auto* segment = qobject_cast<WSegment*>(screen.Rows()[0]);
        // Activating the item builds its description label, which is null until then.
        screen.Items()[0]->SetActive(true);
        for (QLabel* label : {segment->DescLabel(), screen.Items()[0]->descLabel}) {
            QVERIFY(label);
            QVERIFY(!label->text().contains(out) && !label->text().contains("/dev/zero"));
            // The segment's description and the item's description must follow the same rule.
            QCOMPARE(Reaches(label), reaches);
            QVERIFY(!label->openExternalLinks());
            for (const QString& link : {QString("file:///etc/passwd"), QString("javascript:alert(1)"),
                                        QString("https://example.org/b")})
                emit label->linkActivated(link);
        }
        // Each of the two labels passes the https link once, so it is recorded twice; the file and
        // javascript links never reach the platform. The recorded address is not in either
        // description, so the rule goes by kind of link, not by the links written in the text.
        QCOMPARE(platform->urls, QStringList({"https://example.org/b", "https://example.org/b"}));
        Platform::Install(nullptr);
    }

    // Names are text: markup in them shows as typed, in the row and in its tooltip.
    void namesArePlainText() {
        // Tags and an entity that rich text would render; plain labels must show them as typed.
        const QString name = "<b>B</b>&amp;<i>";
        SCourse screen;
        screen.Build(
            QDir(folder_.path()), {{"name", name}},
            {QJsonObject{{"type", "seg"}, {"name", name}, {"stat", 1}}, Entry("vid", 1, {{"name", name}})},
            {});
        auto* segment = qobject_cast<WSegment*>(screen.Rows()[0]);
        for (QLabel* label : {screen.Title(), segment->Head()->Name(), screen.Items()[0]->NameLabel()}) {
            QCOMPARE(label->textFormat(), Qt::PlainText);
            // endsWith rather than equality, since the item's label carries its "1. " number
            // before the name.
            QVERIFY(label->text().endsWith(name));
            QCOMPARE(TipText(label->toolTip()), name);
        }
    }

    // An id that is not 24 hex digits: listed, but it opens nothing and has no files.
    void malformedIdIsNotPlayable_data() {
        // A valid id is 24 hex digits, as Hex(1) gives; the cases are wrong letters, one digit
        // short, one digit too many, a number, and no "_id" at all.
        QTest::addColumn<QJsonValue>("id");
        QTest::newRow("not hex") << QJsonValue("zzzzzzzzzzzzzzzzzzzzzzzz");
        QTest::newRow("23 digits") << QJsonValue(Hex(1).left(23));
        QTest::newRow("25 digits") << QJsonValue(Hex(1) + "0");
        QTest::newRow("a number") << QJsonValue(12);
        QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined);
    }
    void malformedIdIsNotPlayable() {
        QFETCH(QJsonValue, id);
        QJsonArray content;
        // The same bad id goes to a video, a text and an exam, so each kind of item is checked.
        for (const char* type : {"vid", "txt", "exm"}) {
            QJsonObject entry = Entry(type, 1);
            entry.remove("_id");
            if (!id.isUndefined())
                entry.insert("_id", id);
            content.append(entry);
        }
        SCourse screen;
        screen.Build(QDir(folder_.path()), {}, content, {});
        QCOMPARE(screen.Items().size(), 3);
        for (WContent* item : screen.Items()) {
            QVERIFY(!item->Playable());
            // Clicking a broken item opens a dialog saying so instead of playing it; after Close
            // the item is not active.
            Click(item);
            WDialog* dialog = OpenDialog(item);
            QVERIFY2(dialog, qPrintable(item->type));
            QCOMPARE(MessageText(dialog), QString("<div>Item Broken.</div>"));
            Button(dialog, "Close")->click();
            QVERIFY(!item->Active());
        }
        // Every such item would name this one file.
        auto* media = qobject_cast<WMedia*>(screen.Items()[0]);
        // Even with a file at the path such an item would use, its menu offers nothing, not even
        // "Mark as Done".
        WriteFile(media->FilePath(false), 10);
        QVERIFY(media->MenuActions(nullptr).isEmpty());
    }

    void deleteAsksFirst() {
        SCourse screen;
        screen.Build(QDir(folder_.path()), {}, {Entry("vid", 1, {{"name", "Lesson <1>"}})}, {});
        auto* media = qobject_cast<WMedia*>(screen.Items()[0]);
        WriteFile(media->FilePath(false), 1000);
        const QList<QAction*> actions = media->MenuActions(nullptr);
        QCOMPARE(Texts(actions), QStringList({"Delete File", "Mark as Done"}));
        // Deleting asks first: triggering the action only opens a dialog.
        actions[0]->trigger();
        WDialog* dialog = nullptr;
        // Takes the last visible WDialog among the top-level windows as the one just opened.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<WDialog*>(w); d && d->isVisible())
                dialog = d;
        QVERIFY(dialog);
        // The "<1>" in the name is escaped before being wrapped by Bidi::Name, so the message
        // shows it as text.
        QCOMPARE(MessageText(dialog), "<div>Delete " + Bidi::Name("Lesson &lt;1&gt;") + " File?</div>");
        const auto buttons = dialog->findChildren<QPushButton*>();
        QCOMPARE(buttons.size(), 2);
        QCOMPARE(buttons[0]->text(), QString("Cancel"));
        QCOMPARE(buttons[1]->text(), QString("Delete File"));
        // Cancel is the first button; choosing it must leave the file on disk.
        buttons[0]->click();
        QVERIFY(QFile::exists(media->FilePath(false)));
        qDeleteAll(actions);
    }
};

// The test class is declared in this .cpp with Q_OBJECT, so its moc output is included right
// after.
QX_TEST_MAIN(TestSCourse)
#include "tst_scourse.moc"
