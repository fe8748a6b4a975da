/*
 * Drives the main application window, Win, end to end: each test gets a freshly numbered store, a
 * RecordingPlatform that records wake requests, restarts and topmost state, and a FakeEngine that
 * records its calls and its current rate and gain. Helpers write a course from JSON entries into
 * the store and open it from the stored documents, without any server. The tests then feed
 * playback callbacks, keys and mouse events, and check the sidebar rows, overlays, dialogs, engine
 * calls, stored settings and database tables that result. The platform is installed before the
 * window is built, and the window is destroyed before the platform is removed and the store
 * closed.
 */
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QNetworkAccessManager>
#include <QProgressBar>
#include <QSignalSpy>
#include <QSizeGrip>
#include <QSqlError>

#include "common/FakeEngine.h"
#include "common/RecordingPlatform.h"
#include "core/Bidi.h"
#include "core/BuildSettings.h"
#include "core/Progress.h"
#include "engine/Captions.h"
#include "library/LibraryFixture.h"
#include "library/RowLook.h"
#include "library/SCourse.h"
#include "library/SCourses.h"
#include "library/SSettings.h"
#include "library/STranscript.h"
#include "library/WCourse.h"
#include "library/WExam.h"
#include "library/WMedia.h"
#include "library/WSegHead.h"
#include "library/WSegment.h"
#include "library/WSide.h"
#include "overlays/MError.h"
#include "overlays/MExam.h"
#include "overlays/MLoad.h"
#include "overlays/MNext.h"
#include "overlays/MText.h"
#include "overlays/SDownloads.h"
#include "overlays/WDownload.h"
#include "player/LTime.h"
#include "player/MCaption.h"
#include "player/MImage.h"
#include "player/WFoot.h"
#include "player/WGain.h"
#include "player/WHead.h"
#include "player/WMain.h"
#include "player/WRate.h"
#include "widgets/BButton.h"
#include "widgets/BLoad.h"
#include "widgets/WSlider.h"

using namespace Lib;

namespace {

const QString kLid = "00112233445566778899aabb";
const QString kCid = "ccccccccccccccccccccc001";
// kSeg also appears in the engine's URL prefix, between kLid and kCid.
const QString kSeg = "0123456789abcdef0123456789abcdef";

// Sends only a key press, no release; the text argument is what the window reads for character
// shortcuts such as "[" and "c".
void Key(QWidget* w, int key, const QString& text = QString()) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
}

// Reads a setting straight from the configs table, so a test sees what was written to the store
// rather than what is held in memory; empty when the key is absent or the query fails.
QString Stored(const QString& key) {
    QSqlQuery q;
    q.prepare("SELECT val FROM configs WHERE key = ?");
    q.addBindValue(key);
    return q.exec() && q.next() ? QString::fromUtf8(q.value(0).toByteArray()) : QString();
}

// Sends only a release at local point (2, 2): rows and heads act on the release, and the button
// argument lets the back and forward buttons be tried.
void Release(QWidget* w, Qt::MouseButton button = Qt::LeftButton) {
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2), w->mapToGlobal(QPoint(2, 2)), button,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &release);
}
}  // namespace

// A new window, store and platform are built around every test function through init and cleanup,
// so no state carries from one test to the next.
class TestWin : public QObject {
    Q_OBJECT
    int run_ = 0;
    // Numbered by run_, so each test opens its own database.
    std::unique_ptr<Store_> store_;
    // Kept after installation to read what the window asked of the platform.
    RecordingPlatform* platform_ = nullptr;
    std::unique_ptr<Win> win_;
    // Points into the engine handed to the window as a unique_ptr, so it is valid only while that
    // window lives and is refreshed whenever the window is rebuilt.
    FakeEngine* engine_ = nullptr;
    // Course documents are written under this temporary directory's course folder.
    QTemporaryDir docs_;

    // seg A [vid1, aud2, exm3 (prerequisite)], seg B [txt4]
    void OpenCourse(const QJsonObject& user = {}) {
        // A user document passed in is stored with the course, so a caller can mark exams as
        // passed before opening; Item indices 0 to 3 follow the order in the comment above.
        AddCourse(kLid, kCid, {{"name", "Course"}},
                  {QJsonObject{{"type", "seg"}, {"name", "A"}, {"stat", 1}}, Entry("vid", 1), Entry("aud", 2),
                   Prereq(3), QJsonObject{{"type", "seg"}, {"name", "B"}, {"stat", 1}}, Entry("txt", 4)},
                  docs_.path() + "/course/", 5, kSeg, user);
        win_->Course(QByteArray::fromHex(kLid.toLatin1()), QByteArray::fromHex(kCid.toLatin1()));
        // No server answers here: the course opens from the stored documents.
        QTRY_VERIFY_WITH_TIMEOUT(win_->Side()->Course() && win_->Side()->Course()->isVisible(), 10000);
    }
    // QList::value returns null for an index out of range, so Item(-1) is a null pointer rather
    // than a crash.
    WContent* Item(int i) { return win_->Side()->Course()->Items().value(i); }

    // seg A [vid1, aud2], seg B [vid3, exm4 (prerequisite), vid5, vid6]
    void OpenLessons(const QJsonObject& user = {}) {
        AddCourse(kLid, kCid, {{"name", "Lessons"}},
                  {QJsonObject{{"type", "seg"}, {"name", "A"}, {"stat", 1}}, Entry("vid", 1), Entry("aud", 2),
                   QJsonObject{{"type", "seg"}, {"name", "B"}, {"stat", 1}}, Entry("vid", 3), Prereq(4),
                   Entry("vid", 5), Entry("vid", 6)},
                  docs_.path() + "/course/", 5, kSeg, user);
        // Holds the first row of any tree already showing; the wait below needs it destroyed so
        // that the count is read from the new tree.
        QPointer<WContent> before = win_->Side()->Course() ? Item(0) : nullptr;
        win_->Course(QByteArray::fromHex(kLid.toLatin1()), QByteArray::fromHex(kCid.toLatin1()));
        // A course opened before leaves its tree until the new one replaces it.
        QTRY_VERIFY_WITH_TIMEOUT(!before && win_->Side()->Course()->Items().size() == 6, 10000);
    }
    MNext* Card() { return win_->Main()->NextCard(); }

    // seg A [vid1 100 s, txt2, exm3], seg B [vid4 100 s, aud5 200 s]
    QJsonArray Timed() {
        // Times are in milliseconds: 100000 is 100 s, shown by the controls as 1:40; segment A has
        // three items and segment B two.
        return {QJsonObject{{"type", "seg"}, {"name", "A"}, {"stat", 1}},
                Entry("vid", 1, {{"time", 100000}}),
                Entry("txt", 2, {{"text", "<p>short</p>"}}),
                Entry("exm", 3),
                QJsonObject{{"type", "seg"}, {"name", "B"}, {"stat", 1}},
                Entry("vid", 4, {{"time", 100000}}),
                Entry("aud", 5, {{"time", 200000}})};
    }
    void OpenTimed(const QJsonArray& data, int items) {
        AddCourse(kLid, kCid, {{"name", "Timed"}}, data, docs_.path() + "/course/", 5, kSeg);
        // When an earlier Timed tree of 5 items is still up, the count alone would pass at once;
        // waiting for its first row to be destroyed makes sure the new tree is read.
        QPointer<WContent> before = win_->Side()->Course() ? Item(0) : nullptr;
        win_->Course(QByteArray::fromHex(kLid.toLatin1()), QByteArray::fromHex(kCid.toLatin1()));
        QTRY_VERIFY_WITH_TIMEOUT(!before && win_->Side()->Course()->Items().size() == items, 10000);
        QVERIFY(win_->Session()->CourseOpen());
    }
    // Gathers segment heads in row order, skipping rows that are not segments; value returns null
    // past the last one.
    WSegHead* Head(int segment) {
        QList<WSegHead*> heads;
        for (WSearch* row : win_->Side()->Course()->Rows())
            if (auto* s = qobject_cast<WSegment*>(row))
                heads << s->Head();
        return heads.value(segment);
    }
    // Closing first lets the window store its state, and reloading settings afterwards makes the
    // new window start from the store; engine_ is renewed because the old engine went with the old
    // window.
    void Restart() {
        win_->close();
        win_.reset();
        store_->settings->Load();
        win_ = std::make_unique<Win>();
        auto engine = std::make_unique<FakeEngine>();
        engine_ = engine.get();
        win_->SetEngine(std::move(engine));
    }

private slots:
    void initTestCase() {
        QCoreApplication::setApplicationName("Quorvex");
        // A port nothing listens on: every request fails at once as a network error.
        BuildSettings b = BuildSettings::Compiled();
        b.app = "127.0.0.1:1";
        BuildSettings::Set(b);
    }
    void init() {
        // run_ increments, so each test gets a distinct store.
        store_ = std::make_unique<Store_>(++run_);
        QVERIFY(store_->opened);
        platform_ = new RecordingPlatform;
        // Installed before the window is built, because construction already reaches the platform,
        // as keyClaimed shows.
        Platform::Install(platform_);
        win_ = std::make_unique<Win>();
        auto engine = std::make_unique<FakeEngine>();
        engine_ = engine.get();
        win_->SetEngine(std::move(engine));
    }
    void cleanup() {
        // Window first, so that nothing it does while going away reaches a removed platform or a
        // closed store.
        win_.reset();
        Platform::Install(nullptr);
        store_.reset();
    }

    void construction() {
        QVERIFY(win_->isVisible());
        QVERIFY(win_->windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(win_->layoutDirection(), Qt::LeftToRight);
        // A minimum of 352 x 198 and a starting size of 900 x 600.
        QCOMPARE(win_->minimumSize(), QSize(352, 198));
        QCOMPARE(win_->size(), QSize(900, 600));
        QVERIFY(platform_->keyClaimed);
        QCOMPARE(win_->Network()->transferTimeout(), 60000);
        QCOMPARE(win_->Side()->Courses()->isVisible(), true);
        // Known names give icons and an unknown one a null icon; a row icon is 13 pixels square,
        // while "dw" is 15.
        QVERIFY(!RowLook::Icon("vid").isNull() && !RowLook::Icon("db").isNull() &&
                RowLook::Icon("nope").isNull());
        QCOMPARE(RowLook::Icon("vid").size(), QSize(13, 13));
        QCOMPARE(RowLook::Icon("dw").size(), QSize(15, 15));
        const double average = QFontMetricsF(RowLook::MeasureFont()).averageCharWidth();
        // VERIFY2 prints the measured width when it falls outside 70 to 86.
        QVERIFY2(average > 70 && average < 86, qPrintable(QString::number(average)));
    }

    void layout_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("maxWidth");
        // The rows straddle the switch: at 651 wide the sidebar sits beside the player in row 0,
        // column 1, capped at 350; at 650 it drops to row 1, column 0 with no cap.
        QTest::newRow("651 wide") << 651 << 0 << 1 << 350;
        QTest::newRow("650 narrow") << 650 << 1 << 0 << QWIDGETSIZE_MAX;
        QTest::newRow("900 wide") << 900 << 0 << 1 << 350;
    }
    void layout() {
        QFETCH(int, width);
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(int, maxWidth);
        win_->resize(width, 500);
        // Lets the resize reach the layout before the grid is read.
        QApplication::processEvents();
        const int index = win_->Grid()->indexOf(win_->Side());
        int r, c, rs, cs;
        win_->Grid()->getItemPosition(index, &r, &c, &rs, &cs);
        QCOMPARE(r, row);
        QCOMPARE(c, column);
        QCOMPARE(win_->Side()->maximumWidth(), maxWidth);
        // The size grip sits 16 pixels in from the bottom-right corner, e.g. (635, 484) for a
        // window 651 wide.
        QCOMPARE(win_->Chrome()->Grip()->pos(), QPoint(width - 16, 500 - 16));
    }

    // A video keeps the display and the system awake; audio the system only; paused, ended or
    // nothing open lets the machine sleep.
    void keepAwake() {
        using A = Platform::Awake;
        // Play with no item open changes nothing.
        win_->Playback()->Play(Engine::PlayRequest::Play);
        QCOMPARE(platform_->CurrentAwake(), A::Nothing);
        OpenCourse();
        win_->OpenItem(Item(0));
        QVERIFY(win_->Playback()->Play(Engine::PlayRequest::Play));
        QCOMPARE(platform_->CurrentAwake(), A::SystemAndDisplay);
        // Toggle while playing pauses, so it returns false.
        QVERIFY(!win_->Playback()->Play(Engine::PlayRequest::Toggle));
        QCOMPARE(platform_->CurrentAwake(), A::Nothing);
        win_->Playback()->OnOpened();  // a run opens: play
        QCOMPARE(platform_->CurrentAwake(), A::SystemAndDisplay);
        win_->Playback()->OnEnded();  // the end
        QCOMPARE(platform_->CurrentAwake(), A::Nothing);
        // Item 1 is aud2, which keeps only the system awake.
        win_->OpenItem(Item(1));
        win_->Playback()->Play(Engine::PlayRequest::Play);
        QCOMPARE(platform_->CurrentAwake(), A::System);
        win_->Session()->CloseItem(false, false);
        QCOMPARE(platform_->CurrentAwake(), A::Nothing);
    }

    void rateNotice() {
        // Rate steps map linearly, 1.0 plus 0.1 per step above 5: step 6 is 1.1, step 4 is 0.9 and
        // step 15 is 2.0.
        win_->Playback()->SetRate(5);
        QCOMPARE(engine_->rate, 1.0);
        QVERIFY(!OpenDialog(win_.get()));
        win_->Playback()->SetRate(6);
        QCOMPARE(engine_->rate, 1.1);
        WDialog* notice = OpenDialog(win_.get());
        QVERIFY(notice);
        QCOMPARE(MessageText(notice), QString("<div>Rate Computation.</div>"));
        // Closing the notice does not acknowledge it, so the next step up shows it again.
        notice->close();
        win_->Playback()->StepRate(1);
        QCOMPARE(store_->settings->prate.load(), 7);
        notice = OpenDialog(win_.get());
        QVERIFY(notice);
        // Understand stores pratea as "1", after which faster rates raise no notice.
        Button(notice, "Understand")->click();
        QVERIFY(store_->settings->pratea);
        QCOMPARE(Stored("pratea"), QString("1"));
        win_->Playback()->SetRate(8);
        QVERIFY(!OpenDialog(win_.get()));
    }

    // What a store failure offers depends on what can help: only a damaged store is reset, and
    // only after a second, deliberate click; the keys reach nothing destructive.
    void storeErrors_data() {
        QTest::addColumn<QString>("native");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("buttons");
        QTest::newRow("full disk") << "13"
                                   << "DB Full." << QStringList{"Close"};
        // The %1 is filled in below with the store's file path.
        QTest::newRow("read-only") << "8"
                                   << "DB Read Only %1." << QStringList{"Close"};
        QTest::newRow("second instance") << "5"
                                         << "DB Busy." << QStringList{"Close"};
        QTest::newRow("damaged") << "11"
                                 << "DB " + Bidi::Isolate(2) + " Error." << QStringList{"Close", "Reset APP"};
        QTest::newRow("not a database")
            << "26"
            << "DB " + Bidi::Isolate(2) + " Error." << QStringList{"Close", "Reset APP"};
    }
    void storeErrors() {
        QFETCH(QString, native);
        QFETCH(QString, message);
        QFETCH(QStringList, buttons);
        // Puts the store's native file path, isolated for bidirectional text, into the message
        // that has a %1.
        message = message.arg(Bidi::Isolate(QDir::toNativeSeparators(Store::FilePath())));
        // An empty error is not reported: DbError returns false and opens nothing.
        QVERIFY(!win_->DbError(QSqlError()));
        QVERIFY(!OpenDialog(win_.get()));
        QVERIFY(win_->DbError(QSqlError("driver", "database", QSqlError::StatementError, native)));
        WDialog* dialog = OpenDialog(win_.get());
        QVERIFY(dialog);
        // Only the start is compared, because the message may go on after it.
        QVERIFY2(MessageText(dialog).startsWith("<div>" + message), qPrintable(MessageText(dialog)));
        QStringList shown;
        for (auto* b : dialog->findChildren<QPushButton*>()) shown << b->text();
        QCOMPARE(shown, buttons);
        // Keys that could press a focused or default button; afterwards the file must still exist
        // and no restart may have happened.
        for (int key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) QTest::keyClick(dialog, Qt::Key(key));
        QVERIFY(QFile::exists(Store::FilePath()));
        QCOMPARE(platform_->restarts, 0);
        // Errors offering only Close end here.
        if (buttons.size() < 2)
            return;
        dialog = OpenDialog(win_.get());
        if (!dialog) {  // a key closed it: open it again to reach the reset
            win_->DbError(QSqlError("driver", "database", QSqlError::StatementError, native));
            dialog = OpenDialog(win_.get());
        }
        // Reset APP only asks for confirmation, in a second dialog.
        Button(dialog, "Reset APP")->click();
        WDialog* confirm = OpenDialog(win_.get());
        QVERIFY(confirm && confirm != dialog);
        QCOMPARE(MessageText(confirm), QString("<div>Reset Confirm.</div>"));
        // Cancelling the confirmation leaves the store file and asks for no restart.
        Button(confirm, "Cancel")->click();
        QVERIFY(QFile::exists(Store::FilePath()));
        QCOMPARE(platform_->restarts, 0);
    }

    void viewingRanges_data() {
        QTest::addColumn<QList<int>>("reports");  // seconds; negative = jumped to -s
        QTest::addColumn<QByteArray>("ranges");
        // Each stretch is two big-endian 16-bit values: 12 s and 40 s come out as 2 and 8, and in
        // the last row 100 s and 130 s come out as 20 and 26.
        QTest::newRow("jump to 12, play to 40") << QList<int>{-12, 13, 40} << QByteArray::fromHex("00020008");
        // The stretch from 12 to 17 yields no range, and with no ranges nothing is reported at
        // all.
        QTest::newRow("5 seconds are too short") << QList<int>{-12, 17} << QByteArray();
        QTest::newRow("two stretches")
            << QList<int>{0, 30, -100, 130} << QByteArray::fromHex("000000060014001a");
    }
    void viewingRanges() {
        QFETCH(QList<int>, reports);
        QFETCH(QByteArray, ranges);
        OpenCourse();
        auto* media = qobject_cast<WMedia*>(Item(0));
        win_->OpenItem(media);
        QSignalSpy reported(win_->Session(), &CourseSession::ViewingReported);
        // A negative entry is sent as a jump to its absolute value, a positive one as ordinary
        // progress.
        for (int r : reports) win_->Playback()->OnPlaying(qAbs(r), r < 0);
        const int last = qAbs(reports.last());
        // Closing the item is what reports the viewing and saves the position.
        win_->Session()->CloseItem(false, false);
        if (ranges.isEmpty()) {
            QCOMPARE(reported.size(), 0);
        } else {
            QCOMPARE(reported.size(), 1);
            // The first argument is the item id followed directly by the range bytes; the second
            // is false here, where only the item closes, and true in orderlyClose.
            QCOMPARE(reported[0][0].toByteArray(), media->id + ranges);
            QCOMPARE(reported[0][1].toBool(), false);
        }
        QSqlQuery q;
        q.prepare("SELECT num FROM metas WHERE id=? AND key=0");
        q.addBindValue(media->id);
        QVERIFY(q.exec() && q.next());
        // Key 0 of the item's metas holds the last position in seconds, the absolute value of the
        // final report.
        QCOMPARE(q.value(0).toInt(), last);
        QCOMPARE(win_->Session()->Position(), -1);
        QVERIFY(win_->Session()->Ranges().isEmpty());
        QCOMPARE(engine_->calls.last(), QString("stop 0"));
    }

    void keys() {
        // A position of 100 s for the seeks below.
        win_->Playback()->OnPlaying(100, false);
        Key(win_.get(), Qt::Key_Escape);
        // Escape outside full screen does nothing.
        QVERIFY(!win_->isFullScreen());
        Key(win_.get(), Qt::Key_Return);
        QVERIFY(win_->isFullScreen());
        Key(win_.get(), Qt::Key_Escape);
        QVERIFY(!win_->isFullScreen());
        Key(win_.get(), Qt::Key_Enter);
        QVERIFY(win_->isFullScreen());
        Key(win_.get(), Qt::Key_Enter);
        QVERIFY(!win_->isFullScreen());

        Key(win_.get(), Qt::Key_Left);
        Key(win_.get(), Qt::Key_Right);
        // Left and Right step 10 s back and forward from 100 s, each from 100 since no new
        // position arrives between them; the trailing numbers are the engine's seek hints.
        QCOMPARE(engine_->calls, QStringList({"seek 90 1", "seek 110 16"}));
        Key(win_.get(), Qt::Key_BracketLeft, "[");
        // "[" lowers the rate step from 5 to 4, rate 0.9.
        QCOMPARE(store_->settings->prate.load(), 4);
        QCOMPARE(engine_->rate, 0.9);
        Key(win_.get(), Qt::Key_BracketRight, "]");
        QCOMPARE(store_->settings->prate.load(), 5);
        Key(win_.get(), Qt::Key_Up);
        QCOMPARE(store_->settings->pgain.load(), 51);
        // Gain is kept in hundredths: 51 becomes 0.51.
        QCOMPARE(engine_->gain, 0.51);
        Key(win_.get(), Qt::Key_Down);
        Key(win_.get(), Qt::Key_Down);
        // 51 down twice gives 49.
        QCOMPARE(store_->settings->pgain.load(), 49);

        QKeyEvent other(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
        QApplication::sendEvent(win_.get(), &other);
        // A key the window does not handle is left unaccepted, so it can pass on.
        QVERIFY(!other.isAccepted());

        // Back and forward mouse buttons seek like the arrow keys.
        engine_->calls.clear();
        Release(win_.get(), Qt::BackButton);
        Release(win_.get(), Qt::ForwardButton);
        QCOMPARE(engine_->calls, QStringList({"seek 90 1", "seek 110 16"}));
    }

    void playerAreaGestures() {
        OpenCourse();
        win_->OpenItem(Item(0));
        QWidget* area = win_->Main();
        // A double click on the player area starts playback.
        QTest::mouseDClick(area, Qt::LeftButton);
        QVERIFY(win_->Playback()->Playing());
        // One wheel notch of 120 raises the gain by one step, 50 to 51.
        QWheelEvent up(QPointF(5, 5), QPointF(area->mapToGlobal(QPoint(5, 5))), {}, QPoint(0, 120),
                       Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(area, &up);
        QCOMPARE(store_->settings->pgain.load(), 51);
        QTest::mouseClick(area, Qt::MiddleButton);
        QVERIFY(win_->isFullScreen());
        QTest::mouseClick(area, Qt::MiddleButton);
        QVERIFY(!win_->isFullScreen());
    }

    void playPauseKeyAndPin() {
        OpenCourse();
        win_->OpenItem(Item(0));
        // The platform's play-pause signal toggles playback.
        emit platform_->PlayPausePressed();
        QVERIFY(win_->Playback()->Playing());
        emit platform_->PlayPausePressed();
        QVERIFY(!win_->Playback()->Playing());
        // Pinning sets the platform's topmost state, and pinning again clears it.
        win_->Chrome()->Pin();
        QVERIFY(win_->Chrome()->Pinned() && platform_->topmost);
        win_->Chrome()->Pin();
        QVERIFY(!win_->Chrome()->Pinned() && !platform_->topmost);
    }

    // The title bar's buttons steer the frameless window, and follow its state.
    void windowButtons() {
        WHead* head = win_->Main()->Head();
        head->FullButton()->click();
        QTRY_VERIFY(win_->isFullScreen());
        // The full and normal buttons swap visibility with the window state.
        QVERIFY(head->NormButton()->isVisible() && head->FullButton()->isHidden());
        head->NormButton()->click();
        QTRY_VERIFY(!win_->isFullScreen());
        QVERIFY(head->NormButton()->isHidden() && head->FullButton()->isVisible());
        head->MaxButton()->click();
        QTRY_VERIFY(win_->isMaximized());
        QVERIFY(head->MaxButton()->isHidden() && head->NormButton()->isVisible());
        head->NormButton()->click();
        QTRY_VERIFY(!win_->isMaximized());
        head->MinButton()->click();
        QTRY_VERIFY(win_->isMinimized());
        // Restores the window for the pin checks.
        win_->showNormal();

        // Renders the pin icon at 16 pixels, so its two states can be compared as images.
        const auto pinIcon = [head] { return head->PinButton()->icon().pixmap(16, 16).toImage(); };
        const QImage unpinned = pinIcon();
        head->PinButton()->click();
        QVERIFY(win_->Chrome()->Pinned() && platform_->topmost);
        QVERIFY(pinIcon() != unpinned);
        head->PinButton()->click();
        QVERIFY(!platform_->topmost);
        QCOMPARE(pinIcon(), unpinned);

        // The area's own sidebar button toggles it as the controls' does.
        win_->Main()->SideButton()->click();
        QVERIFY(win_->Side()->isHidden());
        win_->Main()->SideButton()->click();
        QVERIFY(win_->Side()->isVisible());

        head->CloseButton()->click();
        QVERIFY(!win_->isVisible());
    }

    // While a video plays, the window's own second ticks hide both bars, and the pointer in full
    // screen; a key brings them back.
    void chromeStepsAsideWhilePlaying() {
        OpenCourse();
        win_->OpenItem(Item(0));
        // Announcing a 640x360 picture and an opened run makes it a playing video, which is what
        // lets the bars step aside.
        win_->Playback()->OnStarted(Item(0)->id, 640, 360);
        win_->Playback()->OnOpened();
        QVERIFY(win_->Playback()->Playing());
        win_->showFullScreen();
        QTRY_VERIFY(win_->isFullScreen());
        WMain* area = win_->Main();
        QVERIFY(area->Head()->isVisible() && area->Foot()->isVisible());
        // Up to 6 s allowed for the window's own once-a-second ticks.
        QTRY_VERIFY_WITH_TIMEOUT(area->Head()->isHidden(), 6000);
        QVERIFY(area->Foot()->isHidden());
        // The pointer is blanked in full screen, and the key brings the arrow back.
        QCOMPARE(area->cursor().shape(), Qt::BlankCursor);
        Key(win_.get(), Qt::Key_A, "a");
        QVERIFY(area->Head()->isVisible() && area->Foot()->isVisible());
        QCOMPARE(area->cursor().shape(), Qt::ArrowCursor);

        // So does the pointer moving over the picture.
        for (int i = 0; i < 3; ++i) area->Chrome(false);
        // Three calls with false stand for three quiet seconds.
        QVERIFY(area->Head()->isHidden());
        QWidget* surface = area->SurfaceWidget();
        QVERIFY(surface->isVisible());
        QMouseEvent move(QEvent::MouseMove, QPointF(30, 20), surface->mapToGlobal(QPoint(30, 20)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        // A move over the video surface counts as activity.
        QApplication::sendEvent(surface, &move);
        QVERIFY(area->Head()->isVisible());
    }

    void openingACourse() {
        OpenCourse();
        QVERIFY(win_->Session()->CourseOpen());
        QCOMPARE(win_->Session()->CourseName(), QString("Course"));
        QVERIFY(win_->Side()->Course()->isVisible());
        QVERIFY(win_->Side()->Courses()->isHidden());
        QVERIFY(win_->Side()->isEnabled());
        // The prefix orders the ids kLid, then kSeg, then kCid.
        QCOMPARE(engine_->prefix, ".localhost:8802/" + kLid + "/" + kSeg + "/" + kCid + "/");
        // Opening unpacks a data folder under the course path.
        QVERIFY(QDir(docs_.path() + "/course/data").exists());
        QSqlQuery q("SELECT last FROM courses");
        // Opening writes a new value to courses.last.
        QVERIFY(q.next() && q.value(0).toLongLong() > 5);
        // A second opening while one is open does nothing.
        win_->Course(QByteArray::fromHex(kLid.toLatin1()), QByteArray::fromHex(kCid.toLatin1()));
        QVERIFY(win_->Side()->Course()->isVisible());

        // Closing returns the sidebar to the library, which lists the one course.
        win_->CloseCourse(0, 0, QString());
        QVERIFY(!win_->Session()->CourseOpen());
        QVERIFY(win_->Side()->Courses()->isVisible());
        QCOMPARE(win_->Side()->Courses()->Rows().size(), 1);
    }

    // An opening that ends before the request leaves no loading ring behind.
    void openingEndsWithoutARow_data() {
        QTest::addColumn<bool>("storeFails");
        QTest::newRow("no such course") << false;
        QTest::newRow("store error") << true;
    }
    void openingEndsWithoutARow() {
        QFETCH(bool, storeFails);
        // Without the packages table, opening fails at the store instead of finding no course.
        if (storeFails)
            QVERIFY(QSqlQuery().exec("DROP TABLE packages"));
        // No course was added, so there is nothing to open in either case.
        win_->Course(QByteArray::fromHex(kLid.toLatin1()), QByteArray::fromHex(kCid.toLatin1()));
        QVERIFY(!win_->Session()->CourseOpen());
        QVERIFY(win_->Side()->isEnabled());
        QVERIFY(!win_->Main()->LoadOverlay()->isVisible());
        QVERIFY(!win_->Main()->ErrorOverlay()->isVisible());
    }

    void rowClicksAndTheGatingExam() {
        OpenCourse();
        auto* seg = qobject_cast<WSegment*>(win_->Side()->Course()->Rows()[0]);
        // Rows open on a mouse release.
        Release(Item(0));
        QCOMPARE(win_->Session()->ActiveItem(), Item(0));
        QCOMPARE(win_->Session()->CurrentMedia(), Item(0));
        // A segment holding the active item is expanded and cannot be collapsed.
        QVERIFY(Item(0)->Active() && seg->expanded && !seg->Head()->Collapsible());
        QCOMPARE(engine_->calls.last(), "play vid1");

        // The text after the prerequisite exam is locked until the exam is passed.
        auto* exam = qobject_cast<WExam*>(Item(2));
        // Item 3, txt4, sits behind the prerequisite exam: nothing becomes active and the exam
        // becomes current instead.
        Release(Item(3));
        QVERIFY(!win_->Session()->ActiveItem());
        QCOMPARE(win_->Session()->CurrentExam(), exam);
        QVERIFY(!Item(0)->Active() && seg->Head()->Collapsible());
        // Setting passed directly unlocks the item without running the exam.
        exam->passed = true;
        Release(Item(3));
        QCOMPARE(win_->Session()->ActiveItem(), Item(3));
        // Nothing is loading for an article or an exam: no ring turns for ever.
        QVERIFY(!win_->Main()->LoadOverlay()->isVisible());
        Release(Item(2));
        QCOMPARE(win_->Session()->ActiveItem(), Item(2));
        QVERIFY(!win_->Main()->LoadOverlay()->isVisible());

        // More than one start pending in the player: ignored.
        engine_->pending = 2;
        // With two starts pending, the request to open aud2 is dropped and exm3 stays active.
        Release(Item(1));
        QCOMPARE(win_->Session()->ActiveItem(), Item(2));
    }

    // The gating exam at work: the locked article says why and leads to the exam; passing it
    // opens the article without a new tree, keeps the pass and queues the result.
    void passingTheGatingExamOpensTheItemsBehind() {
        OpenCourse();
        auto* exam = qobject_cast<WExam*>(Item(2));
        MError* error = win_->Main()->ErrorOverlay();
        MExam* page = win_->Main()->ExamPage();
        Release(Item(3));
        QVERIFY(!win_->Session()->ActiveItem());
        // The error overlay offers a button that leads to the exam.
        QVERIFY(error->isVisible() && error->ExamButton()->isVisible());
        error->ExamButton()->click();
        QCOMPARE(win_->Session()->ActiveItem(), exam);
        QVERIFY(page->isVisible() && !error->isVisible());
        QVERIFY(!win_->Main()->LoadOverlay()->isVisible());

        // The signal is emitted directly rather than through a click.
        emit page->StartButton()->Clicked();
        QVERIFY(exam->running);
        win_->OpenItem(Item(0));  // refused while the exam runs
        QCOMPARE(win_->Session()->ActiveItem(), exam);
        // The refusal brings up a dialog, closed here.
        Button(OpenDialog(win_.get()), "Close")->click();
        emit page->EndButton()->Clicked();  // a page without questions passes a mark of 0
        QVERIFY(exam->passed && !exam->running);
        // The pass is kept in the user document as the exam's hex id and written to the stored
        // package.
        QCOMPARE(win_->Session()->UserDocument().value("exams").toArray(), QJsonArray{Hex(3)});
        QSqlQuery stored;
        QVERIFY(stored.exec("SELECT data FROM packages") && stored.next());
        QCOMPARE(QJsonDocument::fromJson(stored.value(0).toByteArray()).object().value("exams").toArray(),
                 QJsonArray{Hex(3)});
        QSqlQuery uploads;
        QVERIFY(uploads.exec("SELECT body FROM uploads") && uploads.next());
        QVERIFY(uploads.value(0).toByteArray().startsWith(QByteArray("\x6f\x01", 2)));
        // The queued upload body ends with the exam id bytes and a zero byte.
        QVERIFY(uploads.value(0).toByteArray().endsWith(QByteArray::fromHex(Hex(3).toLatin1()) + '\0'));

        // Now unlocked, the article shows its text, txt4.
        Release(Item(3));
        QCOMPARE(win_->Session()->ActiveItem(), Item(3));
        QVERIFY(win_->Main()->TextPage()->isVisible() && !page->isVisible());
        QCOMPARE(win_->Main()->TextPage()->document()->begin().text(), QString("txt4"));
        Release(Item(0));
        // Opening a video hides the article page.
        QVERIFY(!win_->Main()->TextPage()->isVisible());
    }

    void passedExamFromTheUserDocument() {
        // The pass comes from the user document alone, so the text behind the exam opens at once.
        OpenCourse({{"exams", QJsonArray{Hex(3)}}});
        win_->OpenItem(Item(3));
        QCOMPARE(win_->Session()->ActiveItem(), Item(3));
    }

    void examUnderWayHoldsEverything() {
        OpenCourse();
        auto* exam = qobject_cast<WExam*>(Item(2));
        win_->OpenItem(exam);
        QCOMPARE(win_->Session()->CurrentExam(), exam);
        // Marks the exam as under way without going through its page.
        exam->running = true;

        win_->OpenItem(Item(0));
        QCOMPARE(win_->Session()->ActiveItem(), exam);
        QVERIFY(OpenDialog(win_.get()));
        // OpenDialog returns the dialog that is open on each call, so the same one is read and
        // then closed.
        QCOMPARE(MessageText(OpenDialog(win_.get())), QString("<div>Exam Active.</div>"));
        Button(OpenDialog(win_.get()), "Close")->click();
        // Lets the closed dialog go before the next action.
        QApplication::processEvents();

        // Back is refused as well: the course stays open and another dialog explains.
        win_->Side()->Course()->Back()->click();
        QVERIFY(win_->Side()->Course()->isVisible());
        QVERIFY(win_->Session()->CourseOpen());
        Button(OpenDialog(win_.get()), "Close")->click();

        // close() returns false; the window stays and a dialog is up.
        QVERIFY(!win_->close());
        QVERIFY(win_->isVisible());
        QVERIFY(OpenDialog(win_.get()));
    }

    void orderlyClose() {
        OpenCourse();
        auto* media = qobject_cast<WMedia*>(Item(0));
        win_->OpenItem(media);
        // A jump to 0, then 60 s of play.
        win_->Playback()->OnPlaying(0, true);
        win_->Playback()->OnPlaying(60, false);
        // In-memory settings changed without storing them, to see that closing writes them.
        store_->settings->prate = 9;
        store_->settings->pgain = 70;
        QSignalSpy reported(win_->Session(), &CourseSession::ViewingReported);
        win_->close();
        QVERIFY(!win_->isVisible());
        QCOMPARE(reported.size(), 1);
        // The report made as the window closes carries true, and the engine's last call is stop 1
        // where closing only the item gives stop 0.
        QCOMPARE(reported[0][1].toBool(), true);
        QCOMPARE(engine_->calls.last(), QString("stop 1"));
        QCOMPARE(Stored("prate"), QString("9"));
        QCOMPARE(Stored("pgain"), QString("70"));
    }

    // The controls follow the player and steer it through the window, with values none of
    // them starts at: a lesson with a length, part of it downloaded and played.
    void controlsFollowAndSteer() {
        OpenTimed(Timed(), 5);  // vid1 lasts 100 s
        win_->OpenItem(Item(0));
        WFoot* foot = win_->Main()->Foot();
        win_->Playback()->OnStarted(Item(0)->id, 640, 360);
        QVERIFY(foot->Title()->text().endsWith("vid1"));
        // The slider counts whole seconds: 100 for 100 s.
        QCOMPARE(foot->Slider()->maximum(), 100);
        win_->Playback()->OnDownloading(30);
        // Downloaded is a fraction of the length: 30 of 100 s is 0.3.
        QCOMPARE(foot->Slider()->Downloaded(), 0.3);
        const int seeks = engine_->calls.filter("seek").size();
        win_->Playback()->OnPlaying(42, false);
        QCOMPARE(foot->Slider()->value(), 42);
        QCOMPARE(foot->Time()->text(), QString("0:42/1:40"));
        QCOMPARE(engine_->calls.filter("seek").size(), seeks);  // following playback is no seek

        // Where the learner puts the bar, the engine goes.
        foot->Slider()->setValue(20);
        // Moving the slider by hand issues exactly one seek.
        QCOMPARE(engine_->calls.filter("seek").size(), seeks + 1);
        QCOMPARE(engine_->calls.last(), QString("seek 20 %1").arg(int(Engine::SeekHint::Exact)));

        QVERIFY(!engine_->playing);
        foot->PlayButton()->click();
        QVERIFY(engine_->playing && win_->Playback()->Playing());
        foot->PlayButton()->click();
        QVERIFY(!engine_->playing && !win_->Playback()->Playing());

        QCOMPARE(store_->settings->pgain.load(), 50);
        foot->Gain()->Slider()->setValue(70);
        QCOMPARE(store_->settings->pgain.load(), 70);
        QCOMPARE(engine_->gain, 0.7);
        win_->Playback()->StepGain(1);
        // StepGain moves the gain slider too.
        QCOMPARE(foot->Gain()->Slider()->value(), 71);
        QCOMPARE(store_->settings->pgain.load(), 71);
        QCOMPARE(engine_->gain, 0.71);

        QCOMPARE(engine_->rate, 1.0);
        foot->Rate()->Slider()->setValue(15);
        // Rate slider 15 is rate 2.0, and the label shows one decimal.
        QCOMPARE(engine_->rate, 2.0);
        QCOMPARE(foot->Rate()->Label()->text(), QString("2.0x"));
        // Going above normal speed raises the rate notice while it is unacknowledged, so it is
        // closed before going on.
        if (WDialog* notice = OpenDialog(win_.get()))
            notice->close();
        win_->Playback()->StepRate(-2);
        // 15 minus 2 is step 13, rate 1.8.
        QCOMPARE(foot->Rate()->Slider()->value(), 13);
        QCOMPARE(foot->Rate()->Label()->text(), QString("1.8x"));
        QCOMPARE(engine_->rate, 1.8);

        foot->SideButton()->click();
        QVERIFY(win_->Side()->isHidden());

        // Out of the way on the third quiet second, back at once when asked for.
        win_->Main()->Chrome(true);
        // Two quiet seconds after activity leave the foot showing; the third hides it.
        win_->Main()->Chrome(false);
        win_->Main()->Chrome(false);
        QVERIFY(!foot->isHidden());
        win_->Main()->Chrome(false);
        QVERIFY(foot->isHidden());
        win_->Main()->Chrome(true);
        QVERIFY(!foot->isHidden());
    }

    // The decoder's tracks and cues reach the controls, the caption and the transcript; "c" and
    // the button turn captions on and off; a cue within the downloaded part seeks, one beyond
    // it is refused; closing the item empties it all.
    void captionsAndTranscript() {
        OpenCourse();
        win_->OpenItem(Item(0));
        win_->Playback()->OnStarted(Item(0)->id, 640, 360);
        WFoot* foot = win_->Main()->Foot();
        WSide* side = win_->Side();
        QVERIFY(foot->CaptionsButton()->isHidden());
        QVERIFY(side->TranscriptButton()->isHidden());
        // One caption track, together with its cues, lets the captions button show.
        win_->Playback()->OnTracks({{2, "eng", {}}});
        win_->Playback()->OnCues(0, {{1, 3, "one"}, {3, 5, "two"}, {20, 22, "far"}}, true);
        // Marks part of the media as downloaded; the far cue at 20 s lies beyond it.
        win_->Playback()->OnDownloading(10);
        QVERIFY(!foot->CaptionsButton()->isHidden());

        MCaption* caption = win_->Main()->Caption();
        win_->Playback()->OnPlaying(3, true);
        QVERIFY(caption->isHidden());  // off until asked for
        Key(win_.get(), Qt::Key_C, "c");
        QVERIFY(caption->isVisible());
        // At 3 s the cue from 3 to 5 applies, not the one ending at 3.
        QCOMPARE(caption->text(), QString("two"));
        // Whether captions show is stored as cshow.
        QCOMPARE(Stored("cshow"), QString("1"));
        foot->CaptionsButton()->click();
        QVERIFY(caption->isHidden());
        QCOMPARE(Stored("cshow"), QString("0"));

        QVERIFY(!side->TranscriptButton()->isHidden());
        side->TranscriptButton()->click();
        STranscript* transcript = side->Transcript();
        QVERIFY(transcript->isVisible());
        // The transcript marks row 1, the cue now playing.
        QCOMPARE(transcript->Marked(), 1);
        QListView* list = transcript->List();
        // Clicks the centre of a transcript row in the list's viewport.
        const auto click = [list](int row) {
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                              list->visualRect(list->model()->index(row, 0)).center());
        };
        engine_->calls.clear();
        click(2);
        // Row 2, the far cue, makes no engine call.
        QVERIFY(engine_->calls.isEmpty());
        click(0);
        // Row 0 seeks to its start, 1 s, with hint 0.
        QCOMPARE(engine_->calls, QStringList({"seek 1 0"}));

        win_->Session()->CloseItem(false, false);
        // Closing the item empties the transcript and hides its button.
        QCOMPARE(list->model()->rowCount(), 0);
        QVERIFY(side->TranscriptButton()->isHidden());
        transcript->Back()->click();
        QVERIFY(side->Course()->isVisible());
    }

    void decoderErrorClosesTheItem() {
        OpenCourse();
        win_->OpenItem(Item(0));
        // Hidden first, to show that an error brings it back.
        win_->Chrome()->ToggleSidebar();
        QVERIFY(win_->Side()->isHidden());
        // The error's second argument appears isolated in the overlay message.
        win_->Playback()->OnError(11, 2, "boom");
        QVERIFY(!win_->Session()->ActiveItem());
        QVERIFY(!win_->Side()->isHidden());
        MError* overlay = win_->Main()->ErrorOverlay();
        QVERIFY(overlay->isVisible());
        QCOMPARE(overlay->Message()->text(), "File Open " + Bidi::Isolate(2) + ".");
        // The overlay offers a retry.
        QVERIFY(overlay->RetryButton()->isVisibleTo(overlay));
    }

    // A word from playback that stops nothing: the lesson plays on under it, it sits below the
    // title bar, is told to screen readers by its name, and goes by itself and with the item.
    void playbackNoticeStopsNothing() {
        OpenCourse();
        win_->OpenItem(Item(0));
        WMain* main = win_->Main();
        const QString text = tr("Sound Device Missing %1.").arg("USB headset");
        win_->Playback()->OnNotice(text);
        MCaption* notice = main->Notice();
        QVERIFY(notice->isVisible());
        QCOMPARE(notice->text(), text);
        QCOMPARE(notice->accessibleName(), text);
        // Placed below the title bar, clear of it.
        QVERIFY(notice->y() > main->Head()->geometry().bottom());
        QVERIFY(win_->Session()->ActiveItem());
        QVERIFY(!main->ErrorOverlay()->isVisible());
        // Allowed up to 10 s to hide by itself.
        QTRY_VERIFY_WITH_TIMEOUT(notice->isHidden(), 10000);
        win_->Playback()->OnNotice(text);
        QVERIFY(notice->isVisible());
        win_->Session()->CloseItem(false, false);
        // Closing the item removes it at once.
        QVERIFY(notice->isHidden());
    }

    void mediaFilesAndDownloads() {
        OpenCourse();
        auto* media = qobject_cast<WMedia*>(Item(0));
        // Files of 1000 and 10 bytes at the item's two file paths, and an unrelated file in the
        // same folder that must survive the delete.
        WriteFile(media->FilePath(false), 1000);
        WriteFile(media->FilePath(true), 10);
        WriteFile(docs_.path() + "/course/other.dulk", 10);
        auto* list = qobject_cast<SDownloads*>(win_->Side()->Downloads());
        QVERIFY(list);
        // Rows already queued, so the one added can be counted.
        const int queued = list->Rows().size();
        win_->OpenItem(media);
        QVERIFY(list->Paused());  // the queue keeps off the file the player opens
        QSignalSpy added(win_->Session(), &CourseSession::DownloadAdded);
        win_->AddDownload(media, true);
        QCOMPARE(added.size(), 1);
        QCOMPARE(added[0][2].toByteArray(), media->id);
        // From index 2 the signal carries the item id, the true flag passed in and 0.
        QCOMPARE(added[0][3].toBool(), true);
        QCOMPARE(added[0][4].toInt(), 0);
        QCOMPARE(list->Rows().size(), queued + 1);
        QCOMPARE(list->Rows().last()->entry.mid, media->id);
        QVERIFY(list->Rows().last()->entry.low);

        const QList<QAction*> actions = media->MenuActions(nullptr);
        QCOMPARE(actions.size(), 2);  // and Mark as Done
        // The first action asks through a dialog to delete the item's files.
        actions[0]->trigger();
        Button(OpenDialog(win_.get()), "Delete File")->click();
        // Deleting closes the open item.
        QVERIFY(!win_->Session()->ActiveItem());
        // The queue waits until the engine has let go of the file, then resumes.
        QVERIFY(list->Paused());
        win_->Playback()->OnIdle();
        QVERIFY(!list->Paused());
        // Both file paths are removed; the unrelated file stays.
        QVERIFY(!QFile::exists(media->FilePath(false)));
        QVERIFY(!QFile::exists(media->FilePath(true)));
        QVERIFY(QFile::exists(docs_.path() + "/course/other.dulk"));
        // The actions are deleted by the caller here.
        qDeleteAll(actions);
    }

    // The settings screen hands the stored night window, and every change, to the download
    // manager through the window.
    void nightWindowReachesTheDownloadManager() {
        // The window is rebuilt after the settings are set, so it starts from these values; no
        // engine is attached since nothing plays.
        win_.reset();
        store_->settings->dlfrom = 22;
        store_->settings->dltill = 6;
        win_ = std::make_unique<Win>();
        auto* list = qobject_cast<SDownloads*>(win_->Side()->Downloads());
        QVERIFY(list);
        // With a night window set, the off notice is hidden and pausing is offered.
        QVERIFY(list->OffNotice()->isHidden());
        QVERIFY(!list->PauseButton()->isHidden());
        // After the window is built the store holds 23 for dltill, not the 6 set in memory before
        // it.
        QCOMPARE(Stored("dltill"), QString("23"));
        // Choosing Off in the from box reaches the download list at once.
        win_->Side()->SettingsPane()->FromBox()->setCurrentText("Off");
        QVERIFY(!list->OffNotice()->isHidden());
        QVERIFY(list->PauseButton()->isHidden());
    }

    // At the end of a lesson the card offers what follows in course order: the next lesson
    // after a countdown, the exam that stands before the rest, or the end of the course.
    void nextLesson_data() {
        QTest::addColumn<int>("ended");
        QTest::addColumn<bool>("passed");     // the prerequisite exm4
        QTest::addColumn<bool>("withdrawn");  // its pass is gone by the time the lesson ends
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("opens");  // the item Play now (or Enter) opens; -1 none
        // Indices refer to the OpenLessons tree: 0 vid1, 1 aud2, 2 vid3, 3 exm4, 4 vid5, 5 vid6.
        QTest::newRow("within a segment") << 0 << false << false << int(MNext::Next) << "aud2" << 1;
        QTest::newRow("across segments") << 1 << false << false << int(MNext::Next) << "vid3" << 2;
        QTest::newRow("an exam next") << 2 << false << false << int(MNext::Exam) << "exm4" << 3;
        // With exm4 passed, the end of vid5 leads to vid6.
        QTest::newRow("past a passed exam") << 4 << true << false << int(MNext::Next) << "vid6" << 5;
        // Same, but the pass is withdrawn after opening: vid6 is locked again, so the card offers
        // exm4.
        QTest::newRow("a locked item next") << 4 << true << true << int(MNext::Exam) << "exm4" << 3;
        // The last item ends the course; there is no name and no item to open.
        QTest::newRow("end of the course") << 5 << true << false << int(MNext::Complete) << "" << -1;
    }
    void nextLesson() {
        QFETCH(int, ended);
        QFETCH(bool, passed);
        QFETCH(bool, withdrawn);
        QFETCH(int, mode);
        QFETCH(QString, name);
        QFETCH(int, opens);
        // Passing exm4 through the user document.
        OpenLessons(passed ? QJsonObject{{"exams", QJsonArray{Hex(4)}}} : QJsonObject{});
        win_->OpenItem(Item(ended));
        QCOMPARE(win_->Session()->ActiveItem(), Item(ended));
        if (withdrawn)
            qobject_cast<WExam*>(Item(3))->passed = false;
        // Two reports give the run a stretch to report when it ends.
        win_->Playback()->OnPlaying(0, false);
        win_->Playback()->OnPlaying(30, false);
        QSignalSpy reported(win_->Session(), &CourseSession::ViewingReported);
        win_->Playback()->OnEnded();
        QVERIFY(Card()->isVisible());
        QCOMPARE(int(Card()->CurrentMode()), mode);
        QVERIFY(!win_->Session()->ActiveItem());  // the lesson that ended is closed and reported
        QCOMPARE(reported.size(), 1);
        if (mode != MNext::Complete)
            QCOMPARE(Card()->Name()->text(), name);
        // No play button once the course is complete.
        QCOMPARE(Card()->PlayButton()->isVisibleTo(Card()), mode != MNext::Complete);
        // Only a lesson starts the countdown timer.
        QCOMPARE(Card()->Timer()->isActive(), mode == MNext::Next);

        // Only a lesson counts down; the fifth second plays it.
        for (int i = 0; i < 4; ++i) Card()->Tick();
        QVERIFY(!win_->Session()->ActiveItem());
        Card()->Tick();
        if (mode == MNext::Next) {
            QVERIFY(Card()->isHidden());
            QCOMPARE(win_->Session()->ActiveItem(), Item(opens));
            QCOMPARE(engine_->calls.last(), "play " + name);
            return;
        }
        QVERIFY(!win_->Session()->ActiveItem() && Card()->isVisible());
        // In exam mode Play opens the exam; when complete only Cancel is there.
        Card()->PlayButton()->isVisibleTo(Card()) ? Card()->PlayButton()->click()
                                                  : Card()->CancelButton()->click();
        QVERIFY(Card()->isHidden());
        // When complete, opens is -1 and Item(-1) is null, matching no active item.
        QCOMPARE(win_->Session()->ActiveItem(), Item(opens));
        QCOMPARE(win_->Main()->ExamPage()->isVisible(), opens >= 0);
    }

    // Enter takes the card's offer (not full screen), Escape leaves the player idle for good;
    // opening another item takes the card and its countdown away.
    void nextLessonKeys() {
        OpenLessons();
        win_->OpenItem(Item(0));
        win_->Playback()->OnEnded();
        // Return, which otherwise toggles full screen, takes the offer.
        Key(win_.get(), Qt::Key_Return);
        QCOMPARE(win_->Session()->ActiveItem(), Item(1));
        QVERIFY(!win_->isFullScreen() && Card()->isHidden());

        win_->Playback()->OnEnded();
        QVERIFY(Card()->isVisible());
        // Escape hides the card and stops its timer, so later ticks open nothing.
        Key(win_.get(), Qt::Key_Escape);
        QVERIFY(Card()->isHidden() && !Card()->Timer()->isActive());
        for (int i = 0; i < 5; ++i) Card()->Tick();
        QVERIFY(!win_->Session()->ActiveItem());

        // The countdown runs out as the card is put away: the lesson it opened plays on, with
        // its loading ring, not the course picture.
        win_->OpenItem(Item(0));
        win_->Playback()->OnEnded();
        for (int i = 0; i < 5; ++i) Card()->Tick();
        QCOMPARE(win_->Session()->ActiveItem(), Item(1));
        // The card's Cancelled signal and Escape arrive after aud2 has opened; neither closes it.
        emit Card()->Cancelled();
        Key(win_.get(), Qt::Key_Escape);
        QCOMPARE(win_->Session()->ActiveItem(), Item(1));
        QCOMPARE(engine_->calls.last(), QString("play aud2"));
        QVERIFY(win_->Main()->LoadOverlay()->isVisible());
        QVERIFY(win_->Main()->Image()->isHidden());

        win_->Playback()->OnEnded();
        Release(Item(2));  // the learner picks another lesson
        QVERIFY(Card()->isHidden() && !Card()->Timer()->isActive());
        QCOMPARE(win_->Session()->ActiveItem(), Item(2));
    }

    // Turned off on the settings screen: a lesson ends as before, paused, without a card.
    void nextLessonOff() {
        QCheckBox* box = win_->Side()->SettingsPane()->NextBox();
        QVERIFY(box->isChecked());
        // Unchecking writes autonext as 0 at once.
        box->setChecked(false);
        QCOMPARE(Stored("autonext"), QString("0"));
        store_->settings->Load();
        QVERIFY(!store_->settings->autonext);
        OpenLessons();
        win_->OpenItem(Item(0));
        win_->Playback()->OnEnded();
        QVERIFY(Card()->isHidden());
        // The ended item stays active, paused.
        QCOMPARE(win_->Session()->ActiveItem(), Item(0));
        QVERIFY(!win_->Playback()->Playing());
    }

    // A second window on the same data comes back as the first was left: size, place, the
    // sidebar closed, the course open with the same segments unfolded.
    void restoredAfterRestart() {
        win_->resize(700, 500);
        win_->move(30, 40);
        OpenLessons();
        // Row 1 is segment B; a release on its head unfolds it.
        auto* b = qobject_cast<WSegment*>(win_->Side()->Course()->Rows()[1]);
        Release(b->Head());
        QVERIFY(b->expanded);
        win_->Chrome()->ToggleSidebar();
        QVERIFY(win_->Side()->isHidden());
        const QRect left = win_->geometry();
        // Closing stores the geometry, the sidebar state and the open course.
        win_->close();

        win_.reset();
        store_->settings->Load();  // what the store holds, not what the first window left in memory
        win_ = std::make_unique<Win>();
        auto engine = std::make_unique<FakeEngine>();
        engine_ = engine.get();
        win_->SetEngine(std::move(engine));
        QCOMPARE(win_->geometry(), left);
        QCOMPARE(win_->Chrome()->LayoutState(), 0);
        QVERIFY(win_->Side()->isHidden());
        // The course reopens by itself from the store.
        QTRY_COMPARE_WITH_TIMEOUT(win_->Side()->Course()->Items().size(), 6, 10000);
        QVERIFY(win_->Session()->CourseOpen());
        QCOMPARE(win_->Session()->CourseName(), QString("Lessons"));
        QCOMPARE(engine_->prefix, ".localhost:8802/" + kLid + "/" + kSeg + "/" + kCid + "/");
        const QList<WSearch*> rows = win_->Side()->Course()->Rows();
        // Segment A stays folded and B unfolded.
        QVERIFY(!qobject_cast<WSegment*>(rows[0])->expanded);
        QVERIFY(qobject_cast<WSegment*>(rows[1])->expanded);

        // Left at the library, the next start opens no course.
        win_->CloseCourse(0, 0, QString());  // which opens the sidebar again
        win_->close();
        win_.reset();
        store_->settings->Load();
        win_ = std::make_unique<Win>();
        // Lets any deferred opening run before checking that none happened.
        QApplication::processEvents();
        QVERIFY(!win_->Session()->CourseOpen());
        QVERIFY(win_->Side()->isVisible() && win_->Side()->Courses()->isVisible());
    }

    // What is watched of a lesson counts once however often it is seen; at 90 % it is done,
    // short of that the row shows how far; the segment head counts its done items.
    void watchedMarks_data() {
        QTest::addColumn<QList<int>>("reports");  // seconds; negative = jumped to -s
        QTest::addColumn<bool>("done");
        QTest::addColumn<int>("percent");
        QTest::newRow("half") << QList<int>{0, 50} << false << 50;
        // Viewings of 0–50, 1–50 and 10–40 cover only 0–50: 50 %.
        QTest::newRow("half, seen three times") << QList<int>{0, 50, -1, 50, -10, 40} << false << 50;
        // 0–60 and 30–85 join into 0–85: 85 of 100 s.
        QTest::newRow("overlapping to 85") << QList<int>{0, 60, -30, 85} << false << 85;
        // 0–40 plus 55–100 is 40 + 45 = 85 s.
        QTest::newRow("skipping the middle") << QList<int>{0, 40, -55, 100} << false << 85;
        // 90 of 100 s reaches the done mark, and the percent is not checked then.
        QTest::newRow("ninety") << QList<int>{0, 90} << true << 0;
        // 0–10 plus 95–100 would be 15 s, yet only 10 counts: the 5-second stretch at the end is
        // too short, as in viewingRanges.
        QTest::newRow("jumped to the end") << QList<int>{0, 10, -95, 100} << false << 10;
    }
    void watchedMarks() {
        QFETCH(QList<int>, reports);
        QFETCH(bool, done);
        QFETCH(int, percent);
        OpenTimed(Timed(), 5);
        QVERIFY(Head(0)->Count()->isVisible());
        // Segment A counts three items: vid1, txt2 and exm3.
        QCOMPARE(Head(0)->Count()->text(), QString("0 of 3 done"));
        WContent* vid = Item(0);
        win_->OpenItem(vid);
        for (int r : reports) win_->Playback()->OnPlaying(qAbs(r), r < 0);
        win_->Session()->CloseItem(false, false);
        QCOMPARE(vid->Done(), done);
        // The done mark shows only when done; otherwise the seen bar carries the percent.
        QCOMPARE(vid->DoneMark() && vid->DoneMark()->isVisibleTo(vid), done);
        if (!done) {
            QCOMPARE(vid->Percent(), percent);
            QVERIFY(vid->SeenBar() && vid->SeenBar()->isVisibleTo(vid));
            QCOMPARE(vid->SeenBar()->value(), percent);
        }
        QCOMPARE(Head(0)->Count()->text(), QString("%1 of 3 done").arg(done ? 1 : 0));
    }

    // An article is done once shown to its end; an exam once passed, which also takes the lock
    // marks off the items behind it.
    void articlesExamsAndLocks() {
        OpenLessons();
        // Items 4 and 5, vid5 and vid6, sit behind exm4 and carry lock marks; the others have none
        // or a hidden one.
        for (int i : {4, 5}) QVERIFY(Item(i)->LockMark() && Item(i)->LockMark()->isVisibleTo(Item(i)));
        for (int i : {0, 1, 2, 3}) QVERIFY(!Item(i)->LockMark() || Item(i)->LockMark()->isHidden());
        win_->CloseCourse(0, 0, QString());
        OpenLessons({{"exams", QJsonArray{Hex(4)}}});
        for (int i : {4, 5}) QVERIFY(!Item(i)->LockMark() || Item(i)->LockMark()->isHidden());
        // A passed exam counts as done, so segment B reads 1 of 4.
        QVERIFY(Item(3)->Done());
        QCOMPARE(Head(1)->Count()->text(), QString("1 of 4 done"));
        win_->CloseCourse(0, 0, QString());

        OpenTimed(Timed(), 5);
        WContent* article = Item(1);
        QVERIFY(!article->Done());
        win_->OpenItem(article);
        // The article becomes done after it is shown, within 5 s of opening.
        QTRY_VERIFY_WITH_TIMEOUT(article->Done(), 5000);
        QCOMPARE(Head(0)->Count()->text(), QString("1 of 3 done"));
    }

    // Progress survives a restart and new content: the items still there keep theirs by id.
    void progressSurvivesRestartAndResync() {
        OpenTimed(Timed(), 5);
        // Each run reports its first second, then plays on.
        win_->OpenItem(Item(0));
        // vid1 from 0 to 95 of 100 s, past the 90 % mark.
        win_->Playback()->OnPlaying(0, false);
        win_->Playback()->OnPlaying(95, false);
        win_->OpenItem(Item(4));  // aud5: a quarter
        win_->Playback()->OnPlaying(0, false);
        // 50 of aud5's 200 s is 25 %.
        win_->Playback()->OnPlaying(50, false);
        win_->OpenItem(Item(3));  // vid4: a fifth, then the window closes
        win_->Playback()->OnPlaying(0, false);
        win_->Playback()->OnPlaying(20, false);
        // Restart closes the window with vid4 still open, so its 20 of 100 s is saved by the
        // close.
        Restart();
        QTRY_COMPARE_WITH_TIMEOUT(win_->Side()->Course()->Items().size(), 5, 10000);
        QVERIFY(Item(0)->Done());
        QCOMPARE(Item(3)->Percent(), 20);
        QCOMPARE(Item(4)->Percent(), 25);
        win_->CloseCourse(0, 0, QString());

        // The publisher's new content: vid4 is gone, vid6 is new.
        QJsonArray data = Timed();
        // Counting the two segment objects, index 5 of the array is vid4: A, vid1, txt2, exm3, B,
        // vid4.
        data.removeAt(5);
        data.append(Entry("vid", 6, {{"time", 100000}}));
        OpenTimed(data, 5);
        // aud5 moves up to row 3 and keeps its 25 % by id.
        QCOMPARE(Item(3)->name, QString("aud5"));
        QVERIFY(Item(0)->Done());
        QCOMPARE(Item(3)->Percent(), 25);
        QCOMPARE(Item(4)->name, QString("vid6"));
        QCOMPARE(Item(4)->Percent(), 0);
        QVERIFY(!Item(4)->Done());
        // The progress kept for the course no longer holds the removed vid4.
        QVERIFY(!Progress::Course(QByteArray::fromHex(kLid.toLatin1()), QByteArray::fromHex(kCid.toLatin1()))
                     .contains(QByteArray::fromHex(Hex(4).toLatin1())));
    }

    // The item's menu marks it done or not done; an exam has no such entry.
    void markDoneByHand() {
        OpenTimed(Timed(), 5);
        // Reads the menu's texts, deleting each action after use.
        auto entries = [](WContent* item) {
            QStringList texts;
            for (QAction* a : item->MenuActions(nullptr)) {
                texts << a->text();
                delete a;
            }
            return texts;
        };
        // Item 2 is exm3, which has no done entry.
        QVERIFY(!entries(Item(2)).contains("Mark as Done"));
        for (int i : {1, 4}) {
            WContent* item = Item(i);
            QList<QAction*> actions = item->MenuActions(nullptr);
            // The done toggle is the menu's last entry.
            QCOMPARE(actions.last()->text(), QString("Mark as Done"));
            actions.last()->trigger();
            qDeleteAll(actions);
            QVERIFY(item->Done() && item->DoneMark()->isVisibleTo(item));
            QCOMPARE(entries(item).last(), QString("Mark as Not Done"));
        }
        // Segment B has aud5 done and vid4 not.
        QCOMPARE(Head(1)->Count()->text(), QString("1 of 2 done"));
        win_->OpenItem(Item(4));
        // 100 of aud5's 200 s, half of it.
        win_->Playback()->OnPlaying(100, false);
        win_->Session()->CloseItem(false, false);
        QList<QAction*> actions = Item(4)->MenuActions(nullptr);
        actions.last()->trigger();  // not done: the item starts over
        qDeleteAll(actions);
        QVERIFY(!Item(4)->Done());
        QCOMPARE(Item(4)->Percent(), 0);
        QCOMPARE(Head(1)->Count()->text(), QString("0 of 2 done"));
    }

    // The library's Continue opens the course at the item opened last.
    void continueOpensTheLastItem() {
        OpenTimed(Timed(), 5);
        win_->OpenItem(Item(0));
        // vid4 is opened last, with a position of 40 s.
        win_->OpenItem(Item(3));
        win_->Playback()->OnPlaying(40, false);
        win_->CloseCourse(0, 0, QString());
        SCourses* library = win_->Side()->Courses();
        QVERIFY(library->isVisible());
        WCourse* row = library->Rows().value(0);
        QVERIFY(row && row->ContinueButton());
        // The label names the item opened last.
        QCOMPARE(row->LastLabel()->text(), "Last watched: " + Bidi::Name("vid4"));
        // The bar spans the course's 5 items.
        QCOMPARE(row->Bar()->maximum(), 5);
        engine_->calls.clear();
        row->ContinueButton()->click();
        QTRY_VERIFY_WITH_TIMEOUT(win_->Session()->ActiveItem(), 10000);
        QCOMPARE(win_->Session()->ActiveItem()->name, QString("vid4"));
        QCOMPARE(engine_->calls.last(), QString("play vid4"));
        // The player starts where the learner left off.
        QSqlQuery q;
        q.prepare("SELECT num FROM metas WHERE id = ? AND key = 0");
        q.addBindValue(QByteArray::fromHex(Hex(4).toLatin1()));
        QVERIFY(q.exec() && q.next());
        // The position saved on close, 40 s, is where playback starts.
        QCOMPARE(q.value(0).toInt(), 40);
    }

    void viewingReportPayload() {
        const QByteArray id = QByteArray::fromHex(Hex(1).toLatin1());
        // After the id each value is written raw as a big-endian 16-bit number: 2 and 8 as 0002
        // and 0008, -1 as ffff and 300 as 012c.
        QCOMPARE(Server::ViewingReport(id, {{2, 8}, {-1, 300}}),
                 id + QByteArray::fromHex("00020008ffff012c"));
    }
};

QX_TEST_MAIN(TestWin)
#include "tst_win.moc"
