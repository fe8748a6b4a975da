/*
 * Tests notes, key handling and the now-playing report to the platform, using a real window over a
 * fresh store, a RecordingPlatform and a FakeEngine. init creates a store numbered by run_,
 * installs the platform, adds one course and opens it in a new window; cleanup tears these down
 * with the window first. Playback is faked by calling the window's Playback hooks directly
 * (OnStarted, OnPlaying, Play), and the FakeEngine's calls list records what the window asked it
 * to do. Shown and Sheet read the notes screen and the key sheet back, so the checks compare plain
 * strings.
 */
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>

#include "common/FakeEngine.h"
#include "common/RecordingPlatform.h"
#include "core/BuildSettings.h"
#include "core/CourseStore.h"
#include "core/NoteStore.h"
#include "library/LibraryFixture.h"
#include "library/SCourse.h"
#include "library/SNotes.h"
#include "library/WMedia.h"
#include "library/WNote.h"
#include "library/WSide.h"
#include "overlays/MError.h"
#include "overlays/WKeys.h"
#include "player/WFoot.h"
#include "player/WGain.h"
#include "player/WMain.h"
#include "widgets/BButton.h"
#include "widgets/WNoteEdit.h"

using namespace Lib;

namespace {

// The hex forms go to AddCourse; the byte forms below go to the window and to NoteStore.
const QString kLid = "00112233445566778899aabb";
const QString kCid = "ccccccccccccccccccccc001";
const QByteArray kLidBytes = QByteArray::fromHex(kLid.toLatin1());
const QByteArray kCidBytes = QByteArray::fromHex(kCid.toLatin1());

// The bytes of Hex(n). The tests match these against the ids of the entries that Content builds
// with the same n.
QByteArray Id(int n) {
    return QByteArray::fromHex(Hex(n).toLatin1());
}

// A single KeyPress sent synchronously to w itself, with no release and no routing to the focused
// child. The text lets keys such as "n" or "?" arrive as typed characters.
void Press(QWidget* w, int key, const QString& text = QString(),
           Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(w, &press);
}

// A note for Markdown's input only. It is never stored, so the leading 0 is not checked anywhere.
NoteStore::Note Note(int item, int second, const QString& text) {
    return {0, Id(item), second, text};
}

// The warnings logged while it lives, as "category: text".
struct Warnings {
    // Static because the handler is a lambda without captures, as qInstallMessageHandler needs,
    // and so it cannot reach an instance.
    static inline QStringList seen;
    QtMessageHandler before;
    Warnings() {
        seen.clear();
        // The previous handler is kept for the destructor and is not called meanwhile, so warnings
        // are recorded instead of printed while this lives.
        before = qInstallMessageHandler(
            [](QtMsgType type, const QMessageLogContext& context, const QString& text) {
                // Only warnings are kept; debug, info and critical messages are dropped.
                if (type == QtWarningMsg)
                    seen << QString(context.category) + ": " + text;
            });
    }
    ~Warnings() { qInstallMessageHandler(before); }
    // The category must match whole, up to ": ", so "qx.store" does not also match a longer
    // category that starts with it.
    bool Any(const QString& category, const QString& part) const {
        for (const QString& line : seen)
            if (line.startsWith(category + ": ") && line.contains(part))
                return true;
        return false;
    }
};
}  // namespace

class TestNotes : public QObject {
    Q_OBJECT
    int run_ = 0;
    std::unique_ptr<Store_> store_;
    RecordingPlatform* platform_ = nullptr;
    std::unique_ptr<Win> win_;
    FakeEngine* engine_ = nullptr;
    // One temporary folder for the whole run. It holds the course files and the exports of every
    // test.
    QTemporaryDir docs_;

    // engine_ points into the engine the window now owns, so it is valid only while win_ lives.
    void NewWindow() {
        win_ = std::make_unique<Win>();
        auto engine = std::make_unique<FakeEngine>();
        engine_ = engine.get();
        win_->SetEngine(std::move(engine));
    }
    // [vid1 "Intro", seg "Part *B*", vid2 "Loops [advanced]", aud3]
    QJsonArray Content(const QString& second = "Loops [advanced]") const {
        // Four entries: two lessons, a segment without an id and an audio item. In the checks
        // below, Item(0) is "Intro" and Item(1) is the second lesson. Intro's "time" of 185000 is
        // reported as a length of 185 s.
        return {Entry("vid", 1, {{"name", "Intro"}, {"time", 185000}}),
                QJsonObject{{"type", "seg"}, {"name", "Part *B*"}, {"stat", 1}},
                Entry("vid", 2, {{"name", second}}), Entry("aud", 3)};
    }
    void OpenCourse() {
        win_->Course(kLidBytes, kCidBytes);
        // The window may show the course after the call returns, so it is polled for up to 10 s.
        QTRY_VERIFY_WITH_TIMEOUT(win_->Side()->Course() && win_->Side()->Course()->isVisible(), 10000);
    }
    // value returns null for an index out of range instead of failing.
    WContent* Item(int i) { return win_->Side()->Course()->Items().value(i); }
    SNotes* Notes() { return win_->Side()->Notes(); }
    WFoot* Foot() { return win_->Main()->Foot(); }
    // An item playing at a second.
    void Playing(int item, int second) {
        // Stands in for the engine: the item opens, reports that it started at 640×360 and is at
        // the given second, and is then told to play.
        win_->OpenItem(Item(item));
        win_->Playback()->OnStarted(Item(item)->id, 640, 360);
        win_->Playback()->OnPlaying(second, false);
        win_->Playback()->Play(Engine::PlayRequest::Play);
    }
    // What the notes screen shows: "item name|time|text" per row, in order.
    QStringList Shown() {
        // Rows follow the screen's order. The item name is looked up by note id, so a note whose
        // item is gone shows an empty name. The time is the button's text, so 75 s shows as
        // "1:15".
        QStringList out;
        for (WNote* row : Notes()->Rows()) {
            QString item;
            for (WContent* c : win_->Side()->Course()->Items())
                if (c->id == row->Note().mid)
                    item = c->name;
            out << item + "|" + row->TimeButton()->text() + "|" + row->Note().text;
        }
        return out;
    }
    WDialog* Sheet() {
        // Only a visible dialog that holds a WKeys counts. Null when the sheet is not open.
        for (WDialog* d : win_->findChildren<WDialog*>())
            if (d->isVisible() && d->findChild<WKeys*>())
                return d;
        return nullptr;
    }

private slots:
    void initTestCase() {
        BuildSettings b = BuildSettings::Compiled();
        b.app = "127.0.0.1:1";  // no publisher: courses open from the store
        BuildSettings::Set(b);
    }
    // Each test starts from a new store, a new platform and a new window, with the course open.
    // The course name is full of markup characters, to test escaping in Markdown and in file
    // names.
    void init() {
        store_ = std::make_unique<Store_>(++run_);
        QVERIFY(store_->opened);
        platform_ = new RecordingPlatform;
        Platform::Install(platform_);
        AddCourse(kLid, kCid, {{"name", "C++ <fast> & #1"}}, Content(), docs_.path() + "/course/", 5);
        NewWindow();
        OpenCourse();
    }
    void cleanup() {
        // The window goes first, before the platform and the store it uses.
        win_.reset();
        Platform::Install(nullptr);
        store_.reset();
    }

    // ---- notes ----

    // Written with the key and the button, kept through a restart of the program and a new
    // synchronisation that renames an item and moves it, listed by course order and time.
    void notesSurviveRestartAndSynchronisation() {
        // Item(1) at 75 s: the note below must read "1:15".
        Playing(1, 75);
        Press(win_.get(), Qt::Key_N, "n");
        WNoteEdit* field = Foot()->NoteEdit();
        QVERIFY(field->isVisible());
        QTest::keyClicks(field, "Ask about ranges");
        // The position moves on while typing, and the stored note still shows 1:15, not 1:20.
        win_->Playback()->OnPlaying(80, false);  // the note keeps the second it was opened at
        QTest::keyClick(field, Qt::Key_Return);
        QVERIFY(!field->isVisible());
        // The foot's button opens the same field. Enter with no text stores a bookmark at 0:03.
        Playing(0, 3);
        Foot()->NoteButton()->click();
        QTest::keyClick(field, Qt::Key_Enter);  // no text: a bookmark
        // Escape throws the typed text away, so "dropped" never reaches the store.
        Playing(0, 3);
        Press(win_.get(), Qt::Key_N, "n");
        QTest::keyClicks(field, "dropped");
        QTest::keyClick(field, Qt::Key_Escape);
        QVERIFY(!field->isVisible());
        // Sorted by course order first, then by time: Intro's bookmark comes before the second
        // lesson's note.
        const QStringList expected{"Intro|0:03|", "Loops [advanced]|1:15|Ask about ranges"};
        QCOMPARE(Shown(), expected);

        // Closing and reopening the store stands in for a restart, so the notes below come from
        // the store alone.
        win_->close();
        win_.reset();
        Store::Close();
        QVERIFY(Store::Open());
        NewWindow();
        OpenCourse();
        QCOMPARE(Shown(), expected);

        // The publisher renames the second lesson and puts it first.
        Server::CourseAnswer answer;
        answer.hasCourse = true;
        answer.info = {{"name", "C++ <fast> & #1"}};
        const QJsonArray content = Content("Loops, renamed");
        // The second lesson moves first and the segment is left out. Notes follow the item's id,
        // so the note shows the new name and moves to the top.
        answer.data = {content[2], content[0], content[3]};
        // An invalid return value here means the answer was saved without error.
        QVERIFY(!CourseStore::SaveAnswer(kLidBytes, kCidBytes, answer, 9, QString()).isValid());
        win_->CloseCourse(0, 0, QString());
        OpenCourse();
        QCOMPARE(Shown(), QStringList({"Loops, renamed|1:15|Ask about ranges", "Intro|0:03|"}));
        // Another course of the same package shares none of them.
        QVERIFY(NoteStore::List(kLidBytes, QByteArray::fromHex(Hex(9).toLatin1())).isEmpty());
    }

    // A note the store refuses at the player's foot is told, logged with the store's reason, and
    // kept in its open field; Enter stores it once the store takes it again.
    void refusedNoteAtTheFootIsToldAndKept_data() {
        // Each row breaks the store with one statement, names the text the store's warning must
        // contain, and repairs it with another.
        QTest::addColumn<QString>("refuse");
        QTest::addColumn<QString>("allow");
        QTest::addColumn<QString>("reason");  // what SQLite said, in the log line
        QTest::newRow("notes table damaged") << "ALTER TABLE notes RENAME TO notes_away"
                                             << "ALTER TABLE notes_away RENAME TO notes"
                                             << "no such table";
        QTest::newRow("store read-only") << "PRAGMA query_only = 1"
                                         << "PRAGMA query_only = 0"
                                         << "readonly";
    }
    void refusedNoteAtTheFootIsToldAndKept() {
        QFETCH(QString, refuse);
        QFETCH(QString, allow);
        QFETCH(QString, reason);
        Playing(1, 75);
        Press(win_.get(), Qt::Key_N, "n");
        WNoteEdit* field = Foot()->NoteEdit();
        QTest::keyClicks(field, "worth keeping");
        // Run on the default database connection, which the store's own statements must be using
        // for the refusal to show.
        QVERIFY(QSqlQuery().exec(refuse));
        {
            // Scoped, so the previous message handler is back before the dialog checks. On
            // failure, every warning seen is printed.
            Warnings warnings;
            QTest::keyClick(field, Qt::Key_Return);
            QVERIFY2(warnings.Any("qx.store", reason), qPrintable(warnings.seen.join('\n')));
        }
        WDialog* dialog = OpenDialog(win_.get());
        QVERIFY(dialog);
        QVERIFY(MessageText(dialog).contains("Note Not Stored."));
        Button(dialog, "Close")->click();
        QTRY_VERIFY(!OpenDialog(win_.get()));
        // After the refusal the field stays open with the text the learner typed.
        QVERIFY(field->isVisible());
        QCOMPARE(field->text(), QString("worth keeping"));

        QVERIFY(QSqlQuery().exec(allow));
        // With the store repaired, the same Enter stores the note and closes the field without a
        // dialog.
        QTest::keyClick(field, Qt::Key_Return);
        QVERIFY(!OpenDialog(win_.get()));
        QVERIFY(!field->isVisible());
        QCOMPARE(Shown(), QStringList{"Loops [advanced]|1:15|worth keeping"});
    }

    // Nothing to note without a lesson playing: an article or no item at all.
    void noNoteWithoutMedia() {
        // Right after init no item has been opened, so N opens nothing and the list stays empty,
        // with nothing to export.
        Press(win_.get(), Qt::Key_N, "n");
        QVERIFY(!Foot()->NoteEdit()->isVisible());
        QVERIFY(Notes()->Empty()->isVisibleTo(Notes()));
        QVERIFY(!Notes()->ExportButton()->isEnabled());
    }

    // A note opens its item at its second; the open item only seeks; notes are edited and
    // deleted in place.
    void notesOpenEditAndDelete() {
        // Added out of order; the screen lists Intro's "first" as row 0 and "later" as row 1.
        NoteStore::Add(kLidBytes, kCidBytes, Id(2), 42, "later");
        NoteStore::Add(kLidBytes, kCidBytes, Id(1), 7, "first");
        win_->Side()->Course()->NotesButton()->click();
        QVERIFY(Notes()->isVisible() && !win_->Side()->Course()->isVisible());
        QCOMPARE(Notes()->Rows().size(), 2);

        Notes()->Rows()[1]->TimeButton()->click();
        QCOMPARE(win_->Session()->ActiveItem(), Item(1));
        // Opening the item only plays it. The seek to 42 waits for the item to report that it
        // started.
        QCOMPARE(engine_->calls, QStringList({"play Loops [advanced]"}));
        win_->Playback()->OnStarted(Item(1)->id, 640, 360);
        QCOMPARE(engine_->calls, QStringList({"play Loops [advanced]", "seek 42 0"}));
        // A second start report adds no second seek.
        win_->Playback()->OnStarted(Item(1)->id, 640, 360);  // once only
        // Clicking the row of the item already open seeks again without playing it again: three
        // calls, the last a seek.
        QTest::mouseClick(Notes()->Rows()[1], Qt::LeftButton);
        QCOMPARE(engine_->calls.last(), QString("seek 42 0"));
        QCOMPARE(engine_->calls.size(), 3);

        WNote* row = Notes()->Rows()[0];
        row->EditButton()->click();
        QVERIFY(row->Field()->isVisible());
        QCOMPARE(row->Field()->text(), QString("first"));
        row->Field()->selectAll();
        QTest::keyClicks(row->Field(), "rewritten");
        // Escape ends the edit and the label keeps the old text.
        QTest::keyClick(row->Field(), Qt::Key_Escape);
        QCOMPARE(row->TextLabel()->text(), QString("first"));
        row->EditButton()->click();
        row->Field()->clear();
        // Leading and trailing spaces are trimmed and inner runs collapse, giving "rewritten
        // twice".
        QTest::keyClicks(row->Field(), "  rewritten   twice ");
        QTest::keyClick(row->Field(), Qt::Key_Return);
        QVERIFY(!row->Field()->isVisible());
        QCOMPARE(NoteStore::List(kLidBytes, kCidBytes).constFirst().text, QString("rewritten twice"));

        // Removal may land after the click, hence the polling. The store is checked as well as the
        // screen.
        Notes()->Rows()[1]->DeleteButton()->click();
        QTRY_COMPARE(Notes()->Rows().size(), 1);
        QCOMPARE(NoteStore::List(kLidBytes, kCidBytes).size(), 1);
        Notes()->Rows()[0]->DeleteButton()->click();
        QTRY_VERIFY(Notes()->Rows().isEmpty());
        QVERIFY(Notes()->Empty()->isVisible());

        Notes()->Back()->click();
        QVERIFY(win_->Side()->Course()->isVisible());
    }

    // Two items with notes, a bookmark, a time past the hour and titles full of markup.
    void markdownOfTwoItems() {
        // Titles escape + < > # [ ] and _ with a backslash, but & is kept. Note texts keep their
        // markup but collapse spaces. A bookmark gives "- [0:03]" with nothing after it. 65 s is
        // "1:05" and 3725 s is "1:02:05".
        const QString markdown = SNotes::Markdown(
            "C++ <fast> & #1", {{"Intro", {Note(1, 3, ""), Note(1, 65, "Why *this*  matters")}},
                                {"Loops [advanced] _2_", {Note(2, 3725, "Ask")}}});
        QCOMPARE(markdown, QString("# C\\+\\+ \\<fast\\> & \\#1\n"
                                   "\n"
                                   "## Intro\n"
                                   "\n"
                                   "- [0:03]\n"
                                   "- [1:05] Why *this* matters\n"
                                   "\n"
                                   "## Loops \\[advanced\\] \\_2\\_\n"
                                   "\n"
                                   "- [1:02:05] Ask\n"));
    }

    // The export writes what the screen holds where the learner chose; a cancel writes nothing.
    void exportWritesTheChosenFile() {
        NoteStore::Add(kLidBytes, kCidBytes, Id(2), 10, "b");
        NoteStore::Add(kLidBytes, kCidBytes, Id(1), 20, "a");
        // A note of another course of the same package must not reach the export.
        NoteStore::Add(kLidBytes, QByteArray::fromHex(Hex(9).toLatin1()), Id(1), 5, "other course");
        win_->Side()->ShowNotes();
        // chosenFile is still empty, so this stands for a cancel. The suggested name replaces <
        // and > with '-'.
        Notes()->ExportButton()->click();  // nothing chosen
        QVERIFY(platform_->suggestedFile.endsWith("/C++ -fast- & #1.md"));

        platform_->chosenFile = docs_.filePath("out/notes.md");
        QDir().mkpath(docs_.filePath("out"));
        Notes()->ExportButton()->click();
        QFile file(platform_->chosenFile);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The file holds what the screen shows: Intro's "a" at 0:20 first, then "b" under the
        // second lesson, and nothing from the other course.
        QCOMPARE(QString::fromUtf8(file.readAll()),
                 QString("# C\\+\\+ \\<fast\\> & \\#1\n\n## Intro\n\n- [0:20] a\n\n"
                         "## Loops \\[advanced\\]\n\n- [0:10] b\n"));

        // A folder that cannot be written says so.
        platform_->chosenFile = docs_.filePath("missing/notes.md");
        Notes()->ExportButton()->click();
        WDialog* refusal = OpenDialog(win_.get());
        QVERIFY(refusal);
        refusal->close();
    }

    // ---- keys ----

    // A field being typed in keeps every key: the window neither pauses, steps the volume,
    // leaves full screen nor opens the sheet.
    void keysStayWithTheField_data() {
        QTest::addColumn<int>("key");
        // text is what the field must hold afterwards. Only Space and N type a character.
        QTest::addColumn<QString>("text");
        QTest::newRow("space") << int(Qt::Key_Space) << " ";
        QTest::newRow("up") << int(Qt::Key_Up) << "";
        QTest::newRow("down") << int(Qt::Key_Down) << "";
        QTest::newRow("escape") << int(Qt::Key_Escape) << "";
        QTest::newRow("enter") << int(Qt::Key_Return) << "";
        QTest::newRow("f11") << int(Qt::Key_F11) << "";
        QTest::newRow("f1") << int(Qt::Key_F1) << "";
        QTest::newRow("n") << int(Qt::Key_N) << "n";
    }
    void keysStayWithTheField() {
        QFETCH(int, key);
        QFETCH(QString, text);
        Playing(0, 30);
        // Playing and full screen, so a key that slipped through to the window would show as a
        // pause, a leaving of full screen or a change of pgain.
        win_->showFullScreen();
        SCourse* course = win_->Side()->Course();
        // The search button shows the course's field, which then takes the focus.
        course->SearchButton()->click();
        QLineEdit* field = course->Field();
        field->setFocus();
        QCOMPARE(win_->focusWidget(), field);
        const int gain = store_->settings->pgain;
        // Sent to the field as a full press and release, so the field handles it first.
        QTest::keyClick(field, Qt::Key(key), Qt::NoModifier);
        QVERIFY(win_->Playback()->Playing());
        QVERIFY(win_->isFullScreen());
        QCOMPARE(store_->settings->pgain.load(), gain);
        QVERIFY(!Sheet());
        QVERIFY(!Foot()->NoteEdit()->isVisible());
        QCOMPARE(field->text(), text);
    }

    // Space and Up in the note field: a space and nothing else.
    void noteFieldKeepsItsKeys() {
        Playing(0, 30);
        Press(win_.get(), Qt::Key_N, "n");
        WNoteEdit* field = Foot()->NoteEdit();
        // N opens the note field and hands it the focus.
        QCOMPARE(win_->focusWidget(), field);
        const int gain = store_->settings->pgain;
        // The space goes into the text instead of pausing, and Up below leaves pgain as it was.
        QTest::keyClicks(field, "a b");
        QTest::keyClick(field, Qt::Key_Up);
        QTest::keyClick(field, Qt::Key_Return);
        QVERIFY(win_->Playback()->Playing());
        QVERIFY(!win_->isFullScreen());
        QCOMPARE(store_->settings->pgain.load(), gain);
        QCOMPARE(NoteStore::List(kLidBytes, kCidBytes).constFirst().text, QString("a b"));
        // The keys are the window's again.
        QVERIFY(!Foot()->NoteEdit()->hasFocus());
        Press(win_.get(), Qt::Key_Space, " ");
        QVERIFY(!win_->Playback()->Playing());
    }

    void keySheetOpensAndEscapeClosesIt_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("modifiers");
        // "?" comes with Shift, as a keyboard sends it. F1 carries no text.
        QTest::newRow("?") << int(Qt::Key_Question) << "?" << int(Qt::ShiftModifier);
        QTest::newRow("F1") << int(Qt::Key_F1) << "" << int(Qt::NoModifier);
    }
    void keySheetOpensAndEscapeClosesIt() {
        QFETCH(int, key);
        QFETCH(QString, text);
        QFETCH(int, modifiers);
        Press(win_.get(), key, text, Qt::KeyboardModifiers(modifiers));
        // QPointer turns null if closing the sheet deletes it, which the check after Escape allows
        // for.
        QPointer<WDialog> sheet = Sheet();
        QVERIFY(sheet);
        QStringList texts;
        // The keys are isolates of their own, to keep their order in a right-to-left sheet.
        for (QLabel* label : sheet->findChildren<QLabel*>())
            texts << label->text().remove(QChar(0x2066)).remove(QChar(0x2069));
        // Each label must match whole: the key column joins several keys with ", " and the action
        // column holds the descriptions.
        for (const char* expected : {"N", "?, F1", "Enter, F11", "Note at this second", "Move the window"})
            QVERIFY2(texts.contains(expected), expected);
        QTest::keyClick(sheet, Qt::Key_Escape);
        QTRY_VERIFY(!sheet || !sheet->isVisible());
        QVERIFY(!Sheet());
    }

    // F11 toggles full screen and T the pin; Escape leaves full screen, then closes
    // the error overlay, then goes back from the notes to the course, and no further.
    void fullScreenAndEscape() {
        Press(win_.get(), Qt::Key_F11);
        QVERIFY(win_->isFullScreen());
        Press(win_.get(), Qt::Key_F11);
        QVERIFY(!win_->isFullScreen());
        Press(win_.get(), Qt::Key_T);
        // The pin is checked both on the window and on what reached the platform.
        QVERIFY(win_->Chrome()->Pinned() && platform_->topmost);
        Press(win_.get(), Qt::Key_T);
        QVERIFY(!win_->Chrome()->Pinned() && !platform_->topmost);

        // Three layers at once: the notes screen, an error overlay and full screen. Each Escape
        // below peels off one of them, in that order.
        win_->Side()->ShowNotes();
        win_->Main()->ShowError(3, 99, QString());
        win_->showFullScreen();
        Press(win_.get(), Qt::Key_Escape);
        QVERIFY(!win_->isFullScreen());
        QVERIFY(win_->Main()->ErrorOverlay()->isVisible());
        Press(win_.get(), Qt::Key_Escape);
        QVERIFY(!win_->Main()->ErrorOverlay()->isVisible());
        QVERIFY(Notes()->isVisible());
        Press(win_.get(), Qt::Key_Escape);
        QVERIFY(!Notes()->isVisible() && win_->Side()->Course()->isVisible());
        // A separate event, so its accepted flag can be read. Not accepted means the window let it
        // go on to its parent.
        QKeyEvent last(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(win_.get(), &last);
        QVERIFY(!last.isAccepted());
        QVERIFY(win_->Side()->Course()->isVisible());
    }

    // ---- what plays, for the desktop ----

    void nowPlayingReachesThePlatform() {
        Playing(0, 12);
        // Opening the item reports it to the platform once.
        QCOMPARE(platform_->playing.size(), 1);
        const Platform::NowPlaying now = platform_->playing.constLast();
        QCOMPARE(now.id, Hex(1));
        QCOMPARE(now.title, QString("Intro"));
        QCOMPARE(now.album, QString("C++ <fast> & #1"));
        // The entry's time of 185000 arrives as 185 s in microseconds.
        QCOMPARE(now.lengthUs, qint64(185) * 1000000);
        // Positions go to the platform in microseconds, paired with a flag: 12 s becomes 12000000,
        // and OnPlaying(50, true) below gives (50000000, true).
        QCOMPARE(platform_->positions.constLast(), qMakePair(qint64(12000000), false));
        win_->Playback()->OnPlaying(50, true);
        QCOMPARE(platform_->positions.constLast(), qMakePair(qint64(50000000), true));
        win_->Session()->CloseItem(false, false);
        // Closing the item reports an entry with an empty id.
        QVERIFY(platform_->playing.constLast().id.isEmpty());
    }
};

QX_TEST_MAIN(TestNotes)
#include "tst_notes.moc"
