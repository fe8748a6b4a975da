#include <QSignalSpy>
#include <QSqlQuery>

#include "app/CourseSession.h"
#include "app/PlaybackControl.h"
#include "common/FakeEngine.h"
#include "core/Bidi.h"
#include "core/BuildSettings.h"
#include "core/ErrorCode.h"
#include "core/NoteStore.h"
#include "core/Server.h"
#include "library/LibraryFixture.h"
#include "library/SCourse.h"
#include "library/WExam.h"
#include "library/WMedia.h"

using namespace Lib;

namespace {
const QString kLid = "00112233445566778899aabb";
const QString kCid = "ccccccccccccccccccccc001";
const QByteArray kLidBytes = QByteArray::fromHex(kLid.toLatin1());
const QByteArray kCidBytes = QByteArray::fromHex(kCid.toLatin1());

// Shows nothing: records what the session asks, builds the rows a course screen would.
struct FakeView : CourseSession::View {
    QStringList calls;
    SCourse course;
    bool noteField = false;

    void ShowOpening() override { calls << "opening"; }
    void ShowCourse(const CourseSync::Result& r,
                    std::function<void(const QList<WContent*>&)> shown) override {
        course.Build(r.folder, r.info, r.data, r.user, [this, shown] { shown(course.Items()); });
    }
    void OpeningEnded(bool opened, int code, int) override {
        calls << QString("opened %1 %2").arg(opened).arg(code);
    }
    void PictureArrived(const QString&) override {}
    void ShowLibrary(int code, int, const QString&) override { calls << QString("library %1").arg(code); }
    void ShowItem(WContent* item) override { calls << "show " + item->name; }
    void ItemClosed(bool keepView) override { calls << QString("closed %1").arg(keepView); }
    void ShowNext(MNext::Mode mode, const QString& name) override {
        calls << QString("next %1 %2").arg(mode).arg(name);
    }
    void ShowError(int code, int, const QString&) override { calls << QString("error %1").arg(code); }
    void ShowProgress(const QHash<QByteArray, Progress::Item>&) override {}
    void NotesChanged() override {}
    void ShowNoteField(int second) override {
        noteField = true;
        calls << QString("note field %1").arg(second);
    }
    void CloseNoteField() override { noteField = false; }
    void NoteRefused() override { calls << "note refused"; }
    void ResultRefused(const QString& exam) override { calls << "result refused " + exam; }
    bool StoreError(const QSqlError& error) override { return error.type() != QSqlError::NoError; }
    void ExamRunningNotice() override { calls << "exam running"; }
    void ShowNotice(int code) override { calls << QString("notice %1").arg(code); }
};

int StoredPosition(int item) {
    QSqlQuery q;
    q.prepare("SELECT num FROM metas WHERE id = ? AND key = 0");
    q.addBindValue(QByteArray::fromHex(Hex(item).toLatin1()));
    return q.exec() && q.next() ? q.value(0).toInt() : -1;
}

// "<item> <second> <text>" of every stored note.
QStringList Notes() {
    QStringList out;
    for (const NoteStore::Note& n : NoteStore::List(kLidBytes, kCidBytes))
        out << QString("%1 %2 %3").arg(n.mid.toHex().right(1).toInt(nullptr, 16)).arg(n.second).arg(n.text);
    return out;
}
}  // namespace

// The session's life without a window: every way an item's life can end keeps what the learner
// made, and the course's edges are respected.
class TestSession : public QObject {
    Q_OBJECT
    int run_ = 0;
    std::unique_ptr<Store_> store_;
    std::unique_ptr<FakeView> view_;
    std::unique_ptr<Server> server_;
    std::unique_ptr<PlaybackControl> playback_;
    std::unique_ptr<CourseSession> session_;
    FakeEngine* engine_ = nullptr;
    QTemporaryDir docs_;

    WContent* Item(int n) { return view_->course.Items().value(n - 1); }

    // seg A [vid1 600 s, vid2 600 s, txt3], the first lesson stored at 8:16.
    void OpenCourse() {
        AddCourse(
            kLid, kCid, {{"name", "Course"}},
            {QJsonObject{{"type", "seg"}, {"name", "A"}, {"stat", 1}}, Entry("vid", 1, {{"time", 600000}}),
             Entry("vid", 2, {{"time", 600000}}), Entry("txt", 3), Entry("exm", 4)},
            docs_.path() + "/course/", 5, "0123456789abcdef0123456789abcdef");
        Progress::SavePosition(QByteArray::fromHex(Hex(1).toLatin1()), 496);
        session_->Open(kLidBytes, kCidBytes);
        QTRY_VERIFY_WITH_TIMEOUT(session_->CourseOpen(), 10000);
        QCOMPARE(view_->course.Items().size(), 4);
    }

    // One step of a sequence: open N, pos S, jump S, note TEXT, pause, end, error, close,
    // switch N, quit, course, accept, cancel, kill (nothing: the program is gone).
    void Step(const QString& step) {
        const QString verb = step.section(' ', 0, 0);
        const QString arg = step.section(' ', 1);
        if (verb == "open")
            session_->OpenItem(Item(arg.toInt()));
        else if (verb == "pos")
            playback_->OnPlaying(arg.toInt(), false);
        else if (verb == "run")  // a second-by-second run up to arg
            for (int s = qMax(0, session_->Position()); s <= arg.toInt(); ++s) playback_->OnPlaying(s, false);
        else if (verb == "jump")
            playback_->OnPlaying(arg.toInt(), true);
        else if (verb == "note") {
            session_->AddNote();
            session_->SetNoteText(arg);
        } else if (verb == "pause")
            playback_->Play(Engine::PlayRequest::Pause);
        else if (verb == "end")
            playback_->OnEnded();
        else if (verb == "error")
            playback_->OnError(ErrorCode::Network, 0, QString());
        else if (verb == "close")
            session_->CloseItem(false, false);
        else if (verb == "quit")
            session_->CloseItem(true, true);
        else if (verb == "course")
            session_->Close(0, 0, QString());
        else if (verb == "accept")
            session_->NextAccepted();
        else if (verb == "cancel")
            session_->NextCancelled();
        else
            QVERIFY2(verb == "kill", qPrintable("unknown step " + step));
    }

private slots:
    void initTestCase() {
        // A port nothing listens on: every request fails at once as a network error.
        BuildSettings b = BuildSettings::Compiled();
        b.app = "127.0.0.1:1";
        BuildSettings::Set(b);
    }
    void init() {
        store_ = std::make_unique<Store_>(++run_);
        QVERIFY(store_->opened);
        view_ = std::make_unique<FakeView>();
        server_ = std::make_unique<Server>();
        playback_ = std::make_unique<PlaybackControl>();
        auto engine = std::make_unique<FakeEngine>();
        engine_ = engine.get();
        playback_->SetEngine(std::move(engine));
        session_ = std::make_unique<CourseSession>(server_.get(), playback_.get(), view_.get());
        OpenCourse();
    }
    void cleanup() {
        session_.reset();
        playback_.reset();
        server_.reset();
        view_.reset();
        store_.reset();
    }

    void lifecycle_data() {
        QTest::addColumn<QString>("steps");
        QTest::addColumn<int>("position");  // stored for the first lesson
        QTest::addColumn<QStringList>("notes");
        QTest::addColumn<QString>("state");
        const QStringList none;
        // Before the first report the stored place stays, however the item goes.
        QTest::newRow("close before a report") << "open 1, close" << 496 << none << "Open";
        QTest::newRow("switch before a report") << "open 1, open 2, pos 20" << 496 << none << "Playing";
        QTest::newRow("error before a report") << "open 1, error" << 496 << none << "Open";
        QTest::newRow("quit before a report") << "open 1, quit" << 496 << none << "Open";
        QTest::newRow("course closed before a report") << "open 1, course" << 496 << none << "Closed";
        // Once it plays, every edge stores where it was.
        QTest::newRow("close") << "open 1, pos 496, run 530, close" << 530 << none << "Open";
        QTest::newRow("switch") << "open 1, pos 496, run 530, open 3" << 530 << none << "Showing";
        QTest::newRow("error") << "open 1, pos 496, run 530, error" << 530 << none << "Open";
        QTest::newRow("end") << "open 1, pos 496, run 599, end" << 599 << none << "Open";
        QTest::newRow("pause") << "open 1, pos 496, run 533, pause, kill" << 533 << none << "Playing";
        QTest::newRow("seek") << "open 1, pos 496, run 502, jump 40, kill" << 40 << none << "Playing";
        // A kill loses no more than the last few seconds.
        QTest::newRow("kill while playing") << "open 1, pos 496, run 533, kill" << 531 << none << "Playing";
        QTest::newRow("kill at once") << "open 1, pos 200, kill" << 200 << none << "Playing";
        // A note being written is kept at the second it was opened, whatever closes the item.
        QTest::newRow("note, lesson ends")
            << "open 1, pos 30, note typed, run 599, end" << 599 << QStringList{"1 30 typed"} << "Open";
        QTest::newRow("note, next lesson taken") << "open 1, pos 30, note typed, run 599, end, accept" << 599
                                                 << QStringList{"1 30 typed"} << "Starting";
        QTest::newRow("note, switch")
            << "open 1, pos 30, note typed, open 2" << 30 << QStringList{"1 30 typed"} << "Starting";
        QTest::newRow("note, error") << "open 1, pos 30, note typed, error" << 30 << QStringList{"1 30 typed"}
                                     << "Open";
        QTest::newRow("note, quit") << "open 1, pos 30, note typed, quit" << 30 << QStringList{"1 30 typed"}
                                    << "Open";
        QTest::newRow("note, course closed")
            << "open 1, pos 30, note typed, course" << 30 << QStringList{"1 30 typed"} << "Closed";
        QTest::newRow("empty note field") << "open 1, pos 30, note , close" << 30 << none << "Open";
    }
    void lifecycle() {
        QFETCH(QString, steps);
        QFETCH(int, position);
        QFETCH(QStringList, notes);
        QFETCH(QString, state);
        for (const QString& step : steps.split(", ")) Step(step);
        QCOMPARE(StoredPosition(1), position);
        QCOMPARE(Notes(), notes);
        static const QStringList states{"Closed", "Opening", "Open", "Starting", "Playing", "Showing"};
        QCOMPARE(states.value(int(session_->CurrentState())), state);
    }

    // Each stretch watched reaches the publisher's queue once, from where it was resumed.
    void viewingFromTheResumedSecond() {
        QSignalSpy reported(session_.get(), &CourseSession::ViewingReported);
        for (const char* step : {"open 1", "pos 496", "run 530", "close"}) Step(step);
        QCOMPARE(reported.size(), 1);
        QCOMPARE(reported[0][0].toByteArray(),
                 Server::ViewingReport(QByteArray::fromHex(Hex(1).toLatin1()), {{99, 106}}));
        QCOMPARE(reported[0][1].toBool(), false);
        for (const char* step : {"open 2", "pos 0", "run 20", "quit"}) Step(step);
        QCOMPARE(reported.size(), 2);
        QCOMPARE(reported[1][1].toBool(), true);  // deferred to the next start
    }

    // The download manager writes again only once the engine has let go of the file, and a
    // switch of lesson never lets it in between.
    void downloadsResumeOnceTheRunHasEnded() {
        QSignalSpy paused(session_.get(), &CourseSession::DownloadsPaused);
        Step("open 1");
        QCOMPARE(paused.size(), 1);
        QCOMPARE(paused[0][0].toBool(), true);
        Step("open 2");
        QCOMPARE(paused.size(), 2);
        QCOMPARE(paused[1][0].toBool(), true);
        playback_->OnIdle();  // the first run ended while the second is asked for
        QCOMPARE(paused.size(), 2);
        Step("close");
        QCOMPARE(paused.size(), 2);
        playback_->OnIdle();
        QCOMPARE(paused.size(), 3);
        QCOMPARE(paused[2][0].toBool(), false);
    }

    // A note the store refuses keeps its field and its text; the next try stores it where it
    // was taken, even after the item closed.
    void refusedNoteKeepsItsText() {
        for (const char* step : {"open 1", "pos 30", "note kept"}) Step(step);
        QVERIFY(QSqlQuery().exec("ALTER TABLE notes RENAME TO notes_away"));
        session_->SaveNote("kept");
        QVERIFY(view_->calls.contains("note refused"));
        QVERIFY(view_->noteField);
        QVERIFY(session_->NoteOpen());
        view_->calls.clear();
        Step("close");  // still refused: still kept
        QVERIFY(view_->calls.contains("note refused"));
        QVERIFY(view_->noteField);
        QVERIFY(QSqlQuery().exec("ALTER TABLE notes_away RENAME TO notes"));
        session_->SaveNote("kept");
        QVERIFY(!view_->noteField);
        QCOMPARE(Notes(), QStringList{"1 30 kept"});
    }

    // The card after a lesson: taken, it opens the next lesson; put away after that, it leaves
    // the lesson playing and the player area alone.
    void nextLessonCard() {
        for (const char* step : {"open 1", "pos 10", "end"}) Step(step);
        QCOMPARE(view_->calls.last(), QString("next %1 vid2").arg(int(MNext::Next)));
        Step("accept");
        QCOMPARE(session_->ActiveItem(), Item(2));
        QCOMPARE(engine_->calls.last(), QString("play vid2"));
        view_->calls.clear();
        Step("cancel");
        QCOMPARE(session_->ActiveItem(), Item(2));
        QVERIFY(view_->calls.isEmpty());
        Step("accept");  // a second accept opens nothing more
        QCOMPARE(engine_->calls.last(), QString("play vid2"));
    }

    // "Pause on focus lost" plays again only what the focus loss paused.
    void focusLossResumesOnlyItsOwnPause() {
        Step("open 1");
        playback_->OnOpened();
        QVERIFY(playback_->Playing());
        playback_->FocusChanged(false);
        QVERIFY(!playback_->Playing());
        playback_->FocusChanged(true);
        QVERIFY(playback_->Playing());
        Step("pause");  // the learner's own pause, then a dialog takes the focus and gives it back
        playback_->FocusChanged(false);
        playback_->FocusChanged(true);
        QVERIFY(!playback_->Playing());
    }

    // The publisher's notice about this program never covers an exam under way: it waits
    // until the exam's page closes.
    void noticeWaitsForTheExam() {
        session_->Notice(ErrorCode::NewVersion);
        QCOMPARE(view_->calls.last(), QString("notice %1").arg(ErrorCode::NewVersion));
        Step("open 4");
        static_cast<WExam*>(Item(4))->running = true;
        view_->calls.clear();
        session_->Notice(ErrorCode::VersionUnsupported);
        QVERIFY(view_->calls.isEmpty());
        static_cast<WExam*>(Item(4))->running = false;  // the attempt ended; its result shows
        QVERIFY(view_->calls.isEmpty());
        Step("close");
        QCOMPARE(view_->calls.last(), QString("notice %1").arg(ErrorCode::VersionUnsupported));
        session_->Notice(0);  // nothing to say
        QCOMPARE(view_->calls.last(), QString("notice %1").arg(ErrorCode::VersionUnsupported));
    }

    // Only one course at a time, and no opening or closing while an exam runs.
    // A course too long to be made in one turn: the session waits for every row, so Continue
    // finds its item far down, and the course counts as open only then.
    void continueOnALongCourse() {
        Step("course");
        QJsonArray content;
        for (int i = 1; i <= 3 * SCourse::kMakeRows; ++i) content.append(Entry("vid", i, {{"time", 600000}}));
        AddCourse(kLid, kCid, {{"name", "Long"}}, content, docs_.path() + "/course/", 5,
                  "0123456789abcdef0123456789abcdef");
        view_->calls.clear();
        const int far = 3 * SCourse::kMakeRows - 1;
        session_->Continue(kLidBytes, kCidBytes, QByteArray::fromHex(Hex(far).toLatin1()));
        QTRY_VERIFY_WITH_TIMEOUT(session_->CourseOpen(), 20000);
        QCOMPARE(view_->course.Unmade(), 0);
        QVERIFY(session_->ActiveItem());
        QCOMPARE(session_->ActiveItem()->number, far);
        QCOMPARE(view_->calls.count("opened 1 0"), 1);
    }

    // A course an older program stored with names whole opens with them cut.
    void storedNamesCut() {
        Step("course");
        const QString huge(100 * Bidi::kMaxName, QChar('n'));
        AddCourse(kLid, kCid, {{"name", huge}}, {Entry("vid", 1, {{"name", huge}})},
                  docs_.path() + "/course/", 5, "0123456789abcdef0123456789abcdef");
        session_->Open(kLidBytes, kCidBytes);
        QTRY_VERIFY_WITH_TIMEOUT(session_->CourseOpen(), 20000);
        QCOMPARE(session_->CourseName().size(), Bidi::kMaxName);
        QCOMPARE(Item(1)->name.size(), Bidi::kMaxName);
    }

    void courseEdges() {
        view_->calls.clear();
        session_->Open(kLidBytes, kCidBytes);
        QVERIFY(view_->calls.isEmpty());
        Step("course");
        QCOMPARE(session_->CurrentState(), CourseSession::State::Closed);
        session_->OpenItem(Item(1));  // a row of the closed course
        QCOMPARE(session_->ActiveItem(), nullptr);
    }
};

QX_TEST_MAIN(TestSession)
#include "tst_session.moc"
