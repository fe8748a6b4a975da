#include <QAbstractButton>
#include <QButtonGroup>
#include <QDataStream>
#include <QFile>
#include <QGridLayout>
#include <QJsonArray>
#include <QLabel>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTextDocumentFragment>
#include <QTranslator>
#include <cmath>
#include <memory>

#include "common/TestMain.h"
#include "core/ExamAttempts.h"
#include "core/Settings.h"
#include "core/Store.h"
#include "library/WExam.h"
#include "overlays/MExam.h"
#include "overlays/WQuestion.h"
#include "widgets/BLoad.h"
#include "widgets/LImage.h"
#include "widgets/Shell.h"
#include "widgets/WLoad.h"

namespace {
QString Id(int n) {
    return QString("%1").arg(n, 24, 16, QChar('0'));
}
QByteArray Bytes(int n) {
    return QByteArray::fromHex(Id(n).toLatin1());
}

// n questions with four options each, ids 0x100 + i.
QJsonArray Questions(int n) {
    QJsonArray items;
    for (int i = 0; i < n; ++i)
        items.append(QJsonObject{{"_id", Id(0x100 + i)},
                                 {"desc", QString("q%1").arg(i)},
                                 {"opts", QJsonArray{"right", "w1", "w2", "w3"}}});
    return items;
}

QJsonObject ExamEntry(const QJsonArray& questions, const QJsonObject& settings) {
    return {{"_id", Id(7)}, {"type", "exm"},    {"name", "Quiz"},
            {"stat", 1},    {"exam", settings}, {"items", questions}};
}

// The wall clock of the attempt a retake waits from, ms; -1 for none.
qint64 StoredRetake(const QByteArray& id) {
    ExamAttempts::Attempt attempt;
    return ExamAttempts::Last(id, &attempt) ? attempt.wall : -1;
}

void Click(BLoad* button) {
    QVERIFY(button->isVisibleTo(button->window()));
    emit button->Clicked();
}

// The wait line as the English catalogue has it, the clock kept left to right.
QString WaitLine(const QString& clock) {
    return "› You can take the exam again in " + QString(QChar(0x2066)) + clock + QChar(0x2069);
}

}  // namespace

class TestMExam : public QObject {
    Q_OBJECT
    QTemporaryDir folder_;
    std::unique_ptr<MExam> page_;
    std::unique_ptr<WExam> exam_;
    qint64 now_ = 0;   // the page's wall clock, ms
    qint64 boot_ = 0;  // the page's boot clock, ms
    QByteArray bootId_ = "first start";
    std::unique_ptr<Settings> settings_;
    QTranslator english_;

    WExam* Make(const QJsonArray& questions, const QJsonObject& settings, bool passed = false) {
        exam_ = std::make_unique<WExam>(1, ExamEntry(questions, settings), nullptr, nullptr, passed,
                                        QDir(folder_.path()));
        return exam_.get();
    }
    // Answers question i with option index (in the server's order); -1 leaves it open.
    void Answer(const QList<int>& options) {
        for (int i = 0; i < options.size(); ++i)
            if (options[i] >= 0)
                page_->Questions()[i]->group->button(options[i])->click();
    }
    static bool Shown(QWidget* w) { return w->isVisibleTo(w->window()); }
    // A page on the test's own clocks.
    void NewPage() {
        page_ = std::make_unique<MExam>();
        page_->resize(600, 500);
        page_->SetClocks({[this] { return now_; }, [this] { return boot_; }, bootId_});
    }

private slots:
    void initTestCase() {
        qRegisterMetaType<WExam*>();
        qRegisterMetaType<QLabel*>();
        TestEnv::FreshDataFolder();
        QVERIFY(Store::Open());
        settings_ = std::make_unique<Settings>();
        QVERIFY(Shell::LoadCatalogue(english_, "English"));
        QCoreApplication::installTranslator(&english_);
        QVERIFY(QDir().mkpath(folder_.filePath("data")));
    }
    void cleanupTestCase() {
        settings_.reset();
        Store::Close();
    }
    void init() {
        QVERIFY(QSqlQuery().exec("DELETE FROM metas"));
        QVERIFY(QSqlQuery().exec("DELETE FROM exam_attempts"));
        now_ = 1'700'000'000'000;
        boot_ = 5'000;
        bootId_ = "first start";
        NewPage();
    }
    void cleanup() {
        page_.reset();
        exam_.reset();
    }

    void marking_data() {
        QTest::addColumn<int>("questions");
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<int>("mark");
        QTest::addColumn<bool>("passed");
        QTest::newRow("3 of 4 at 75") << 4 << QList<int>{0, 0, 0, 1} << 75 << true;
        QTest::newRow("3 of 4 at 76") << 4 << QList<int>{0, 0, 0, -1} << 76 << false;
        QTest::newRow("2 of 3 at 67") << 3 << QList<int>{0, 2, 0} << 67 << true;
        QTest::newRow("2 of 3 at 68") << 3 << QList<int>{0, 2, 0} << 68 << false;
        QTest::newRow("none right at 0") << 2 << QList<int>{3, -1} << 0 << true;
        QTest::newRow("no questions at 1") << 0 << QList<int>{} << 1 << false;
    }
    // Offline: the result shows at once; a pass shows the questions with the right options
    // green and goes to the window, a failure hides them and is nobody's business.
    void marking() {
        QFETCH(int, questions);
        QFETCH(QList<int>, answers);
        QFETCH(int, mark);
        QFETCH(bool, passed);
        WExam* exam = Make(Questions(questions), {{"mark", mark}});
        QSignalSpy done(page_.get(), &MExam::Done);
        page_->Show(exam);
        Click(page_->StartButton());
        QVERIFY(exam->running);
        QVERIFY(Shown(page_->QuestionBox()) && !Shown(page_->Timer()));
        Answer(answers);
        Click(page_->EndButton());
        QVERIFY(!exam->running);
        const int right = int(std::count(answers.begin(), answers.end(), 0));
        const QString text = QString("› %1 of %2 answers right: pass mark %3reached.")
                                 .arg(right)
                                 .arg(questions)
                                 .arg(passed ? "" : "not ");
        QVERIFY2(page_->ResultLabel()->text().contains(text), qPrintable(page_->ResultLabel()->text()));
        QCOMPARE(Shown(page_->ResultLabel()), true);
        QCOMPARE(Shown(page_->QuestionBox()), passed);
        QCOMPARE(page_->QuestionBox()->styleSheet(), passed ? QString("#answer {color: #098}") : QString());
        QCOMPARE(exam->passed, passed);
        QCOMPARE(done.count(), passed ? 1 : 0);
        // Without a retake wait the exam can be taken again at once.
        QCOMPARE(Shown(page_->StartButton()), !passed);
    }

    void percent_data() {
        QTest::addColumn<int>("correct");
        QTest::addColumn<int>("questions");
        QTest::addColumn<int>("percent");
        QTest::newRow("2 of 3") << 2 << 3 << 67;
        QTest::newRow("half up") << 1 << 8 << 13;
        QTest::newRow("1 of 3") << 1 << 3 << 33;
        QTest::newRow("empty page") << 0 << 0 << 0;
    }
    void percent() {
        QFETCH(int, correct);
        QFETCH(int, questions);
        QFETCH(int, percent);
        QCOMPARE(MExam::Percent(correct, questions), percent);
    }

    // The record names each answered question with the chosen option's place in the server's
    // order; open questions are left out. A pass is handed over once.
    void resultRecord() {
        WExam* exam = Make(Questions(3), {{"mark", 30}});
        QSignalSpy done(page_.get(), &MExam::Done);
        page_->Show(exam);
        Click(page_->StartButton());
        Answer({0, -1, 2});
        Click(page_->EndButton());
        QCOMPARE(done.count(), 1);
        QCOMPARE(done[0][0].value<WExam*>(), exam);
        QCOMPARE(done[0][1].toByteArray(), Bytes(7) + QByteArray("\x01", 1) + Bytes(0x100) +
                                               QByteArray("\x00", 1) + Bytes(0x102) + QByteArray("\x02", 1));

        // A passed exam is taken again from a new page, and not handed over again.
        QVERIFY(!page_->StartButton()->isVisibleTo(page_.get()));
        WExam other(2, ExamEntry(Questions(1), {}), nullptr, nullptr, false, QDir(folder_.path()));
        page_->Show(&other);
        page_->Show(exam);
        Click(page_->StartButton());
        Answer({0, 0, 0});
        Click(page_->EndButton());
        QCOMPARE(done.count(), 1);
    }

    // The retake fact says days, hours and minutes as they are: 90 minutes read "2 hours".
    void retakeFacts_data() {
        QTest::addColumn<int>("minutes");
        QTest::addColumn<QString>("text");
        QTest::newRow("1") << 1 << "1 min";
        QTest::newRow("60") << 60 << "1 h";
        QTest::newRow("61") << 61 << "1 h 1 min";
        QTest::newRow("90") << 90 << "1 h 30 min";
        QTest::newRow("1440") << 1440 << "1 d";
        QTest::newRow("1441") << 1441 << "1 d 1 min";
        QTest::newRow("2190") << 2190 << "1 d 12 h 30 min";
        QTest::newRow("a year") << 525600 << "365 d";
    }
    void retakeFacts() {
        QFETCH(int, minutes);
        QFETCH(QString, text);
        QCOMPARE(MExam::RetakeText(minutes), text);
    }

    void facts() {
        page_->Show(Make(Questions(1), {{"mark", 50}, {"time", 5}, {"wait", 1441}, {"preq", 1}}, true));
        const QString expected =
            QString(
                "<div style='white-space: pre-wrap; line-height: 1.3; text-align: center'>"
                "<span style='white-space: nowrap; color: #098;'>") +
            QChar(0xE004) + " Passed</span>     " + "<span style='white-space: nowrap; color: #B05;'>" +
            QChar(0xE001) + " Needed for the next lessons</span>     " +
            "<span style='white-space: nowrap'>" + QChar(0xE002) + " Pass mark: 50%</span>     " +
            "<span style='white-space: nowrap'>" + QChar(0xE000) + " Exam time: 5 min</span>     " +
            "<span style='white-space: nowrap'>" + QChar(0xE003) + " Retake after: 1 d 1 min</span></div>";
        QVERIFY(page_->Facts());
        QCOMPARE(page_->Facts()->text(), expected);
        // An exam with nothing to tell has no facts line.
        page_->Show(Make(Questions(1), {}));
        QVERIFY(!page_->Facts());
    }

    // The countdown is a clock with its unit in its form: "57" alone said nothing.
    void waitText_data() {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("57") << 57 << "0:57";
        QTest::newRow("a minute") << 60 << "1:00";
        QTest::newRow("125") << 125 << "2:05";
        QTest::newRow("600") << 600 << "10:00";
        QTest::newRow("an hour") << 3600 << "1:00:00";
        QTest::newRow("90061") << 90061 << "1 d 1:01:01";
        QTest::newRow("a day") << 86400 << "1 d 0:00";
    }
    void waitText() {
        QFETCH(int, seconds);
        QFETCH(QString, text);
        QCOMPARE(MExam::WaitText(seconds), text);
    }

    // A failed attempt waits; the wait is stored, holds when the page is built again, and ends
    // by the clock.
    void retakeWait() {
        WExam* exam = Make(Questions(2), {{"mark", 100}, {"wait", 10}});
        page_->Show(exam);
        Click(page_->StartButton());
        Answer({1, 0});
        Click(page_->EndButton());
        QCOMPARE(StoredRetake(exam->id), now_);
        QVERIFY(Shown(page_->WaitLabel()) && !Shown(page_->StartButton()) && !Shown(page_->QuestionBox()));
        QCOMPARE(page_->WaitLabel()->text(), WaitLine("10:00"));

        now_ += 125'000;
        boot_ += 125'000;
        NewPage();
        page_->Show(exam);
        QCOMPARE(page_->WaitLabel()->text(), WaitLine("7:55"));
        QVERIFY(!Shown(page_->StartButton()));
        now_ += 475'000;
        boot_ += 475'000;
        QTRY_VERIFY(Shown(page_->StartButton()));
        QVERIFY(!Shown(page_->WaitLabel()) && !Shown(page_->ResultLabel()));
    }

    // Online: the publisher may say to wait; its wait is stored as if an attempt had started
    // it, a network failure leaves the button for another try.
    void onlineStart_data() {
        QTest::addColumn<int>("error");
        QTest::addColumn<int>("wait");
        QTest::newRow("x-wait 600") << 0 << 600;
        QTest::newRow("x-wait 0") << 0 << 0;
        QTest::newRow("network error") << 99 << 0;
    }
    void onlineStart() {
        QFETCH(int, error);
        QFETCH(int, wait);
        WExam* exam = Make(Questions(1), {{"online", 1}, {"wait", 60}});
        std::function<void(int, int)> answer;
        QByteArray asked;
        page_->SetRequest([&](const QByteArray& id, std::function<void(int, int)> done) {
            asked = id;
            answer = std::move(done);
        });
        page_->Show(exam);
        Click(page_->StartButton());
        QCOMPARE(asked, exam->id);
        QVERIFY(page_->StartButton()->loading && page_->StartButton()->Ring()->Running());
        QVERIFY(!exam->running);
        answer(error, wait);
        QVERIFY(!page_->StartButton()->loading && !page_->StartButton()->Ring()->Running());
        QCOMPARE(exam->running, error == 0 && wait == 0);
        QCOMPARE(Shown(page_->ErrorLabel()), error != 0);
        QCOMPARE(Shown(page_->StartButton()), error != 0);
        if (wait) {
            QCOMPARE(page_->WaitLabel()->text(), WaitLine("10:00"));
            QCOMPARE(StoredRetake(exam->id), now_ - (60 * 60 - wait) * 1000);
        } else {
            // The attempt counts from its start; a network failure started none.
            QCOMPARE(StoredRetake(exam->id), error ? -1 : now_);
        }
    }

    // A failed online attempt is the publisher's record too; an answer for a page that has
    // been replaced is dropped.
    void onlineFailureIsHandedOver() {
        WExam* exam = Make(Questions(2), {{"online", 1}, {"mark", 100}});
        QSignalSpy done(page_.get(), &MExam::Done);
        std::function<void(int, int)> answer;
        page_->SetRequest([&](const QByteArray&, std::function<void(int, int)> d) { answer = std::move(d); });
        page_->Show(exam);
        Click(page_->StartButton());
        answer(0, 0);
        Answer({0, 1});
        Click(page_->EndButton());
        QCOMPARE(done.count(), 1);
        QVERIFY(!exam->passed);

        Click(page_->StartButton());
        auto stale = answer;
        auto other = std::make_unique<WExam>(2, ExamEntry(Questions(1), {}), nullptr, nullptr, false,
                                             QDir(folder_.path()));
        page_->Show(other.get());
        stale(0, 0);
        QVERIFY(!exam->running && !other->running);
    }

    // The start answer arrives after the learner left the page: it is dropped, the exam does
    // not run (no countdown, nothing for the window to refuse), and the page shown again starts
    // afresh.
    void lateStartAnswer_data() {
        QTest::addColumn<int>("left");
        QTest::newRow("page hidden") << 0;
        QTest::newRow("hidden, then shown again") << 1;
        QTest::newRow("shown again while asking") << 2;
        QTest::newRow("another exam shown") << 3;
    }
    void lateStartAnswer() {
        QFETCH(int, left);
        WExam* exam = Make(Questions(2), {{"online", 1}, {"time", 5}});
        QList<std::function<void(int, int)>> answers;
        page_->SetRequest(
            [&](const QByteArray&, std::function<void(int, int)> d) { answers.append(std::move(d)); });
        page_->Show(exam);
        Click(page_->StartButton());
        QCOMPARE(answers.size(), 1);
        std::unique_ptr<WExam> other;
        if (left <= 1)
            page_->hide();
        if (left == 1 || left == 2)
            page_->Show(exam);
        if (left == 3) {
            other = std::make_unique<WExam>(2, ExamEntry(Questions(1), {}), nullptr, nullptr, false,
                                            QDir(folder_.path()));
            page_->Show(other.get());
        }
        answers[0](0, 0);
        QVERIFY(!exam->running);
        QVERIFY(!other || !other->running);
        QVERIFY(!page_->Timer()->isVisibleTo(page_.get()));
        QVERIFY(!page_->QuestionBox()->isVisibleTo(page_.get()));

        page_->Show(exam);
        QVERIFY(!page_->StartButton()->loading && !page_->StartButton()->Ring()->Running());
        Click(page_->StartButton());
        QCOMPARE(answers.size(), 2);
        answers[1](0, 0);
        QVERIFY(exam->running);
        QVERIFY(Shown(page_->Timer()));
    }

    // The publisher's time, pass mark and retake wait as the exam takes them. Missing, null or
    // 0 is none; fractions round up, so a short time never becomes none; a time past a day and
    // a wait past a year are held there; a mark below 0 is 0. A setting that says nothing
    // usable (negative, text, true, a mark no attempt could reach) refuses the exam, which
    // would otherwise run without the countdown or mark its publisher meant.
    void settings_data() {
        QTest::addColumn<QJsonObject>("settings");
        QTest::addColumn<QString>("timer");  // at the start; empty: no countdown, "-": refused
        QTest::addColumn<bool>("passes");    // with every answer wrong
        QTest::addColumn<QString>("wait");   // after that attempt; empty: none
        const QJsonObject mark{{"mark", 50}};
        const auto with = [](QJsonObject o, const char* key, const QJsonValue& v) {
            o.insert(key, v);
            return o;
        };
        QTest::newRow("none") << QJsonObject() << "" << true << "";
        QTest::newRow("time 5") << QJsonObject{{"time", 5}} << "00:05:00" << true << "";
        QTest::newRow("time 0") << QJsonObject{{"time", 0}} << "" << true << "";
        QTest::newRow("time null") << QJsonObject{{"time", QJsonValue()}} << "" << true << "";
        QTest::newRow("time 2.5") << QJsonObject{{"time", 2.5}} << "00:03:00" << true << "";
        QTest::newRow("time 0.01") << QJsonObject{{"time", 0.01}} << "00:01:00" << true << "";
        QTest::newRow("time 1e15") << QJsonObject{{"time", 1e15}} << "24:00:00" << true << "";
        QTest::newRow("time -5") << QJsonObject{{"time", -5}} << "-" << false << "";
        QTest::newRow("time text") << QJsonObject{{"time", "30"}} << "-" << false << "";
        QTest::newRow("time true") << QJsonObject{{"time", true}} << "-" << false << "";
        QTest::newRow("mark 50") << mark << "" << false << "";
        QTest::newRow("mark 100") << QJsonObject{{"mark", 100}} << "" << false << "";
        QTest::newRow("mark -20") << QJsonObject{{"mark", -20}} << "" << true << "";
        QTest::newRow("mark 150") << QJsonObject{{"mark", 150}} << "-" << false << "";
        QTest::newRow("mark 100.5") << QJsonObject{{"mark", 100.5}} << "-" << false << "";
        QTest::newRow("mark text") << QJsonObject{{"mark", "50"}} << "-" << false << "";
        QTest::newRow("wait 10") << with(mark, "wait", 10) << "" << false << "10:00";
        QTest::newRow("wait 0.5") << with(mark, "wait", 0.5) << "" << false << "1:00";
        QTest::newRow("wait 1e15") << with(mark, "wait", 1e15) << "" << false << "365 d 0:00";
        QTest::newRow("wait -1") << with(mark, "wait", -1) << "-" << false << "";
        QTest::newRow("wait text") << with(mark, "wait", "10") << "-" << false << "";
    }
    void settings() {
        QFETCH(QJsonObject, settings);
        QFETCH(QString, timer);
        QFETCH(bool, passes);
        QFETCH(QString, wait);
        WExam* exam = Make(Questions(2), settings);
        page_->Show(exam);
        if (timer == "-") {
            QVERIFY(!exam->readable);
            QVERIFY(Shown(page_->UnreadableLabel()));
            QVERIFY(!Shown(page_->StartButton()) && !Shown(page_->WaitLabel()));
            QCOMPARE(page_->UnreadableLabel()->text(), page_->tr("Exam Settings Unreadable."));
            return;
        }
        QVERIFY(!Shown(page_->UnreadableLabel()));
        Click(page_->StartButton());
        QVERIFY(exam->running);
        QCOMPARE(Shown(page_->Timer()), !timer.isEmpty());
        if (!timer.isEmpty())
            QCOMPARE(page_->Timer()->text(), timer);
        Answer({1, 2});
        Click(page_->EndButton());
        QCOMPARE(exam->passed, passes);
        QCOMPARE(Shown(page_->WaitLabel()), !wait.isEmpty());
        if (!wait.isEmpty())
            QCOMPARE(page_->WaitLabel()->text(), WaitLine(wait));
    }

    // The countdown keeps to the boot clock: a machine that slept or a window that stalled for a
    // minute finds the time over at its next tick, not a minute later.
    void countdown() {
        WExam* exam = Make(Questions(1), {{"time", 1}});
        page_->Show(exam);
        Click(page_->StartButton());
        QCOMPARE(page_->Timer()->text(), QString("00:01:00"));
        QVERIFY(Shown(page_->Timer()));
        boot_ += 30'000;
        QTRY_COMPARE(page_->Timer()->text(), QString("00:00:31"));
        QCOMPARE(page_->Timer()->accessibleDescription(), QString("00:00:31"));
        QVERIFY(exam->running);
        boot_ += 29'000;
        QTRY_COMPARE(page_->Timer()->text(), QString("00:00:02"));
        boot_ += 3'600'000;
        QTRY_VERIFY(!exam->running);
        QVERIFY(Shown(page_->TimeoutLabel()) && Shown(page_->ResultLabel()));
        QVERIFY(!Shown(page_->Timer()) && !Shown(page_->CountdownBar()));
    }

    // The wall clock can be set either way (the learner, or a correction after the machine
    // starts); the boot clock only runs, and runs on while the machine sleeps. Only the boot
    // clock counts: a clock set forward ended an exam five seconds in as a time-out.
    void countdownAgainstTwoClocks_data() {
        QTest::addColumn<qint64>("wall");    // ms the wall clock moves
        QTest::addColumn<qint64>("boot");    // ms the boot clock moves
        QTest::addColumn<QString>("timer");  // empty: the time is over
        QTest::newRow("both run 30 s") << qint64(30'000) << qint64(30'000) << "00:09:31";
        QTest::newRow("wall clock set back an hour")
            << qint64(30'000 - 3'600'000) << qint64(30'000) << "00:09:31";
        QTest::newRow("wall clock set forward an hour 5 s in")
            << qint64(3'605'000) << qint64(5'000) << "00:09:56";
        QTest::newRow("wall clock set back a day, the time over")
            << qint64(-86'400'000) << qint64(700'000) << "";
        QTest::newRow("slept 2 minutes") << qint64(120'000) << qint64(120'000) << "00:08:01";
        QTest::newRow("slept past the time") << qint64(1'200'000) << qint64(1'200'000) << "";
    }
    void countdownAgainstTwoClocks() {
        QFETCH(qint64, wall);
        QFETCH(qint64, boot);
        QFETCH(QString, timer);
        WExam* exam = Make(Questions(1), {{"time", 10}, {"mark", 100}, {"wait", 60}});
        page_->Show(exam);
        Click(page_->StartButton());
        QCOMPARE(page_->Timer()->text(), QString("00:10:00"));
        now_ += wall;
        boot_ += boot;
        if (timer.isEmpty()) {
            QTRY_VERIFY(!exam->running);
            QVERIFY(Shown(page_->TimeoutLabel()) && !Shown(page_->Timer()));
        } else {
            QTRY_COMPARE(page_->Timer()->text(), timer);
            QVERIFY(exam->running && !Shown(page_->TimeoutLabel()));
            // Ended by hand, the wait is the exam's own whatever the wall clock says.
            Click(page_->EndButton());
            QCOMPARE(page_->WaitLabel()->text(), WaitLine("1:00:00"));
        }
    }

    // The retake wait runs on the boot clock within one start of the machine, and never
    // longer than the exam's own wait after a restart with the clock set back.
    void retakeWaitAgainstTwoClocks_data() {
        QTest::addColumn<qint64>("wall");   // ms the wall clock moves after the attempt
        QTest::addColumn<qint64>("boot");   // ms the boot clock moves
        QTest::addColumn<bool>("restart");  // the machine started again (a new boot clock)
        QTest::addColumn<QString>("wait");  // on a page built anew; empty: none
        QTest::newRow("10 s on") << qint64(10'000) << qint64(10'000) << false << "0:50";
        QTest::newRow("clock set forward an hour") << qint64(3'600'000) << qint64(10'000) << false << "0:50";
        QTest::newRow("clock set back an hour") << qint64(-3'600'000) << qint64(15'000) << false << "0:45";
        QTest::newRow("slept past the wait") << qint64(120'000) << qint64(120'000) << false << "";
        QTest::newRow("restarted, clock set back an hour")
            << qint64(-3'600'000 + 15'000) << qint64(-4'000) << true << "1:00";
        QTest::newRow("restarted 30 s on") << qint64(30'000) << qint64(-4'000) << true << "0:30";
        QTest::newRow("restarted after the wait") << qint64(90'000) << qint64(-4'000) << true << "";
    }
    void retakeWaitAgainstTwoClocks() {
        QFETCH(qint64, wall);
        QFETCH(qint64, boot);
        QFETCH(bool, restart);
        QFETCH(QString, wait);
        WExam* exam = Make(Questions(1), {{"mark", 100}, {"wait", 1}});
        page_->Show(exam);
        Click(page_->StartButton());
        Answer({1});
        Click(page_->EndButton());
        QCOMPARE(page_->WaitLabel()->text(), WaitLine("1:00"));
        // The wait shown goes by the boot clock too.
        now_ += wall;
        boot_ += boot;
        if (!restart && wait.isEmpty())
            QTRY_VERIFY(Shown(page_->StartButton()));
        else if (!restart)
            QTRY_COMPARE(page_->WaitLabel()->text(), WaitLine(wait));
        if (restart)
            bootId_ = "second start";
        NewPage();
        page_->Show(exam);
        QCOMPARE(Shown(page_->WaitLabel()), !wait.isEmpty());
        QCOMPARE(Shown(page_->StartButton()), wait.isEmpty());
        if (!wait.isEmpty())
            QCOMPARE(page_->WaitLabel()->text(), WaitLine(wait));
    }

    // A program killed during an exam leaves the attempt counted from its start, with no pass:
    // the learner who saw the questions waits as after a failure. A pass leaves no wait.
    void killedDuringExam_data() {
        QTest::addColumn<bool>("passedBefore");
        QTest::addColumn<QString>("wait");  // on the next start; empty: none
        QTest::newRow("not passed") << false << "9:40";
        QTest::newRow("passed before") << true << "";
    }
    void killedDuringExam() {
        QFETCH(bool, passedBefore);
        QFETCH(QString, wait);
        WExam* exam = Make(Questions(2), {{"time", 5}, {"mark", 100}, {"wait", 10}}, passedBefore);
        page_->Show(exam);
        Click(page_->StartButton());
        now_ += 20'000;
        boot_ += 20'000;
        Answer({0, 0});
        page_.reset();  // as a kill: nothing ran at the end
        exam->running = false;
        NewPage();
        page_->Show(exam);
        QCOMPARE(Shown(page_->StartButton()), wait.isEmpty());
        if (!wait.isEmpty())
            QCOMPARE(page_->WaitLabel()->text(), WaitLine(wait));

        // Passed now, the attempt is forgotten with its wait.
        if (wait.isEmpty()) {
            Click(page_->StartButton());
            Answer({0, 0});
            Click(page_->EndButton());
            QVERIFY(exam->passed);
            QCOMPARE(StoredRetake(exam->id), -1);
        }
    }

    // Showing the same exam again clears the choices and nothing else.
    void sameExamAgain() {
        WExam* exam = Make(Questions(2), {{"mark", 100}});
        page_->Show(exam);
        Click(page_->StartButton());
        Answer({0, 0});
        Click(page_->EndButton());
        WQuestion* first = page_->Questions()[0];
        QCOMPARE(first->Selected(), 0);
        page_->Show(exam);
        QCOMPARE(page_->Questions()[0], first);
        QCOMPARE(first->Selected(), -1);
        QVERIFY(Shown(page_->ResultLabel()));
    }

    // Places: Fisher-Yates over four places (or one per option beyond four), each arrangement
    // alike likely; a biased shuffle shows in how often an option keeps its place.
    void places_data() {
        QTest::addColumn<int>("options");
        QTest::addColumn<int>("places");
        QTest::newRow("two") << 2 << 4;
        QTest::newRow("four") << 4 << 4;
        QTest::newRow("six") << 6 << 6;
    }
    void places() {
        QFETCH(int, options);
        QFETCH(int, places);
        QRandomGenerator random(42);
        constexpr int kRuns = 6000;
        QVector<QVector<int>> seen(places, QVector<int>(places));
        for (int run = 0; run < kRuns; ++run) {
            const QVector<int> p = WQuestion::Places(options, random);
            QCOMPARE(p.size(), places);
            QVector<int> sorted = p;
            std::sort(sorted.begin(), sorted.end());
            for (int i = 0; i < places; ++i) QCOMPARE(sorted[i], i);
            for (int i = 0; i < places; ++i) ++seen[i][p[i]];
        }
        const int expected = kRuns / places;
        for (int i = 0; i < places; ++i)
            for (int p = 0; p < places; ++p)
                QVERIFY2(qAbs(seen[i][p] - expected) < expected / 5,
                         qPrintable(QString("option %1 place %2: %3").arg(i).arg(p).arg(seen[i][p])));
    }

    // Options beyond four take further places in the same two columns; none is lost.
    void moreThanFourOptions() {
        const QJsonObject q{
            {"_id", Id(1)}, {"desc", "q"}, {"opts", QJsonArray{"a", "b", "c", "d", "e", "f"}}};
        WQuestion question(1, 1, q, folder_.filePath("data"));
        QCOMPARE(question.group->buttons().size(), 6);
        auto* grid = question.findChild<QWidget*>("answers");
        QVERIFY(grid);
        QSet<QPair<int, int>> cells;
        auto* layout = qobject_cast<QGridLayout*>(grid->layout());
        for (int i = 0; i < layout->count(); ++i) {
            int row, column, rows, columns;
            layout->getItemPosition(i, &row, &column, &rows, &columns);
            QVERIFY(column < 2 && row < 3);
            cells.insert({row, column});
        }
        QCOMPARE(cells.size(), 6);
        QCOMPARE(question.objectName(), QString());
        QCOMPARE(WQuestion(2, 2, q, folder_.filePath("data")).objectName(), QString("question"));
    }

    // Server markup in a question shows text and the course's own pictures only; a device, a
    // picture that claims to be huge and markup nested ten thousand deep neither crash nor hang.
    void hostileQuestion() {
        const QString data = folder_.filePath("data");
        QImage own(40, 20, QImage::Format_RGB32);
        own.fill(Qt::blue);
        QVERIFY(own.save(data + "/own.png"));
        {
            // A picture header that announces 60000 x 60000 pixels over a few bytes of data.
            QFile huge(data + "/huge.bmp");
            QVERIFY(huge.open(QIODevice::WriteOnly));
            QDataStream out(&huge);
            out.setByteOrder(QDataStream::LittleEndian);
            out.writeRawData("BM", 2);
            out << quint32(70) << quint32(0) << quint32(54) << quint32(40) << qint32(60000) << qint32(60000)
                << quint16(1) << quint16(24) << quint32(0) << quint32(0) << qint32(0) << qint32(0)
                << quint32(0) << quint32(0);
            out.writeRawData("\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 16);
        }
        QVERIFY(QFile::link("/dev/zero", data + "/zero.png"));
        QString deep;
        for (int i = 0; i < 10000; ++i) deep += "<table><tr><td>";
        deep += "deep";
        const QJsonArray questions{
            QJsonObject{{"_id", Id(1)},
                        {"desc",
                         "<img src=\"/dev/zero\"><img src=\"zero.png\"><img src=\"huge.bmp\">"
                         "<img src=\"own.png\"><img src=\"http://example.org/x.png\">"
                         "<a href=\"file:///etc/passwd\">f</a>"},
                        {"img", "huge.bmp"},
                        {"opts", QJsonArray{"<img src=\"../../../../etc/passwd\">a", deep}}},
            QJsonObject{{"_id", Id(2)}, {"desc", deep}, {"img", "zero.png"}, {"opts", QJsonArray{"a"}}},
            QJsonObject{{"_id", Id(3)}, {"desc", "x"}, {"img", "own.png"}, {"opts", QJsonArray{"a"}}}};
        page_->Show(Make(questions, {}));
        QCOMPARE(page_->Questions().size(), 3);
        const QList<QLabel*> labels = page_->findChildren<QLabel*>();
        for (QLabel* label : labels) {
            const QString text = label->text();
            for (const char* bad : {"/dev/zero", "zero.png", "huge.bmp", "example.org", "passwd", "<table"})
                QVERIFY2(!text.contains(bad), qPrintable(text.left(300)));
        }
        QVERIFY(labels.end() != std::find_if(labels.begin(), labels.end(), [&](QLabel* l) {
                    return l->text().contains(QFileInfo(data + "/own.png").absoluteFilePath());
                }));
        const QList<LImage*> pictures = page_->findChildren<LImage*>();
        QCOMPARE(pictures.size(), 3);
        QCOMPARE(pictures[0]->PictureWidth(), 0);
        QCOMPARE(pictures[1]->PictureWidth(), 0);
        QCOMPARE(pictures[2]->PictureWidth(), 40);
        page_->show();
        QVERIFY(QTest::qWaitForWindowExposed(page_.get()));
        Click(page_->StartButton());
        // The picture keeps its proportions at the width it is given.
        QTRY_COMPARE(pictures[2]->height(), pictures[2]->width() / 2);
    }

    // Nothing a learner, the keyboard or a screen reader meets tells the right option before the
    // end: Tab enters each question at the first option on screen, arrows walk them in the order
    // they stand, and every option is made, named and styled alike.
    void optionsRevealNothing_data() {
        QTest::addColumn<Qt::LayoutDirection>("direction");
        QTest::newRow("left to right") << Qt::LeftToRight;
        QTest::newRow("right to left") << Qt::RightToLeft;
    }
    void optionsRevealNothing() {
        QFETCH(Qt::LayoutDirection, direction);
        constexpr int kQuestions = 40;
        QJsonArray questions;
        for (int i = 0; i < kQuestions; ++i)
            questions.append(QJsonObject{{"_id", Id(0x100 + i)},
                                         {"desc", QString("q%1").arg(i)},
                                         {"opts", QJsonArray{"a", "b", "c", "d"}}});
        page_->setLayoutDirection(direction);
        page_->resize(700, 600);
        page_->Show(Make(questions, {}));
        page_->setLayoutDirection(direction);
        page_->show();
        page_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(page_.get()));
        Click(page_->StartButton());
        QCOMPARE(page_->Questions().size(), kQuestions);
        // Laid out: each question's two rows of options stand one above the other.
        const auto laidOut = [](WQuestion* q) {
            QSet<int> ys;
            for (QAbstractButton* o : q->Options()) ys.insert(o->mapTo(q, QPoint()).y());
            return ys.size() == 2 && qAbs(*ys.begin() - *std::next(ys.begin())) > 10;
        };
        for (WQuestion* q : page_->Questions()) QTRY_VERIFY(laidOut(q));

        int rightFirst = 0;
        QSet<int> rightPlaces;
        const auto name = [](QObject* o) { return o->objectName(); };
        for (WQuestion* q : page_->Questions()) {
            const QList<QAbstractButton*>& options = q->Options();
            QCOMPARE(options.size(), 4);
            // Reading order on screen: by row, then from the reading side.
            QList<QAbstractButton*> seen = options;
            std::sort(seen.begin(), seen.end(), [&](QAbstractButton* a, QAbstractButton* b) {
                const QPoint pa = a->mapTo(q, a->rect().center()), pb = b->mapTo(q, b->rect().center());
                if (qAbs(pa.y() - pb.y()) > 5)
                    return pa.y() < pb.y();
                return direction == Qt::LeftToRight ? pa.x() < pb.x() : pa.x() > pb.x();
            });
            QCOMPARE(seen, options);
            for (QAbstractButton* option : options) {
                QCOMPARE(name(option), name(options[0]));
                QCOMPARE(name(q->OptionLabel(option)), name(q->OptionLabel(options[0])));
                QCOMPARE(name(option->parent()), name(options[0]->parent()));
                QCOMPARE(option->accessibleName(),
                         QTextDocumentFragment::fromHtml(q->OptionLabel(option)->text()).toPlainText());
                QCOMPARE(option->accessibleDescription(), QString());
                // Only the option the focus entered at stands apart, and it is the first on screen.
                if (option != options[0])
                    QCOMPARE(option->focusPolicy(), options.last()->focusPolicy());
            }
            QAbstractButton* right = q->group->button(0);
            rightPlaces.insert(right->parent()->parent()->children().indexOf(right->parent()));
            if (options[0] == right)
                ++rightFirst;
        }
        // Tab enters every question at its first option on screen, and leaves for the next.
        QWidget* before = page_->StartButton();
        page_->Questions()[0]->Options()[0]->setFocus();
        for (int i = 0; i < kQuestions; ++i) {
            WQuestion* q = page_->Questions()[i];
            QTRY_COMPARE(QApplication::focusWidget(), q->Options()[0]);
            // Down and the reading direction's arrow walk the options in order, round.
            const Qt::Key forward = direction == Qt::LeftToRight ? Qt::Key_Right : Qt::Key_Left;
            for (int k = 1; k <= 4; ++k) {
                QTest::keyClick(QApplication::focusWidget(), k % 2 ? Qt::Key_Down : forward);
                QCOMPARE(QApplication::focusWidget(), q->Options()[k % 4]);
            }
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
            QCOMPARE(QApplication::focusWidget(), q->Options()[3]);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
            QCOMPARE(q->Selected(), -1);  // walking chooses nothing
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(page_->EndButton()));
        Q_UNUSED(before)
        // With four places, the right option stands first about a quarter of the time.
        QVERIFY2(rightFirst > 0 && rightFirst < kQuestions / 2, qPrintable(QString::number(rightFirst)));
        QVERIFY2(rightPlaces.size() > 1, "the right option is always made at the same place");
    }

    // The whole option chooses it: its text as well as its button, in both directions, and its
    // button stands right beside its own text, away from the next option.
    void optionText_data() {
        QTest::addColumn<Qt::LayoutDirection>("direction");
        QTest::addColumn<QString>("text");
        QTest::newRow("left to right") << Qt::LeftToRight << "Plain";
        QTest::newRow("right to left, English text") << Qt::RightToLeft << "Plain";
        QTest::newRow("right to left, Farsi text") << Qt::RightToLeft << QString::fromUtf8("پاسخ");
        QTest::newRow("markup") << Qt::LeftToRight << "<b>Bold</b> <script>x</script>";
    }
    void optionText() {
        QFETCH(Qt::LayoutDirection, direction);
        QFETCH(QString, text);
        const QJsonArray questions{
            QJsonObject{{"_id", Id(1)},
                        {"desc", "q"},
                        {"opts", QJsonArray{text + "1", text + "2", text + "3", text + "4"}}}};
        page_->setLayoutDirection(direction);
        page_->resize(700, 500);
        page_->Show(Make(questions, {}));
        page_->setLayoutDirection(direction);
        page_->show();
        QVERIFY(QTest::qWaitForWindowExposed(page_.get()));
        Click(page_->StartButton());
        WQuestion* q = page_->Questions()[0];
        for (QAbstractButton* option : q->Options()) {
            QLabel* label = q->OptionLabel(option);
            QVERIFY(!label->text().contains("script"));
            // The text's ink: the columns of the label where anything dark is painted.
            const QImage ink = label->grab().toImage();
            int first = ink.width(), last = -1;
            for (int x = 0; x < ink.width(); ++x)
                for (int y = 0; y < ink.height(); ++y)
                    if (qGray(ink.pixel(x, y)) < 160) {
                        first = qMin(first, x);
                        last = qMax(last, x);
                    }
            QVERIFY(last >= 0);
            const QRect button(option->mapTo(page_.get(), QPoint()), option->size());
            const int inkStart = label->mapTo(page_.get(), QPoint(first, 0)).x();
            const int inkEnd = label->mapTo(page_.get(), QPoint(last, 0)).x();
            const int gap = direction == Qt::LeftToRight ? inkStart - button.right() : button.left() - inkEnd;
            QVERIFY2(gap >= 0 && gap < 20, qPrintable(QString("%1 px between button and text").arg(gap)));
            // A click in the middle of the text chooses this option.
            QTest::mouseClick(label, Qt::LeftButton, {}, QPoint((first + last) / 2, label->height() / 2));
            QTRY_VERIFY(option->isChecked());
        }
    }

    // The countdown has a bar of its own: the last answer and the end button stay in view
    // above it. A minute before the end the page says so, once, and tells a screen reader.
    void countdownBar() {
        WExam* exam = Make(Questions(12), {{"time", 5}});
        page_->resize(600, 400);
        page_->Show(exam);
        page_->show();
        QVERIFY(QTest::qWaitForWindowExposed(page_.get()));
        QSignalSpy alerts(page_.get(), &MExam::Announced);
        Click(page_->StartButton());
        QTRY_VERIFY(Shown(page_->CountdownBar()));
        const QRect bar(page_->CountdownBar()->mapTo(page_.get(), QPoint()), page_->CountdownBar()->size());
        const QRect view(page_->viewport()->mapTo(page_.get(), QPoint()), page_->viewport()->size());
        QVERIFY(!bar.intersects(view));
        // Scrolled to the bottom once laid out, the end button stands whole above the bar.
        const auto endInView = [&] {
            page_->verticalScrollBar()->setValue(page_->verticalScrollBar()->maximum());
            QWidget* end = page_->EndButton();
            return view.contains(QRect(end->mapTo(page_.get(), QPoint()), end->size()));
        };
        QTRY_VERIFY(endInView());
        QAbstractButton* last = page_->Questions().last()->Options().last();
        QVERIFY(!bar.intersects(QRect(last->mapTo(page_.get(), QPoint()), last->size())));

        boot_ += 3 * 60'000;
        QTRY_COMPARE(page_->Timer()->text(), QString("00:02:01"));
        QVERIFY(!Shown(page_->MinuteLabel()) && alerts.isEmpty());
        boot_ += 61'000;
        QTRY_VERIFY(Shown(page_->MinuteLabel()));
        QCOMPARE(page_->MinuteLabel()->text(), QString("One minute left."));
        QCOMPARE(alerts.size(), 1);
        QCOMPARE(alerts[0][0].value<QLabel*>(), page_->MinuteLabel());
        boot_ += 10'000;
        QTRY_COMPARE(page_->Timer()->text(), QString("00:00:50"));
        QCOMPARE(alerts.size(), 1);
        // The result is told as well.
        Click(page_->EndButton());
        QCOMPARE(alerts.size(), 2);
        QCOMPARE(alerts.last()[0].value<QLabel*>(), page_->ResultLabel());
        QVERIFY(page_->ResultLabel()->accessibleName().contains("0 of 12 answers right"));
        QVERIFY(!Shown(page_->CountdownBar()));
        QCOMPARE(page_->viewport()->height(), page_->height());
    }

    // The page by keyboard alone: Tab to Start, Space starts, Space chooses the focused
    // option, Tab to End, Enter ends; the focused option wears a ring that reads at 3:1.
    void keyboardOnly() {
        WExam* exam = Make(Questions(2), {{"mark", 50}});
        page_->Show(exam);
        page_->show();
        page_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(page_.get()));
        QCOMPARE(page_->StartButton()->focusPolicy(), Qt::StrongFocus);
        page_->StartButton()->setFocus();
        QTest::keyClick(page_->StartButton(), Qt::Key_Space);
        QVERIFY(exam->running);
        WQuestion* q = page_->Questions()[0];
        QTRY_COMPARE(QApplication::focusWidget(), q->Options()[0]);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QCOMPARE(q->Selected(), q->group->id(q->Options()[0]));
        QWidget* row = q->Options()[0]->parentWidget();
        const QColor ring = row->grab().toImage().pixelColor(0, row->height() / 2);
        const auto luminance = [](const QColor& c) {
            const auto lin = [](double v) {
                return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
            };
            return 0.2126 * lin(c.redF()) + 0.7152 * lin(c.greenF()) + 0.0722 * lin(c.blueF());
        };
        QVERIFY2((1.05) / (luminance(ring) + 0.05) >= 3.0, qPrintable(ring.name()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);  // Enter chooses as Space does
        QCOMPARE(page_->Questions()[1]->Selected(),
                 page_->Questions()[1]->group->id(page_->Questions()[1]->Options()[0]));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(page_->EndButton()));
        // The focused button wears a ring of its own, which reads at 3:1 on the page around it.
        const auto edge = [this] {
            return page_->EndButton()->grab().toImage().pixelColor(1, page_->EndButton()->height() / 2);
        };
        const QColor buttonRing = edge();
        QVERIFY2((1.05) / (luminance(buttonRing) + 0.05) >= 3.0, qPrintable(buttonRing.name()));
        page_->Questions()[1]->Options()[0]->setFocus();
        QVERIFY(edge() != buttonRing);
        page_->EndButton()->setFocus();
        QTest::keyClick(page_->EndButton(), Qt::Key_Return);
        QVERIFY(!exam->running);
        QCOMPARE(page_->Questions()[0]->accessibleName(), QString("Question 1 of 2"));
        QCOMPARE(page_->Timer()->accessibleName(), QString("Time left"));
    }

    // Every text of the page speaks the interface's language, and the page turns with it;
    // Farsi reads as it always has.
    void languages_data() {
        QTest::addColumn<QString>("language");
        QTest::newRow("English") << "English";
        QTest::newRow("Farsi") << "Farsi";
        QTest::newRow("Arabic") << "Arabic";
        QTest::newRow("Kurdi") << "Kurdi";
    }
    void languages() {
        QFETCH(QString, language);
        QCoreApplication::removeTranslator(&english_);
        QTranslator catalogue;
        QVERIFY(Shell::LoadCatalogue(catalogue, language));
        QCoreApplication::installTranslator(&catalogue);
        const auto restore = qScopeGuard([&] {
            QCoreApplication::removeTranslator(&catalogue);
            QCoreApplication::installTranslator(&english_);
        });
        QStringList texts;
        WExam* exam = Make(Questions(2), {{"mark", 100}, {"time", 5}, {"wait", 90}, {"preq", 1}});
        page_->Show(exam);
        QCOMPARE(page_->layoutDirection(), language == "English" ? Qt::LeftToRight : Qt::RightToLeft);
        Click(page_->StartButton());
        texts << page_->Questions()[1]->accessibleName() << page_->Timer()->accessibleName();
        boot_ += 4 * 60'000 + 1'000;
        QTRY_VERIFY(Shown(page_->MinuteLabel()));
        texts << page_->MinuteLabel()->text();
        boot_ += 70'000;
        QTRY_VERIFY(!exam->running);
        const QString facts = QTextDocumentFragment::fromHtml(page_->Facts()->text()).toPlainText();
        texts << facts << page_->TimeoutLabel()->text()
              << QTextDocumentFragment::fromHtml(page_->ResultLabel()->text()).toPlainText()
              << page_->WaitLabel()->text();
        for (const QString& text : texts) {
            const bool arabicScript = text.contains(QRegularExpression("[\\x{0600}-\\x{06FF}]"));
            QVERIFY2(arabicScript == (language != "English"), qPrintable(text));
        }
        if (language == "Farsi") {
            for (const char* shown : {"پیش نیاز مطالب بعدی", "حداقل درصد صحیح: 100", "مدت آزمون: 5 دقیقه",
                                      "شرکت مجدد: 1 ساعت و 30 دقیقه"})
                QVERIFY2(facts.contains(QString::fromUtf8(shown)), qPrintable(facts));
            QCOMPARE(page_->TimeoutLabel()->text(), QString::fromUtf8("› زمان آزمون پایان یافت."));
            QVERIFY(page_->ResultLabel()->text().contains(
                QString::fromUtf8("› پاسخ صحیح به 0 از 2 سوال، حداقل نمره کسب نشد.")));
            QCOMPARE(page_->WaitLabel()->text(), QString::fromUtf8("› شرکت مجدد در آزمون پس از: ") +
                                                     QChar(0x2066) + "1:30:00" + QChar(0x2069));
        }
    }

    // A document that would build a page without end is cut before widgets are made: 200
    // questions, 12 options each, the right one kept; no options, no name and markup in an
    // option still make a page that runs.
    void oversizedDocument() {
        QJsonArray many;
        QJsonArray options{"right"};
        for (int o = 1; o < 50; ++o) options.append(QString("w%1").arg(o));
        for (int i = 0; i < 250; ++i)
            many.append(
                QJsonObject{{"_id", Id(0x100 + i)}, {"desc", QString("q%1").arg(i)}, {"opts", options}});
        many[0] = QJsonObject{{"_id", Id(0x100)}, {"desc", "none"}, {"opts", QJsonArray()}};
        many[1] = QJsonObject{{"_id", Id(0x101)},
                              {"desc", "markup"},
                              {"opts", QJsonArray{"<i>a</i><iframe src=x>", "<b>b</b>"}}};
        QJsonObject entry = ExamEntry(many, {{"mark", 1}});
        entry["name"] = " ";
        exam_ = std::make_unique<WExam>(1, entry, nullptr, nullptr, false, QDir(folder_.path()));
        WExam* exam = exam_.get();
        page_->Show(exam);
        QCOMPARE(page_->Questions().size(), int(MExam::kMaxQuestions));
        QVERIFY(!page_->findChild<QLabel*>("title"));
        QCOMPARE(page_->Questions()[0]->Options().size(), 0);
        QCOMPARE(page_->Questions()[1]->Options().size(), 2);
        QCOMPARE(page_->Questions()[1]->Options()[0]->accessibleName().contains("iframe"), false);
        for (int i = 2; i < page_->Questions().size(); ++i) {
            QCOMPARE(page_->Questions()[i]->Options().size(), WQuestion::kMaxOptions);
            QVERIFY(page_->Questions()[i]->group->button(0));
        }
        QCOMPARE(page_->Questions().last()->accessibleName(), QString("Question 200 of 200"));
        Click(page_->StartButton());
        Answer({-1, -1, 0});
        Click(page_->EndButton());
        QVERIFY(exam->passed);
    }
};

QX_TEST_MAIN(TestMExam)
#include "tst_mexam.moc"
