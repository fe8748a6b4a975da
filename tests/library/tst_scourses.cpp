/*
 * Tests the course-list screen and its rows against a fresh store per test function: loading, the
 * welcome and unreadable states, ordering, row texts and pictures, search, and every row menu
 * action with its dialogs. init opens a new Store_ numbered by a run counter and installs a
 * RecordingPlatform, whose recorded urls, folders and clipboard the tests later read. cleanup
 * uninstalls the platform before dropping the store. Each test seeds courses with AddCourse,
 * builds an unparented SCourses, calls Load, then inspects Rows(), the actions from MenuActions
 * and the dialogs found with OpenDialog.
 */
#include <QAction>
#include <QDirIterator>
#include <QImage>
#include <QLabel>
#include <QProgressBar>
#include <QSignalSpy>

#include "LibraryFixture.h"
#include "common/RecordingPlatform.h"
#include "core/Bidi.h"
#include "core/CourseStore.h"
#include "core/Progress.h"
#include "library/RowLook.h"
#include "library/SCourses.h"
#include "library/WCourse.h"
#include "widgets/BButton.h"
#include "widgets/Shell.h"

using namespace Lib;

namespace {
// A desktop that cannot open folders.
class NoFolderPlatform : public RecordingPlatform {
public:
    // Records the requested path in the inherited folders list, then returns false so that showing
    // a folder fails; showStorageLocation relies on this to reach the dialog that shows the path
    // with a Copy button.
    bool OpenFolder(const QString& path) override {
        folders.append(path);
        return false;
    }
};

// kSeg is 32 lowercase hex characters, the form the Download Page entry accepts;
// downloadPageNeedsTheAccessSegment varies its length, alphabet and characters to show the entry
// disabled otherwise.
const QString kLid = "00112233445566778899aabb";
const QString kSeg = "0123456789abcdef0123456789abcdef";

// Course ids come from Hex with the 'c' argument; tests turn them into bytes with
// QByteArray::fromHex when binding SQL values or calling Progress.
QString Cid(int n) {
    return Hex(n, 'c');
}

// desc defaults to a null QString; tests insert further keys such as img into the returned object
// before adding the course.
QJsonObject Info(const QString& name, const QString& desc = QString()) {
    return {{"name", name}, {"desc", desc}};
}

// Returns nullptr when no action has that text, so a test can assert an entry is absent, as with
// Delete Files when there is nothing to delete, as well as read its enabled state.
QAction* Entry(const QList<QAction*>& actions, const QString& text) {
    for (QAction* a : actions)
        if (a->text() == text)
            return a;
    return nullptr;
}
}  // namespace

class TestSCourses : public QObject {
    Q_OBJECT
    int run_ = 0;
    // Rebuilt by init with a number one higher for each test function, and its opened flag is
    // checked before any test body runs.
    std::unique_ptr<Store_> store_;
    // Set by init so tests can read what it recorded and set chosenFolder; after
    // showStorageLocation installs another platform, this no longer points at the installed one.
    RecordingPlatform* platform_ = nullptr;
    // Created once with the test object, so files written by one test remain for later ones; tests
    // that count or delete files work in their own subfolder.
    QTemporaryDir docs_;

    // Search filters by hiding rows rather than removing them, so only rows not hidden are listed,
    // in the order the screen holds them.
    QStringList Names(SCourses& screen) {
        QStringList names;
        for (WCourse* row : screen.Rows())
            if (!row->isHidden())
                names << row->name;
        return names;
    }

private slots:
    void initTestCase() {
        QCoreApplication::setApplicationName("Quorvex");
        RowLook::MakeMeasureFont();
        Shell::SetHelpBase("www.localhost:8801/en");
    }
    void init() {
        store_ = std::make_unique<Store_>(++run_);
        QVERIFY(store_->opened);
        platform_ = new RecordingPlatform;
        Platform::Install(platform_);
    }
    void cleanup() {
        Platform::Install(nullptr);
        store_.reset();
    }

    // With no courses Load returns false, and the screen shows a welcome instead of rows.
    void emptyLibrary() {
        SCourses screen(nullptr);
        QVERIFY(!screen.Load());
        QVERIFY(screen.Rows().isEmpty());
        QVERIFY(screen.isVisible() && screen.isEnabled());
        QCOMPARE(screen.Title()->text(), QString("Courses List"));
        QVERIFY(screen.Back()->isHidden());
        QCOMPARE(screen.DownloadsButton()->toolTip(), QString("Scheduled Downloads"));
        QCOMPARE(screen.SettingsButton()->toolTip(), QString("Settings"));
        // A short welcome, whose button is the head's Add Course.
        QVERIFY(screen.Welcome() && screen.Welcome()->isVisible());
        QCOMPARE(screen.Welcome()->findChild<QLabel*>("text")->text(), QString("Library Welcome."));
        // The spy proves the welcome's own add button forwards to the head's Add Course button
        // rather than acting by itself.
        QSignalSpy add(screen.AddButton(), &QPushButton::clicked);
        screen.Welcome()->findChild<QPushButton*>("add")->click();
        QCOMPARE(add.size(), 1);
        AddCourse(kLid, Cid(1), Info("one"), {}, docs_.path(), 1);
        // Once a course exists, Load returns true and Welcome() returns null rather than a hidden
        // widget.
        QVERIFY(screen.Load());
        QVERIFY(!screen.Welcome());
    }

    // A library the store fails to read is no empty library: its courses may well be there, so
    // the screen says it could not be read and never welcomes the learner to an empty one.
    void unreadableLibraryIsNoEmptyOne() {
        AddCourse(kLid, Cid(1), Info("one"), {}, docs_.path(), 1);
        // Renaming the table makes the store's read fail while the course data stays in place;
        // renaming it back afterwards lets the same screen load and drop the banner.
        QVERIFY(QSqlQuery().exec("ALTER TABLE packages RENAME TO packages_away"));
        SCourses screen(nullptr);
        QVERIFY(!screen.Load());
        QVERIFY(!screen.Welcome());
        QVERIFY(screen.Unreadable() && screen.Unreadable()->isVisible());
        QCOMPARE(screen.Unreadable()->text(), QString("Library Unreadable."));

        QVERIFY(QSqlQuery().exec("ALTER TABLE packages_away RENAME TO packages"));
        QVERIFY(screen.Load());
        QVERIFY(!screen.Unreadable());
        QCOMPARE(Names(screen), QStringList{"one"});
    }

    // A row shows the course's own picture, how much is done and what was opened last.
    void progressRow() {
        const QString folder = docs_.path() + "/p/";
        QDir().mkpath(folder + "data");
        // A 320 by 180 picture is 16:9, so the row's expected 96 by 54 cover is the same shape
        // scaled down.
        QImage picture(320, 180, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QVERIFY(picture.save(folder + "data/cover.png"));
        QJsonObject info = Info("pictured");
        info.insert("img", "cover.png");
        AddCourse(kLid, Cid(1), info, {}, folder, 2);
        QJsonObject outside = Info("outside");
        outside.insert("img", "../data/cover.png");  // no picture from outside the data folder
        // This course's folder is one level below the first, so the relative path would reach the
        // first course's picture; the row must still show no cover.
        AddCourse(kLid, Cid(2), outside, {}, folder + "x/", 1);
        const QByteArray lid = QByteArray::fromHex(kLid.toLatin1()),
                         cid = QByteArray::fromHex(Cid(1).toLatin1());
        const QByteArray a = QByteArray::fromHex(Hex(1).toLatin1()),
                         b = QByteArray::fromHex(Hex(2).toLatin1());
        // Four items are registered for the course, one is marked done and another touched with a
        // title, so the bar reads 1 of 4 and the last label names that title.
        Progress::Keep(lid, cid,
                       {a, b, QByteArray::fromHex(Hex(3).toLatin1()), QByteArray::fromHex(Hex(4).toLatin1())},
                       {});
        Progress::SetDone(lid, cid, a, true);
        Progress::Touch(lid, cid, b, "Second lesson");

        SCourses screen(nullptr);
        screen.Load();
        WCourse* row = screen.Rows()[0];
        QTRY_VERIFY(!row->Cover()->isHidden());  // read once the list shows
        QCOMPARE(row->Cover()->pixmap(Qt::ReturnByValue).size(), QSize(96, 54));
        QCOMPARE(row->Bar()->maximum(), 4);
        QCOMPARE(row->Bar()->value(), 1);
        QCOMPARE(row->LastLabel()->text(), "Last watched: " + Bidi::Name("Second lesson"));
        QVERIFY(row->ContinueButton());
        QObject owner;
        QVERIFY(Entry(row->MenuActions(&owner), "Reset Progress")->isEnabled());
        // Never opened: no picture, no count, nothing to continue or reset.
        WCourse* other = screen.Rows()[1];
        QVERIFY(other->Cover()->isHidden());
        QVERIFY(!other->Bar() && !other->LastLabel() && !other->ContinueButton());
        // The reset entry stays in the menu for a never-opened course but is disabled.
        QVERIFY(!Entry(other->MenuActions(&owner), "Reset Progress")->isEnabled());

        // Reset asks first, then the list comes back without the progress.
        QSignalSpy changed(&screen, &SCourses::Changed);
        Entry(row->MenuActions(&owner), "Reset Progress")->trigger();
        WDialog* dialog = OpenDialog(row);
        QVERIFY(dialog);
        QCOMPARE(MessageText(dialog), "<div>Reset " + Bidi::Name("pictured") + " Progress?</div>");
        Button(dialog, "Reset Progress")->click();
        QVERIFY(changed.wait());
        screen.Load();
        QCOMPARE(screen.Rows()[0]->Bar()->value(), 0);  // the course keeps its count of items
        QVERIFY(!screen.Rows()[0]->LastLabel());
    }

    void newestFirst() {
        AddCourse(kLid, Cid(1), Info("one"), {}, docs_.path(), 100);
        AddCourse(kLid, Cid(2), Info("two"), {}, docs_.path(), 200);
        AddCourse(kLid, Cid(3), Info("never opened"), {}, docs_.path(), 0);
        // Constructing QSqlQuery with a statement runs it at once; the third course gets no last
        // time, so it sorts after the others.
        QSqlQuery("UPDATE courses SET last = NULL WHERE info LIKE '%never%'");
        SCourses screen(nullptr);
        QVERIFY(screen.Load());
        // Ordered by last time, newest first: 200 before 100, with the course lacking one at the
        // end.
        QCOMPARE(Names(screen), QStringList({"two", "one", "never opened"}));
        QSqlQuery q;
        // Raising course one to 300 moves it ahead of course two on the next Load of the same
        // screen.
        q.prepare("UPDATE courses SET last = 300 WHERE cid = ?");
        q.addBindValue(QByteArray::fromHex(Cid(1).toLatin1()));
        QVERIFY(q.exec());
        screen.Load();
        QCOMPARE(Names(screen), QStringList({"one", "two", "never opened"}));
    }

    void rowTexts() {
        // The name is long enough to be elided: the label ends with a horizontal ellipsis while
        // the tooltip holds the whole name.
        const QString longName = "a course with a very long name that goes on and on";
        AddCourse(kLid, Cid(1), Info(longName, "<b>bold</b> words"), {}, docs_.path(), 1);
        AddCourse(kLid, Cid(2), {}, {}, docs_.path(), 0);
        QSqlQuery q;
        // Course two's info is replaced with malformed JSON; the row must still appear, with empty
        // name and description.
        q.prepare("UPDATE courses SET info = '[1,' WHERE cid = ?");
        q.addBindValue(QByteArray::fromHex(Cid(2).toLatin1()));
        QVERIFY(q.exec());
        SCourses screen(nullptr);
        screen.Load();
        WCourse* row = screen.Rows()[0];
        QCOMPARE(row->objectName(), QString("course"));
        auto* name = row->findChild<QLabel*>("name");
        QCOMPARE(name->layoutDirection(), Qt::LeftToRight);
        QVERIFY(name->text().endsWith(QChar(0x2026)));
        QCOMPARE(TipText(name->toolTip()), longName);
        auto* desc = row->findChild<QLabel*>("desc");
        // The description is rendered HTML starting with a left-to-right mark; its bold tag
        // survives as a font-weight style.
        QCOMPARE(QTextDocumentFragment::fromHtml(desc->text()).toPlainText(),
                 QChar(0x200E) + QString("bold words"));
        QVERIFY(desc->text().contains("font-weight:"));
        QCOMPARE(desc->textInteractionFlags(), Qt::NoTextInteraction);
        QVERIFY(screen.Rows()[1]->name.isEmpty() && screen.Rows()[1]->desc.isEmpty());
    }

    // Server text on a course row: the name is text, the description shows only the course's
    // own pictures.
    void hostileCourseRow() {
        // The description tries to load an image outside the course, a device file, a file link
        // and a CSS background; only the course's own data picture may be reached.
        const QString folder = docs_.path() + "/c";
        QDir().mkpath(folder + "/data");
        QImage picture(4, 4, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        QVERIFY(picture.save(folder + "/data/own.png") && picture.save(docs_.path() + "/out.png"));
        const QString name = "<i>N</i>&amp;";
        AddCourse(
            kLid, Cid(1),
            Info(name,
                 "<img src=\"" + docs_.path() +
                     "/out.png\"><img src=\"/dev/zero\"><img src=\"own.png\">"
                     "<a href=\"file://host/share\">x</a><p style=\"background-image:url(/dev/zero)\">y</p>"),
            {}, folder + "/", 1);
        SCourses screen(nullptr);
        screen.Load();
        WCourse* row = screen.Rows()[0];
        auto* nameLabel = row->findChild<QLabel*>("name");
        QCOMPARE(nameLabel->textFormat(), Qt::PlainText);
        // Compared with endsWith since the label text may carry something before the name, while
        // the tooltip must equal the raw name exactly.
        QVERIFY(nameLabel->text().endsWith(name));
        QCOMPARE(TipText(nameLabel->toolTip()), name);
        auto* desc = row->findChild<QLabel*>("desc");
        QCOMPARE(Reaches(desc), QStringList{"img " + QFileInfo(folder + "/data/own.png").absoluteFilePath()});
        QVERIFY(!desc->openExternalLinks());
        // Activating the file link by hand must not hand any URL to the platform.
        emit desc->linkActivated("file://host/share");
        QVERIFY(platform_->urls.isEmpty());
    }

    void search_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("shown");
        // Listed in the order the courses are added with falling last times, which is the order an
        // empty search shows them.
        const QStringList all{"Physics basics", "intro to chemistry", "École du son", "آموزش صدا"};
        QTest::newRow("empty") << "" << all;
        QTest::newRow("lower-case word") << "chemistry" << QStringList{"intro to chemistry"};
        QTest::newRow("typed as written") << "Physics" << QStringList{"Physics basics"};
        QTest::newRow("capital only in the name") << "physics" << QStringList{"Physics basics"};
        QTest::newRow("typed in capitals") << "CHEMISTRY" << QStringList{"intro to chemistry"};
        // Lower-case é must match the capital É, so matching folds case beyond ASCII.
        QTest::newRow("accented capital") << "école" << QStringList{"École du son"};
        QTest::newRow("Arabic script") << "صدا" << QStringList{"آموزش صدا"};
        // The tag name matches, so the search looks at the description's HTML source, not only its
        // rendered text.
        QTest::newRow("description HTML") << "span" << QStringList{"Physics basics"};
        QTest::newRow("nothing") << "zzz" << QStringList{};
    }
    void search() {
        QFETCH(QString, text);
        QFETCH(QStringList, shown);
        AddCourse(kLid, Cid(1), Info("Physics basics", "<span>forces</span>"), {}, docs_.path(), 2);
        AddCourse(kLid, Cid(2), Info("intro to chemistry"), {}, docs_.path(), 1);
        AddCourse(kLid, Cid(3), Info("École du son"), {}, docs_.path(), 0);
        AddCourse(kLid, Cid(4), Info("آموزش صدا"), {}, docs_.path(), -1);
        SCourses screen(nullptr);
        screen.Load();
        screen.search(text);
        QCOMPARE(Names(screen), shown);
        // The no-results label is visible exactly when no row is shown.
        QCOMPARE(!screen.NoResults()->isHidden(), shown.isEmpty());
        QCOMPARE(screen.NoResults()->text(), QString("No Results."));
        QVERIFY(!screen.Welcome());  // a search that finds nothing is no empty library
    }

    void menuEntriesAndPages() {
        const QString folder = docs_.path() + "/menu/";
        AddCourse(kLid, Cid(1), Info("c"), {Entry("vid", 1)}, folder, 1, kSeg);
        SCourses screen(nullptr);
        screen.Load();
        WCourse* row = screen.Rows()[0];
        QObject owner;
        // Nothing to delete: no folder, an empty one, or one holding only the user's own files.
        QVERIFY(!Entry(row->MenuActions(&owner), "Delete Files"));
        QDir().mkpath(folder);
        WriteFile(folder + "notes.txt", 3);
        QVERIFY(!Entry(row->MenuActions(&owner), "Delete Files"));
        // A .dulk file named after the course's entry is content, which makes Delete Files appear.
        WriteFile(folder + Hex(1) + ".dulk", 10);
        QVERIFY(CourseStore::List().value(0).data.isEmpty());  // the list reads no content
        const QList<QAction*> actions = row->MenuActions(&owner);
        QStringList texts;
        for (QAction* a : actions) texts << a->text();
        // The full menu in its fixed order, now that the course has files and a valid segment.
        QCOMPARE(texts,
                 QStringList({"Support Page", "Download Page", "Show Storage Location",
                              "Change Storage Location", "Delete Files", "Reset Progress", "Delete Course"}));
        actions[0]->trigger();
        actions[1]->trigger();
        // Support Page joins base, lid and cid; Download Page joins base, lid and segment, then
        // adds the cid after a '#'.
        QCOMPARE(platform_->urls,
                 QStringList({"https://www.localhost:8801/en/" + kLid + "/" + Cid(1),
                              "https://www.localhost:8801/en/" + kLid + "/" + kSeg + "/#" + Cid(1)}));
    }

    void downloadPageNeedsTheAccessSegment_data() {
        QTest::addColumn<QString>("seg");
        QTest::newRow("none") << QString();
        QTest::newRow("too short") << kSeg.left(31);
        QTest::newRow("not hex") << QString(32, 'g');
        QTest::newRow("path characters") << "0123456789abcdef0123456789ab/../";
    }
    void downloadPageNeedsTheAccessSegment() {
        QFETCH(QString, seg);
        AddCourse(kLid, Cid(1), Info("c"), {}, docs_.path(), 1, seg);
        SCourses screen(nullptr);
        screen.Load();
        QObject owner;
        QAction* page = Entry(screen.Rows()[0]->MenuActions(&owner), "Download Page");
        QVERIFY(page && !page->isEnabled());
        // With any of these segments no download URL is built at all, not just a disabled entry.
        QVERIFY(screen.Rows()[0]->DownloadUrl().isEmpty());
    }

    void showStorageLocation() {
        // The folder does not exist and its name has a space; the exact path must still reach the
        // platform unchanged.
        const QString path = docs_.path() + "/missing folder/";
        AddCourse(kLid, Cid(1), Info("c"), {}, path, 1);
        SCourses screen(nullptr);
        screen.Load();
        WCourse* row = screen.Rows()[0];
        QObject owner;
        Entry(row->MenuActions(&owner), "Show Storage Location")->trigger();
        QCOMPARE(platform_->folders, QStringList{path});
        // When the platform opens the folder, no dialog is shown.
        QVERIFY(!OpenDialog(row));

        auto* failing = new NoFolderPlatform;
        // Installing a platform that fails to open folders switches the same menu entry to showing
        // the path in a dialog.
        Platform::Install(failing);
        Entry(row->MenuActions(&owner), "Show Storage Location")->trigger();
        WDialog* dialog = OpenDialog(row);
        QVERIFY(dialog);
        QCOMPARE(MessageText(dialog), "<div>" + path + "</div>");
        Button(dialog, "Copy")->click();
        QCOMPARE(failing->clipboard, path);
    }

    void changeStorageLocation() {
        AddCourse(kLid, Cid(1), Info("c"), {}, docs_.path() + "/old/", 1);
        SCourses screen(nullptr);
        screen.Load();
        WCourse* row = screen.Rows()[0];
        QObject owner;
        Entry(row->MenuActions(&owner), "Change Storage Location")->trigger();  // cancelled
        QCOMPARE(row->path, docs_.path() + "/old/");
        platform_->chosenFolder = docs_.path() + "/new";
        Entry(row->MenuActions(&owner), "Change Storage Location")->trigger();
        // The chosen folder is stored as given, without a trailing slash, both on the row and in
        // the courses table.
        QCOMPARE(row->path, docs_.path() + "/new");
        QSqlQuery q("SELECT path FROM courses");
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), docs_.path() + "/new");
    }

    void deleteFilesLeavesForeignFiles_data() {
        QTest::addColumn<bool>("foreign");
        QTest::newRow("folder holds only the course") << false;
        QTest::newRow("folder holds the user's files too") << true;
    }
    void deleteFilesLeavesForeignFiles() {
        QFETCH(bool, foreign);
        const QString folder = docs_.path() + QString("/course%1/").arg(foreign);
        // Content names files at several depths: a vid entry with a cover, a txt entry with
        // pictures including one reached through '..', and a nested item with its own picture.
        const QJsonArray content{Entry("vid", 1, {{"img", "cover.png"}}),
                                 Entry("txt", 2, {{"imgs", QJsonArray{"a.png", "../keep.txt"}}}),
                                 QJsonObject{{"items", QJsonArray{QJsonObject{{"img", "deep.png"}}}}}};
        AddCourse(kLid, Cid(1), Info("c"), content, folder, 1);
        for (const QString& f : {Hex(1) + ".dulk", Hex(1) + "L.dulk", Hex(2) + ".dulk",
                                 QString("data/cover.png"), QString("data/a.png"), QString("data/deep.png")})
            WriteFile(folder + f, 10);
        const QStringList keep{"keep.txt", Hex(3) + ".dulk", "data/mine.png", "data/sub/x.png"};
        // keep.txt is referenced only through '..', and the rest are not named by any content
        // entry; all must survive deletion.
        if (foreign)
            for (const QString& f : keep) WriteFile(folder + f, 10);

        SCourses screen(nullptr);
        screen.Load();
        WCourse* row = screen.Rows()[0];
        QObject owner;
        Entry(row->MenuActions(&owner), "Delete Files")->trigger();
        WDialog* dialog = OpenDialog(row);
        QVERIFY(dialog);
        const auto buttons = dialog->findChildren<QPushButton*>();
        // The confirmation offers exactly two buttons, Cancel first; cancelling must leave the
        // course files untouched.
        QCOMPARE(buttons.size(), 2);
        QCOMPARE(buttons[0]->text(), QString("Cancel"));
        buttons[0]->click();
        QVERIFY(QFile::exists(folder + Hex(1) + ".dulk"));

        Entry(row->MenuActions(&owner), "Delete Files")->trigger();
        Button(OpenDialog(row), "Delete Files")->click();
        if (!foreign) {
            // With nothing of the user's left, the folder itself is removed.
            QVERIFY(!QDir(folder).exists());
        } else {
            QStringList left;
            QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext()) left << QDir(folder).relativeFilePath(it.next());
            left.sort();
            QStringList expected = keep;
            expected.sort();
            QCOMPARE(left, expected);
        }
        // Deleting files keeps the course in the list.
        QCOMPARE(screen.Rows().size(), 1);
    }

    void deleteCourseKeepsFiles() {
        AddCourse(kLid, Cid(1), Info("gone"), {Entry("vid", 1)}, docs_.path() + "/", 2);
        AddCourse(kLid, Cid(2), Info("stays"), {}, docs_.path() + "/", 1);
        WriteFile(docs_.path() + "/" + Hex(1) + ".dulk", 10);
        SCourses screen(nullptr);
        screen.Load();
        QSignalSpy changed(&screen, &SCourses::Changed);
        QObject owner;
        // Deleting the course removes its record only: after Changed and a reload only the other
        // course remains, while its content file stays on disk.
        Entry(screen.Rows()[0]->MenuActions(&owner), "Delete Course")->trigger();
        WDialog* dialog = OpenDialog(screen.Rows()[0]);
        QCOMPARE(MessageText(dialog), "<div>Delete " + Bidi::Name("gone") + " Course?</div>");
        Button(dialog, "Delete Course")->click();
        QVERIFY(changed.wait(1000));
        screen.Load();
        QCOMPARE(Names(screen), QStringList{"stays"});
        QVERIFY(QFile::exists(docs_.path() + "/" + Hex(1) + ".dulk"));
    }
};

QX_TEST_MAIN(TestSCourses)
#include "tst_scourses.moc"
