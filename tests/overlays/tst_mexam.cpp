#include <QButtonGroup>
#include <QDataStream>
#include <QFile>
#include <QGridLayout>
#include <QJsonArray>
#include <QLabel>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QSqlQuery>
#include <memory>

#include "app/core/Settings.h"
#include "app/core/Store.h"
#include "common/TestMain.h"
#include "library/WExam.h"
#include "overlays/BLoad.h"
#include "overlays/LImage.h"
#include "overlays/MExam.h"
#include "overlays/WLoad.h"
#include "overlays/WQuestion.h"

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

qint64 StoredRetake(const QByteArray& id) {
    QSqlQuery q;
    q.prepare("SELECT num FROM metas WHERE id=? AND key=0");
    q.addBindValue(id);
    return q.exec() && q.next() ? q.value(0).toLongLong() : -1;
}

void Click(BLoad* button) {
    QVERIFY(button->isVisibleTo(button->window()));
    emit button->Clicked();
}

const QString kWaitPrefix = QString::fromUtf8("› شرکت مجدد در آزمون پس از: ");
}  // namespace

class TestMExam : public QObject {
    Q_OBJECT
    QTemporaryDir folder_;
    std::unique_ptr<MExam> page_;
    std::unique_ptr<WExam> exam_;
    qint64 now_ = 0;     // the page's wall clock, ms
    qint64 steady_ = 0;  // the page's steady clock, ms
    std::unique_ptr<Settings> settings_;

    WExam* Make(const QJsonArray& questions, const QJsonObject& settings, bool passed = false) {
        exam_ = std::make_unique<WExam>(1, ExamEntry(questions, settings), nullptr, nullptr, passed,
                                        QDir(folder_.path()));
        return exam_.get();
    }
    // Answers question i with option index (in the server's order); -1 leaves it open.
    void Answer(const QList<int>& options) {
        for (int i = 0; i < options.size(); ++i)
            if (options[i] >= 0)
                page_->Questions()[i]->group->button(options[i])->setChecked(true);
    }
    static bool Shown(QWidget* w) { return w->isVisibleTo(w->window()); }
    // A page on the test's own clocks.
    void NewPage() {
        page_ = std::make_unique<MExam>();
        page_->resize(600, 500);
        page_->SetClock([this] { return now_; });
        page_->SetSteadyClock([this] { return steady_; });
    }

private slots:
    void initTestCase() {
        qRegisterMetaType<WExam*>();
        TestEnv::FreshDataFolder();
        QVERIFY(Store::Open());
        settings_ = std::make_unique<Settings>();
        QVERIFY(QDir().mkpath(folder_.filePath("data")));
    }
    void cleanupTestCase() {
        settings_.reset();
        Store::Close();
    }
    void init() {
        QVERIFY(QSqlQuery().exec("DELETE FROM metas"));
        now_ = 1'700'000'000'000;
        steady_ = 5'000;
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
        const QString text = QString::fromUtf8("› پاسخ صحیح به %1 از %2 سوال، حداقل نمره کسب %3.")
                                 .arg(right)
                                 .arg(questions)
                                 .arg(QString::fromUtf8(passed ? "شد" : "نشد"));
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

    void retakeFacts_data() {
        QTest::addColumn<int>("minutes");
        QTest::addColumn<QString>("text");
        QTest::newRow("60") << 60 << QString::fromUtf8("60 دقیقه");
        QTest::newRow("61") << 61 << QString::fromUtf8("1 ساعت");
        QTest::newRow("90 half up") << 90 << QString::fromUtf8("2 ساعت");
        QTest::newRow("1440") << 1440 << QString::fromUtf8("24 ساعت");
        QTest::newRow("1441") << 1441 << QString::fromUtf8("1 روز");
        QTest::newRow("2160 half up") << 2160 << QString::fromUtf8("2 روز");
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
            QChar(0xE004) + QString::fromUtf8(" گذرانده شده</span>     ") +
            "<span style='white-space: nowrap; color: #B05;'>" + QChar(0xE001) +
            QString::fromUtf8(" پیش نیاز مطالب بعدی</span>     ") + "<span style='white-space: nowrap'>" +
            QChar(0xE002) + QString::fromUtf8(" حداقل درصد صحیح: 50</span>     ") +
            "<span style='white-space: nowrap'>" + QChar(0xE000) +
            QString::fromUtf8(" مدت آزمون: 5 دقیقه</span>     ") + "<span style='white-space: nowrap'>" +
            QChar(0xE003) + QString::fromUtf8(" شرکت مجدد: 1 روز</span></div>");
        QVERIFY(page_->Facts());
        QCOMPARE(page_->Facts()->text(), expected);
        // An exam with nothing to tell has no facts line.
        page_->Show(Make(Questions(1), {}));
        QVERIFY(!page_->Facts());
    }

    void waitText_data() {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("90061") << 90061 << "1d/1:1:1";
        QTest::newRow("125") << 125 << "2:5";
        QTest::newRow("600") << 600 << "10:0";
        QTest::newRow("59") << 59 << "59";
        QTest::newRow("a minute") << 60 << "1:0";
        QTest::newRow("an hour") << 3600 << "1:0:0";
        QTest::newRow("a day") << 86400 << "1d/0:0:0";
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
        QCOMPARE(StoredRetake(exam->id), now_ / 1000);
        QVERIFY(Shown(page_->WaitLabel()) && !Shown(page_->StartButton()) && !Shown(page_->QuestionBox()));
        QCOMPARE(page_->WaitLabel()->text(), kWaitPrefix + "10:0");

        now_ += 125'000;
        NewPage();
        page_->Show(exam);
        QCOMPARE(page_->WaitLabel()->text(), kWaitPrefix + "7:55");
        QVERIFY(!Shown(page_->StartButton()));
        now_ += 475'000;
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
            QCOMPARE(page_->WaitLabel()->text(), kWaitPrefix + "10:0");
            QCOMPARE(StoredRetake(exam->id), now_ / 1000 - (60 * 60 - wait));
        } else {
            QCOMPARE(StoredRetake(exam->id), -1);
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
        QTest::newRow("wait 10") << with(mark, "wait", 10) << "" << false << "10:0";
        QTest::newRow("wait 0.5") << with(mark, "wait", 0.5) << "" << false << "1:0";
        QTest::newRow("wait 1e15") << with(mark, "wait", 1e15) << "" << false << "365d/0:0:0";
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
            QCOMPARE(page_->WaitLabel()->text(), kWaitPrefix + wait);
    }

    // The countdown keeps to the clock: a machine that slept or a window that stalled for a
    // minute finds the time over at its next tick, not a minute later.
    void countdown() {
        WExam* exam = Make(Questions(1), {{"time", 1}});
        page_->Show(exam);
        Click(page_->StartButton());
        QCOMPARE(page_->Timer()->text(), QString("00:01:00"));
        QVERIFY(Shown(page_->Timer()));
        QCOMPARE(page_->Timer()->pos(), QPoint(18, page_->height() - 47));
        now_ += 30'000;
        QTRY_COMPARE(page_->Timer()->text(), QString("00:00:31"));
        QVERIFY(exam->running);
        now_ += 29'000;
        QTRY_COMPARE(page_->Timer()->text(), QString("00:00:02"));
        now_ += 3'600'000;
        QTRY_VERIFY(!exam->running);
        QVERIFY(Shown(page_->TimeoutLabel()) && Shown(page_->ResultLabel()));
        QVERIFY(!Shown(page_->Timer()));
    }

    // The wall clock can be set back or jump ahead (a sleep, or the learner's own change);
    // the steady clock only runs, and stops while the machine sleeps. Whichever has run
    // further counts, so neither a clock set back nor a sleep gains the learner time.
    void countdownAgainstTwoClocks_data() {
        QTest::addColumn<qint64>("wall");    // ms the wall clock moves
        QTest::addColumn<qint64>("steady");  // ms the steady clock moves
        QTest::addColumn<QString>("timer");  // empty: the time is over
        QTest::newRow("both run 30 s") << qint64(30'000) << qint64(30'000) << "00:09:31";
        QTest::newRow("wall clock set back an hour")
            << qint64(30'000 - 3'600'000) << qint64(30'000) << "00:09:31";
        QTest::newRow("wall clock set back a day over the time")
            << qint64(-86'400'000) << qint64(700'000) << "";
        QTest::newRow("slept 2 minutes") << qint64(120'000) << qint64(1'000) << "00:08:01";
        QTest::newRow("slept past the time") << qint64(1'200'000) << qint64(0) << "";
    }
    void countdownAgainstTwoClocks() {
        QFETCH(qint64, wall);
        QFETCH(qint64, steady);
        QFETCH(QString, timer);
        WExam* exam = Make(Questions(1), {{"time", 10}});
        page_->Show(exam);
        Click(page_->StartButton());
        QCOMPARE(page_->Timer()->text(), QString("00:10:00"));
        now_ += wall;
        steady_ += steady;
        if (timer.isEmpty()) {
            QTRY_VERIFY(!exam->running);
            QVERIFY(Shown(page_->TimeoutLabel()) && !Shown(page_->Timer()));
        } else {
            QTRY_COMPARE(page_->Timer()->text(), timer);
            QVERIFY(exam->running && !Shown(page_->TimeoutLabel()));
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
        WQuestion question(1, q, folder_.filePath("data"));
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
        QCOMPARE(WQuestion(2, q, folder_.filePath("data")).objectName(), QString("question"));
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
};

QX_TEST_MAIN(TestMExam)
#include "tst_mexam.moc"
