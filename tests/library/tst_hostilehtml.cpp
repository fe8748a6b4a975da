#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QVBoxLayout>

#include "LibraryFixture.h"
#include "core/Bidi.h"
#include "core/DownloadStore.h"
#include "core/Server.h"
#include "engine/MediaItem.h"
#include "library/RowLook.h"
#include "library/SCourse.h"
#include "library/SafeHtml.h"
#include "library/WContent.h"
#include "library/WCourse.h"
#include "library/WSegment.h"
#include "overlays/MText.h"
#include "overlays/WDownload.h"
#include "overlays/WQuestion.h"
#include "player/WFoot.h"

using namespace Lib;

// Server text and courses sized to hold the window: each runs in a child that is watched for a
// held interface thread and its memory.
namespace {
constexpr int kMiB = 1024 * 1024;

// The hostile text by name, made in the child so nothing large lies on disk.
QString Input(const QString& name) {
    if (name == "nested tables")
        return QString("<table><tr><td>").repeated(10000) + "deep";
    if (name == "words")
        return QString("many words ").repeated(5 * kMiB / 11);
    if (name == "one word")
        return QString(5 * kMiB, QChar('w'));
    if (name == "table rows")
        return "<table>" + QString("<tr><td>a</td><td>b</td></tr>").repeated(20000) + "</table>";
    if (name == "bare cells")
        return QString("<td>").repeated(10000);
    return QString();
}

// Whether every label under widget that shows text ends with the line that tells of a cut.
bool SaysCut(QWidget* widget) {
    for (QLabel* label : widget->findChildren<QLabel*>())
        if (label->textFormat() == Qt::RichText &&
            QTextDocumentFragment::fromHtml(label->text()).toPlainText().endsWith(SafeHtml::CutNote()))
            return true;
    qInfo("no label of %s says it was cut", widget->metaObject()->className());
    return false;
}

// Shows widget and lets it be laid out and painted once.
bool ShowAndPaint(QWidget& widget) {
    widget.resize(420, 700);
    widget.show();
    if (!QTest::qWaitForWindowExposed(&widget))
        return false;
    widget.repaint();
    QCoreApplication::processEvents();
    return true;
}

// Rows read the settings, and so a store.
std::unique_ptr<Store_> Prepare() {
    RowLook::MakeMeasureFont();
    RowLook::FillIcons();
    return std::make_unique<Store_>(0);
}

// Making the input is the test's work, not the window's: the watch starts after it.
void Turn() {
    QElapsedTimer clock;
    clock.start();
    static_cast<void>(QTest::qWaitFor([&] { return clock.elapsed() > 20; }));
    Hostile::WatchFromHere();
}

// arg: "place|input"
const bool kText = Hostile::Register("text", [](const QString& arg) {
    const auto store = Prepare();
    const QString place = arg.section('|', 0, 0);
    const QString html = Input(arg.section('|', 1));
    const QJsonObject asked{{"_id", Hex(1)}, {"desc", html}, {"opts", QJsonArray{html, "b"}}};
    Turn();
    QTemporaryDir folder;
    const QString data = QDir(folder.path()).filePath("data");
    QDir().mkpath(data);
    if (place == "article") {
        MText view;
        view.Show("Article", html, data);
        // Built on a worker thread; the watch sees whether the window waited for it.
        if (!QTest::qWaitFor([&] { return !view.Building(); }, 60000) || !ShowAndPaint(view))
            return false;
        const bool said = view.toPlainText().endsWith(SafeHtml::CutNote());
        qInfo("article ends with the cut note: %d", said);
        return said;
    }
    if (place == "question") {
        WQuestion question(1, 1, asked, data);
        return ShowAndPaint(question) && SaysCut(&question);
    }
    // Descriptions: a library row, a segment and an item of the course screen.
    CourseStore::Course course;
    course.lid = QByteArray(12, 'a');
    course.cid = QByteArray(12, 'b');
    course.path = folder.path();
    course.info =
        QJsonDocument(QJsonObject{{"name", "Course"}, {"desc", html}}).toJson(QJsonDocument::Compact);
    WCourse row(nullptr, course);
    if (!ShowAndPaint(row) || !SaysCut(&row))
        return false;
    SCourse screen;
    screen.Build(QDir(folder.path()), {{"name", "Course"}},
                 QJsonArray{QJsonObject{{"type", "seg"}, {"name", "Part"}, {"stat", 1}, {"desc", html}},
                            Entry("txt", 1, {{"desc", html}})},
                 {});
    screen.Items().value(0)->SetActive(true);
    return ShowAndPaint(screen) && SaysCut(screen.Items().value(0)) &&
           SaysCut(static_cast<WSegment*>(screen.Rows().value(0))->Container());
});

// Whether no label under widget shows more of a name than any place shows.
bool NamesBounded(QWidget* widget) {
    for (QLabel* label : widget->findChildren<QLabel*>())
        if (label->text().size() > Bidi::kMaxName + 100) {
            qInfo("a label of %s shows %d characters", widget->metaObject()->className(),
                  label->text().size());
            return false;
        }
    return true;
}

// A name of megabytes wherever names show: a library row, the course screen's title, segment
// and item, an article's heading, the player's title and a download row.
const bool kNames = Hostile::Register("names", [](const QString& arg) {
    const auto store = Prepare();
    const QString name = Input(arg);
    // A library row reads the info as an older program stored it, names whole; the course
    // screen shows what the publisher's answer brings, as the server client reads it.
    const QByteArray stored = QJsonDocument(QJsonObject{{"name", name}}).toJson(QJsonDocument::Compact);
    const QJsonObject crs{{"info", QJsonObject{{"name", name}}},
                          {"data", QJsonArray{QJsonObject{{"type", "seg"}, {"name", name}, {"stat", 1}},
                                              Entry("txt", 1, {{"name", name}})}}};
    const Server::CourseAnswer answer = Server::ReadCourse(
        QJsonDocument(QJsonObject{{"crs", crs}, {"lcn", QJsonObject{{"data", QJsonObject{}}}}}).toJson());
    if (!answer.ok)
        return false;
    Turn();
    QTemporaryDir folder;
    CourseStore::Course course;
    course.lid = QByteArray(12, 'a');
    course.cid = QByteArray(12, 'b');
    course.path = folder.path();
    course.info = stored;
    WCourse row(nullptr, course);
    SCourse screen;
    screen.Build(QDir(folder.path()), answer.info, answer.data, {});
    MText article;
    article.Show(name, "<p>text</p>", QDir(folder.path()).filePath("data"));
    if (!QTest::qWaitFor([&] { return !article.Building(); }, 60000))
        return false;
    WFoot foot;
    MediaItem item;
    item.name = name;
    foot.ShowItem(item);
    DownloadStore::Entry entry;
    entry.name = name;
    WDownload download(entry);
    for (QWidget* widget : QList<QWidget*>{&row, &screen, &article, &foot, &download})
        if (!ShowAndPaint(*widget) || !NamesBounded(widget))
            return false;
    // The heading's long words may get break opportunities, a few dozen characters.
    return article.document()->firstBlock().length() < Bidi::kMaxName * 2;
});

// A course of 20,000 entries, a segment every 25, opened on the course screen.
const bool kCourse = Hostile::Register("course", [](const QString&) {
    const auto store = Prepare();
    QTemporaryDir folder;
    QJsonArray content;
    for (int i = 0; i < 20000; ++i)
        content.append(i % 25 == 0 ? QJsonObject{{"type", "seg"}, {"name", QString::number(i)}, {"stat", 1}}
                                   : Entry(i % 3 ? "vid" : "txt", i, {{"desc", "<p>a line</p>"}}));
    Turn();
    SCourse screen;
    screen.resize(350, 700);
    QSignalSpy built(&screen, &SCourse::Built);
    int made = 0;
    screen.Build(QDir(folder.path()), {{"name", "Big"}}, content, {}, [&] { made = screen.Items().size(); });
    if (!QTest::qWaitFor([&] { return made > 0; }, 120000) || made != 19200)
        return false;
    if (!built.count() && !QTest::qWaitFor([&] { return built.count() > 0; }, 120000))
        return false;
    const int items = screen.Items().last()->segment->Items().size();
    qInfo("last segment holds %d items", items);
    if (screen.Pending() != 0 || items != 24)
        return false;
    // Another course: the long tree goes without holding the window either.
    QPointer<WContent> old = screen.Items().last();
    screen.Build(QDir(folder.path()), {{"name", "Small"}}, QJsonArray{Entry("txt", 1)}, {});
    return QTest::qWaitFor([&] { return screen.Burying() == 0; }, 120000) && old.isNull();
});
}  // namespace

class TestHostileHtml : public QObject {
    Q_OBJECT
    std::unique_ptr<Store_> store_;
    QTemporaryDir folder_;

    static void Check(const Hostile::Outcome& out, qint64 maxMiB) {
        qInfo("held %lld ms, peak %lld MiB", out.longestHoldMs, out.peakMiB);
        QVERIFY2(out.finished, qPrintable(out.output));
        QVERIFY2(out.exitCode == 0, qPrintable(out.output));
        QVERIFY2(out.longestHoldMs < Hostile::HoldLimitMs(), qPrintable(QString::number(out.longestHoldMs)));
        if (!Hostile::Sanitized())
            QVERIFY2(out.peakMiB < maxMiB, qPrintable(QString::number(out.peakMiB)));
    }

private slots:
    void initTestCase() {
        store_ = Prepare();
        QVERIFY(store_->opened);
    }
    void cleanupTestCase() { store_.reset(); }

    // Each text is cut before any parser reads it, ends with a line saying so, and is laid out
    // without holding the window; memory stays near what the program takes anyway.
    void text_data() {
        QTest::addColumn<QString>("arg");
        QTest::newRow("nested tables as a description") << "description|nested tables";
        QTest::newRow("one word as a description") << "description|one word";
        QTest::newRow("words as a question") << "question|words";
        QTest::newRow("words as an article") << "article|words";
        QTest::newRow("one word as an article") << "article|one word";
        QTest::newRow("one word as a question") << "question|one word";
        QTest::newRow("table rows as an article") << "article|table rows";
        QTest::newRow("table rows as a question") << "question|table rows";
        QTest::newRow("bare cells as a question") << "question|bare cells";
    }
    void text() {
        QFETCH(QString, arg);
        Check(Hostile::Run("text", arg, 120000), 400);
    }

    void names_data() {
        QTest::addColumn<QString>("arg");
        QTest::newRow("one word") << "one word";
        QTest::newRow("words") << "words";
    }
    void names() {
        QFETCH(QString, arg);
        Check(Hostile::Run("names", arg, 120000), 400);
    }

    void longCourse() { Check(Hostile::Run("course", QString(), 180000), 600); }

    // Text within the limits passes whole; past them it is cut at a tag, never inside a tag or
    // an entity, and long words get break opportunities but stay the same letters.
    void bound_data() {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("bounded");
        QTest::addColumn<bool>("cut");
        QTest::newRow("within") << "<p>a <b>b</b></p>"
                                << "<p>a <b>b</b></p>" << false;
        QTest::newRow("chars") << "<p>" + QString(30, 'x') + " " + QString(30, 'y') + "</p>"
                               << "<p>" + QString(30, 'x') + " " + QString(6, 'y') << true;
        QTest::newRow("a tag past the end goes whole")
            << QString(36, 'x') + " <em>z</em>" << QString(36, 'x') + " " << true;
        QTest::newRow("entity") << QString(35, 'x') + " &amp; z" << QString(35, 'x') + " " << true;
        QTest::newRow("tags") << "<i>1</i><i>2</i><i>3</i>"
                              << "<i>1</i><i>2</i>" << true;
        QTest::newRow("cells") << "<td>1<td>2"
                               << "<td>1" << true;
    }
    void bound() {
        QFETCH(QString, html);
        QFETCH(QString, bounded);
        QFETCH(bool, cut);
        bool wasCut = false;
        QCOMPARE(SafeHtml::Bound(html, {40, 4, 1}, &wasCut), bounded);
        QCOMPARE(wasCut, cut);
    }

    void longWordsBreak() {
        const QString word(SafeHtml::kMaxWord * 3 + 5, QChar('w'));
        const QString html = "<style>p {}" + word + "</style><p title='" + word + "'>" + word + "</p>";
        const QString bounded = SafeHtml::Bound(html, SafeHtml::kArticle);
        QCOMPARE(QString(bounded).remove(QChar(0x200B)), html);
        QCOMPARE(bounded.count(QChar(0x200B)), 3);  // in the text, never in a tag or a style
    }

    // Visible text and direction come from the cleaned description: a picture that is not the
    // course's own leaves nothing to show, and the mark follows the text.
    void descriptionText() {
        const SafeHtml::Cleaned farsi =
            WContent::Description("<p>سلام <b>x</b></p>", QDir(folder_.path()), true);
        QVERIFY(WContent::HasVisibleText(farsi));
        QVERIFY(QTextDocumentFragment::fromHtml(farsi.html).toPlainText().startsWith(QChar(0x200F)));
        const SafeHtml::Cleaned english = WContent::Description("<p>Hello</p>", QDir(folder_.path()), false);
        QVERIFY(QTextDocumentFragment::fromHtml(english.html).toPlainText().startsWith(QChar(0x200E)));
        QVERIFY(!WContent::HasVisibleText(
            WContent::Description("<p> <img src='/etc/x.png'> </p>", QDir(folder_.path()), true)));
        QVERIFY(!english.cut);
    }

    // A course switched or closed before all its rows are placed: the old rows not yet placed are
    // deleted, nothing of the old course reaches the new tree, and a hidden screen places nothing
    // until it shows again.
    void switchAndCloseMidBuild() {
        QJsonArray big;
        for (int i = 0; i < 3000; ++i)
            big.append(i % 100 == 0 ? QJsonObject{{"type", "seg"}, {"name", "s"}, {"stat", 1}}
                                    : Entry("txt", i));
        SCourse screen;
        screen.resize(350, 700);
        int made = 0;
        screen.Build(QDir(folder_.path()), {{"name", "Big"}}, big, {}, [&] { ++made; });
        QVERIFY(screen.Pending() > 0);
        QTRY_COMPARE_WITH_TIMEOUT(made, 1, 60000);
        QCOMPARE(screen.Items().size(), 2970);
        QPointer<WContent> unplaced = screen.Items().last();
        QVERIFY(!unplaced->Realized());

        // Switched again before the rows are made: the old course's made never comes.
        screen.Build(QDir(folder_.path()), {{"name", "Big"}}, big, {}, [&] { made += 100; });
        QVERIFY(screen.Unmade() > 0);
        screen.Build(QDir(folder_.path()), {{"name", "Small"}}, QJsonArray{Entry("vid", 1), Entry("txt", 2)},
                     {}, [&] { ++made; });
        QCOMPARE(made, 2);
        QCOMPARE(screen.Pending(), 0);
        QCOMPARE(screen.Items().size(), 2);
        QTRY_VERIFY(unplaced.isNull());
        QCOMPARE(screen.Layout()->count(), 3);  // two rows and the stretch

        QSignalSpy built(&screen, &SCourse::Built);
        screen.Build(QDir(folder_.path()), {{"name", "Big"}}, big, {});
        screen.hide();
        const int pending = screen.Pending();
        // Rows are still made, for the session needs them, but none is placed.
        QTRY_COMPARE_WITH_TIMEOUT(screen.Unmade(), 0, 60000);
        for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
        QCOMPARE(screen.Pending(), pending);
        QCOMPARE(built.count(), 0);
        screen.show();
        QVERIFY(built.wait(60000));
        QCOMPARE(screen.Pending(), 0);
        QCOMPARE(static_cast<WSegment*>(screen.Rows().last())->Items().size(), 99);
    }

    // A search typed while rows still arrive finds the rows placed after it, and an item opened
    // before its row is placed is shown active once it is.
    void searchAndOpenMidBuild() {
        QJsonArray big;
        for (int i = 0; i < 3000; ++i)
            big.append(i % 100 == 0 ? QJsonObject{{"type", "seg"}, {"name", "s"}, {"stat", 1}}
                                    : Entry("txt", i));
        big.append(Entry("vid", 9999, {{"name", "needle"}}));
        SCourse screen;
        screen.resize(350, 700);
        QSignalSpy built(&screen, &SCourse::Built);
        bool made = false;
        screen.Build(QDir(folder_.path()), {{"name", "Big"}}, big, {}, [&] { made = true; });
        QVERIFY(QTest::qWaitFor([&] { return made; }, 60000));
        WContent* last = screen.Items().last();
        last->SetActive(true);
        screen.search("needle");
        QVERIFY(!screen.NoResults()->isHidden());
        QVERIFY(built.wait(60000));
        QVERIFY(screen.NoResults()->isHidden());
        QVERIFY(last->isVisible());
        QVERIFY(last->segment->expanded);
        QVERIFY(last->Active());
    }
};

QX_TEST_MAIN(TestHostileHtml)
#include "tst_hostilehtml.moc"
