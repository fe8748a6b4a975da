/*
 * An exam page in a scroll area with a countdown bar laid over its bottom margin. Show builds the
 * page for a WExam, or only clears the answers when the same exam is shown again, and then offers
 * Start, an unreadable notice or a retake wait. StartClicked asks request_ for leave when the exam
 * is online; the answer is tagged with asking_, so one that comes back after the page was rebuilt
 * or forgotten is dropped. Begin shows the questions and runs a countdown measured on the boot
 * clock, and End scores the answers, keeps the retake record through ExamAttempts and emits Done.
 * The retake wait is measured on the boot clock within one boot and on the wall clock across a
 * restart.
 */
#include "MExam.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QDateTime>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QKeyEvent>
#include <QLabel>
#include <QResizeEvent>
#include <QScrollBar>
#include <QScroller>
#include <QTextDocumentFragment>
#include <QVBoxLayout>
#include <climits>
#include <cmath>

#include "core/ExamAttempts.h"
#include "core/Progress.h"
#include "core/Server.h"
#include "library/WExam.h"
#include "overlays/WQuestion.h"
#include "platform/BootClock.h"
#include "widgets/BLoad.h"
#include "widgets/Shell.h"
#include "widgets/WLoad.h"

namespace {
// Applied to each built page; the "#" selectors match the object names Build and Hidden give the
// labels.
const char* const kPageStyle =
    "QLabel {color: #333; font-size: 15px;}QRadioButton {color: #555; font-size: 13px;}"
    "QRadioButton::indicator::unchecked {border: 2px solid #AAA}"
    "QRadioButton::indicator::checked {border: 2px solid #AAA}QGroupBox {border: 0}"
    "BLoad {background: #409; border-radius: 5px}BLoad QLabel {color: #FFF; font-weight: bold}"
    "#question {border-top: 1px dotted #666}#image {border: 1px solid #999}"
    "#feature {color: #555; font-weight: bold; padding-top: 10px; font-size: 14px;}"
    "#result {font-size: 14px; font-weight: bold}#error {color: #B05; font-size: 14px; font-weight: bold}"
    "#head {background: #EEE; border-radius: 3px}"
    // The focused button's ring reads at more than 3:1 on the page's white.
    "BLoad {border: 3px solid transparent}BLoad:focus {border: 3px solid #111}";
// The bar's height, and the bottom viewport margin reserved for it while it shows.
constexpr int kBarHeight = 34;

// style is appended directly after the nowrap rule, so callers pass it with its own leading "; ";
// icon is placed as a single UTF-16 unit before the text.
QString Fact(const char* style, ushort icon, const QString& text) {
    return QString("<span style='white-space: nowrap%1'>").arg(QString::fromUtf8(style)) + QChar(icon) + " " +
           text + "</span>";
}

QLabel* Hidden(const QString& text, const QString& name, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    label->hide();
    return label;
}

// Hours, minutes and seconds, two digits each; a day's exam shows 24 hours, not 00.
QString ClockText(qint64 seconds) {
    // 3725 s gives "01:02:05"; the hours are not wrapped, so 86400 gives "24:00:00".
    return QString("%1:%2:%3")
        .arg(seconds / 3600, 2, 10, QChar('0'))
        .arg(seconds % 3600 / 60, 2, 10, QChar('0'))
        .arg(seconds % 60, 2, 10, QChar('0'));
}

// Numbers keep their order inside a right-to-left sentence.
QString Isolated(const QString& text) {
    return QChar(0x2066) + text + QChar(0x2069);
}
}  // namespace

// Wall time in ms, the boot clock and the boot id are kept together so that an attempt can record
// all three and WaitLeft can tell whether the machine has restarted since.
MExam::MExam(QWidget* parent)
    : QScrollArea(parent),
      clocks_{[] { return QDateTime::currentMSecsSinceEpoch(); }, BootClock::Now, BootClock::BootId()} {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setWidgetResizable(true);
    // Dragging with the left button or a finger scrolls the page.
    QScroller::grabGesture(viewport(), QScroller::LeftMouseButtonGesture);
    setStyleSheet("QScrollArea {background: #FFF}QScrollBar::handle {background: #61D}");

    // A bar of its own under the questions: the countdown never covers an answer or the end.
    bar_ = new QWidget(this);
    bar_->setObjectName("countdown");
    bar_->setAttribute(Qt::WA_StyledBackground);
    bar_->setStyleSheet(
        "#countdown {background: #444}QLabel {color: #FFF; font-size: 15px; font-weight: bold}");
    auto* barLayout = new QHBoxLayout(bar_);
    barLayout->setContentsMargins(15, 0, 15, 0);
    barLayout->setSpacing(20);
    timer_ = new QLabel("00:00:00", bar_);
    timer_->setObjectName("timer");
    barLayout->addWidget(timer_);
    minute_ = new QLabel(bar_);
    minute_->setObjectName("minute");
    minute_->hide();
    barLayout->addWidget(minute_);
    barLayout->addStretch(1);  // the clock at the reading side, whatever its digits' direction
    bar_->hide();

    // One-second precise ticks; each tick works out the time left from the clocks instead of
    // counting ticks, so a late tick does not drift.
    examTimer_.setInterval(1000);
    examTimer_.setTimerType(Qt::PreciseTimer);
    connect(&examTimer_, &QTimer::timeout, this, &MExam::ExamTick);
    waitTimer_.setInterval(1000);
    waitTimer_.setTimerType(Qt::PreciseTimer);
    connect(&waitTimer_, &QTimer::timeout, this, &MExam::WaitTick);
    hide();
}

WExam* MExam::Exam() const {
    return exam_;
}

QString MExam::WaitText(int s) {
    // A clock with its colons is read as minutes and seconds in every language: "57" alone was
    // not; days are a word of their own.
    const int seconds = s % 86400;
    // Within a day: 125 gives "2:05" and 3661 gives "1:01:01"; 90061 gives "1 d 1:01:01".
    QString clock = seconds >= 3600 ? QString("%1:%2:%3")
                                          .arg(seconds / 3600)
                                          .arg(seconds % 3600 / 60, 2, 10, QChar('0'))
                                          .arg(seconds % 60, 2, 10, QChar('0'))
                                    : QString("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QChar('0'));
    if (s < 86400)
        return clock;
    return tr("%1 d").arg(s / 86400) + " " + clock;
}

QString MExam::RetakeText(int w) {
    QStringList parts;
    // w is in minutes: 1500 gives "1 d and 1 h", whose zero minutes are left out, and 0 gives "0
    // min".
    if (w >= 1440)
        parts << tr("%1 d").arg(w / 1440);
    if (w % 1440 >= 60)
        parts << tr("%1 h").arg(w % 1440 / 60);
    if (w % 60 != 0 || parts.isEmpty())
        parts << tr("%1 min").arg(w % 60);
    QString text = parts.takeFirst();
    // Parts are joined from the left, so three parts read "(d and h) and min".
    for (const QString& part : parts) text = tr("%1 and %2").arg(text, part);
    return text;
}

int MExam::Percent(int correct, int questions) {
    // Rounds to the nearest percent, so 2 of 3 gives 67; with no questions the result is 0.
    return questions > 0 ? int(std::lround(correct * 100.0 / questions)) : 0;
}

void MExam::Show(WExam* exam) {
    if (!exam)
        return;
    // Same exam with a page already built: the page stays, any pending start request is dropped
    // and the answers are cleared.
    if (exam == exam_ && page_) {
        ForgetRequest();
        for (WQuestion* q : questions_) q->Clear();
        show();
        raise();
        return;
    }
    exam_ = exam;
    data_ = exam->folder.filePath("data");
    Build();
    show();
    raise();
    bar_->raise();
    // An unreadable exam gets only its notice: neither Start nor a wait is offered.
    if (!exam->readable) {
        unreadable_->show();
        return;
    }
    const qint64 remaining = WaitLeft();
    // Under one second left counts as no wait; a longer wait is capped to fit an int.
    if (remaining < 1)
        start_->show();
    else
        Wait(int(qMin<qint64>(remaining, INT_MAX)));
}

qint64 MExam::WaitLeft() const {
    // The wait is in minutes, and the clocks are in milliseconds.
    const qint64 wait = qint64(exam_->wait) * 60000;
    qint64 elapsed = 0;
    ExamAttempts::Attempt attempt;
    // A recorded attempt is used first; an old-style retake time is the fallback, and with neither
    // there is no wait.
    if (ExamAttempts::Last(exam_->id, &attempt)) {
        const qint64 boot = clocks_.boot();
        // Within one start of the machine the boot clock measures the wait; after a restart
        // only the wall clock is left, and the clamp below holds a clock set back.
        if (!attempt.bootId.isEmpty() && attempt.bootId == clocks_.bootId && boot >= attempt.boot)
            elapsed = boot - attempt.boot;
        else
            elapsed = clocks_.wall() - attempt.wall;
    } else if (const qint64 from = Progress::RetakeFrom(exam_->id)) {
        elapsed = clocks_.wall() - from * 1000;  // an earlier version's record, seconds on the wall clock
    } else {
        return 0;
    }
    // Clamped to 0..wait: a clock set back gives a negative elapsed and would stretch the wait
    // beyond its length. 10 min with 599.4 s elapsed leaves 600 ms, which rounds to 1 s.
    return qRound64(qBound<qint64>(0, wait - elapsed, wait) / 1000.0);
}

void MExam::Build() {
    WExam* exam = exam_;
    setLayoutDirection(Shell::RightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    // Hides the countdown and its margin left by a previous exam.
    ShowBar(false);
    timer_->setAccessibleName(tr("Time Left"));
    examTimer_.stop();
    waitTimer_.stop();
    ++asking_;  // an answer still on its way belongs to the old page
    // The old page is deleted through the event loop, not at once, so any event it is handling can
    // finish.
    if (QWidget* old = takeWidget())
        old->deleteLater();

    auto* page = new QWidget;
    page_ = page;
    page->setStyleSheet(kPageStyle);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(5);

    auto* head = new QWidget(page);
    head->setObjectName("head");
    head->setAttribute(Qt::WA_StyledBackground);
    auto* headLayout = new QVBoxLayout(head);
    headLayout->setContentsMargins(20, 20, 20, 20);
    headLayout->setSpacing(0);
    // The name is escaped because the title label takes rich text.
    if (!exam->name.trimmed().isEmpty()) {
        auto* title = new QLabel("<div style='font-size: 18px; font-weight: bold; text-align: center'>" +
                                     exam->name.toHtmlEscaped() + "</div>",
                                 head);
        title->setObjectName("title");
        title->setTextFormat(Qt::RichText);
        title->setWordWrap(true);
        headLayout->addWidget(title);
    }
    QStringList facts;
    if (exam->passed)
        facts << Fact("; color: #098;", 0xE004, tr("Passed"));
    if (exam->prerequisite)
        facts << Fact("; color: #B05;", 0xE001, tr("Needed for the Next Lessons"));
    if (exam->mark != 0)
        facts << Fact("", 0xE002, tr("Pass Mark: %1").arg(exam->mark));
    if (exam->minutes != 0)
        facts << Fact("", 0xE000, tr("Exam Time: %1 min").arg(exam->minutes));
    if (exam->wait != 0)
        facts << Fact("", 0xE003, tr("Retake: %1").arg(RetakeText(exam->wait)));
    // Reset first, so that an exam without facts leaves no pointer to a label on the old page.
    facts_ = nullptr;
    if (!facts.isEmpty()) {
        facts_ = new QLabel("<div style='white-space: pre-wrap; line-height: 1.3; text-align: center'>" +
                                facts.join("     ") + "</div>",
                            head);
        facts_->setObjectName("feature");
        facts_->setTextFormat(Qt::RichText);
        facts_->setWordWrap(true);
        headLayout->addWidget(facts_);
    }
    layout->addWidget(head);

    box_ = new QWidget(page);
    box_->hide();
    auto* boxLayout = new QVBoxLayout(box_);
    boxLayout->setContentsMargins(0, 0, 0, 0);
    boxLayout->setSpacing(0);
    questions_.clear();
    // Questions beyond kMaxQuestions are left out, and each numbers itself out of the shown count.
    const int count = qMin(exam->questions.size(), kMaxQuestions);
    for (int number = 1; number <= count; ++number) {
        auto* question = new WQuestion(number, count, exam->questions[number - 1].toObject(), data_, box_);
        questions_.append(question);
        boxLayout->addWidget(question);
    }
    layout->addWidget(box_);

    end_ = new BLoad(tr("End Exam"), page);
    end_->hide();
    layout->addWidget(end_);
    start_ = new BLoad(tr("Start Exam"), page);
    start_->hide();
    layout->addWidget(start_);
    layout->addSpacing(5);
    for (BLoad* button : {end_, start_}) {
        // The exam's own buttons take the keyboard; Enter and Space press them.
        button->setFocusPolicy(Qt::StrongFocus);
        button->setAccessibleName(button->Label()->text());
        // The event filter lets Space and Enter press the button.
        button->installEventFilter(this);
    }
    // Notices start hidden; the start, end and wait paths show and hide them.
    error_ = Hidden(tr("› Could Not Reach the Server."), "error", page);
    timeout_ = Hidden(tr("› Exam Time Is Up."), "error", page);
    result_ = Hidden(QString(), "result", page);
    wait_ = Hidden(QString(), "error", page);
    unreadable_ = Hidden(tr("Exam Settings Unreadable."), "error", page);
    for (QLabel* label : {error_, timeout_, result_, wait_, unreadable_}) layout->addWidget(label);
    layout->addStretch();

    connect(end_, &BLoad::Clicked, this, &MExam::End);
    connect(start_, &BLoad::Clicked, this, &MExam::StartClicked);
    setWidget(page);
}

void MExam::StartClicked() {
    WExam* exam = exam_;
    // Nothing starts for an unreadable exam or when no exam is set.
    if (!exam || !exam->readable)
        return;
    // A passed or offline exam starts without asking the server.
    if (exam->passed || !exam->online)
        return Begin();
    // While loading, clicks and keys on Start do nothing, until the answer comes or ForgetRequest
    // runs.
    start_->loading = true;
    start_->Ring()->SetValue(0);
    error_->hide();
    // The answer counts only while asking_ still holds this value; Build and ForgetRequest raise
    // it.
    const int asking = asking_;
    const QPointer<MExam> self(this);
    const auto answer = [self, asking](int error, int wait) {
        // A page hidden or shown anew meanwhile: the learner has moved on, and an exam begun
        // out of sight would lock the window until its time ran out.
        if (!self || self->asking_ != asking || self->isHidden())
            return;
        self->start_->loading = false;
        self->start_->Ring()->SetValue(1);
        WExam* exam = self->exam_;
        // A failed request, or one with no exam left, shows the server notice and leaves Start as
        // it was.
        if (error || !exam) {
            self->error_->show();
        } else if (wait <= 0) {
            self->Begin();
        } else {
            // The publisher's wait becomes the retake record, so it holds after a restart too.
            self->Retake((qint64(exam->wait) * 60 - wait) * 1000);
            self->Wait(wait);
        }
    };
    // With no request handler, the answer is treated as a failure and the server notice shows.
    if (request_)
        request_(exam->id, answer);
    else
        answer(1, 0);
}

void MExam::ForgetRequest() {
    // Any answer still on its way no longer matches asking_ and is dropped.
    ++asking_;
    if (start_ && start_->loading) {
        start_->loading = false;
        start_->Ring()->SetValue(1);
    }
}

void MExam::Begin() {
    WExam* exam = exam_;
    for (WQuestion* q : questions_) q->Clear();
    exam->running = true;
    box_->show();
    end_->show();
    result_->hide();
    timeout_->hide();
    start_->hide();
    // Clears the green answer style a previous pass put on the questions.
    box_->setStyleSheet(QString());
    examTimer_.stop();
    // Kept as it starts: a program killed during the exam still counts the attempt (with no
    // pass) and its wait. A pass or an exam passed before needs none.
    if (!exam->passed && exam->wait != 0)
        Retake(0);
    examSeconds_ = exam->minutes * 60;  // at most a day (WExam)
    warned_ = false;
    minute_->hide();
    // An exam with zero minutes has no countdown and no bar.
    if (examSeconds_ > 0) {
        SetTimer(examSeconds_);
        ShowBar(true);
        examStart_ = clocks_.boot();
        examTimer_.start();
    }
    // Focus goes to the first option of the first question, or to End when there is none.
    if (!questions_.isEmpty() && !questions_[0]->Options().isEmpty())
        questions_[0]->Options()[0]->setFocus(Qt::OtherFocusReason);
    else
        end_->setFocus(Qt::OtherFocusReason);
}

void MExam::SetTimer(qint64 seconds) {
    timer_->setText(ClockText(seconds));
    // A screen reader reads the name, then the time it shows.
    timer_->setAccessibleDescription(timer_->text());
}

void MExam::ShowBar(bool show) {
    bar_->setVisible(show);
    // The margin keeps the last content above the bar, which lies over this strip.
    setViewportMargins(0, 0, 0, show ? kBarHeight : 0);
    bar_->raise();
}

void MExam::Announce(QLabel* label) {
    QAccessibleEvent event(label, QAccessible::Alert);
    QAccessible::updateAccessibility(&event);
    emit Announced(label);
}

bool MExam::eventFilter(QObject* watched, QEvent* event) {
    auto* button = qobject_cast<BLoad*>(watched);
    if (button && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (!button->loading)
                emit button->Clicked();
            // The key is consumed even while loading, so it does nothing else then.
            return true;
        }
    }
    return QScrollArea::eventFilter(watched, event);
}

void MExam::ExamTick() {
    if (!exam_)
        return examTimer_.stop();
    // The boot clock carries a sleep and no setting of the system clock moves it.
    const qint64 tick = qRound64((clocks_.boot() - examStart_) / 1000.0);
    // For 600 s, ticks 0 and 1 show 600, tick 2 shows 599, and time is up at tick 601.
    const qint64 left = qMin<qint64>(examSeconds_, examSeconds_ - tick + 1);
    SetTimer(qMax<qint64>(left, 0));
    // A warning comes once per exam, and only for exams longer than a minute.
    if (left > 0 && left <= 60 && examSeconds_ > 60 && !warned_) {
        warned_ = true;
        minute_->setText(tr("One Minute Left."));
        minute_->show();
        Announce(minute_);
    }
    if (left <= 0) {
        timeout_->show();
        End();
    }
}

void MExam::End() {
    WExam* exam = exam_;
    // Ending twice does nothing: the timeout and the End button can both call this.
    if (!exam || !exam->running)
        return;
    exam->running = false;
    examTimer_.stop();
    ShowBar(false);
    box_->hide();
    end_->hide();
    result_->show();

    int correct = 0;
    QList<QPair<QByteArray, quint8>> answers;
    for (WQuestion* q : questions_) {
        const int selected = q->Selected();
        // An answer of 0 counts as right; a negative value means no choice and is not recorded.
        if (selected == 0)
            ++correct;
        // A question without a well-formed id cannot be named in the record.
        if (selected >= 0 && !q->id.isEmpty())
            answers.append({q->id, quint8(selected)});
    }
    const int count = questions_.size();
    // A pass mark of 0 always passes.
    const bool passed = Percent(correct, count) >= exam->mark;
    const bool before = exam->passed;
    if (passed) {
        result_->setText("<div style='color:#098'>" +
                         tr("› %1 of %2 Answers Right, Pass Mark Reached.").arg(correct).arg(count) +
                         "</div>");
        for (WQuestion* q : questions_) q->ShowAnswer();
        box_->setStyleSheet("#answer {color: #098}");
        box_->show();
        // A first pass clears the retake record that Begin wrote.
        if (!before)
            ExamAttempts::Forget(exam->id);
    } else {
        result_->setText("<div style='color:#B05'>" +
                         tr("› %1 of %2 Answers Right, Pass Mark Not Reached.").arg(correct).arg(count) +
                         "</div>");
        // A first failure with a wait records the attempt now and runs the full wait; otherwise
        // Start is offered again at once.
        if (!before && exam->wait != 0) {
            Retake(0);
            Wait(int(qMin<qint64>(qint64(exam->wait) * 60, INT_MAX)));
        } else {
            start_->show();
        }
    }
    // The accessible name is the result without its markup.
    result_->setAccessibleName(QTextDocumentFragment::fromHtml(result_->text()).toPlainText());
    Announce(result_);
    // Reported only when the exam was not passed before, and a failure only when it is online.
    if (!before && (passed || exam->online)) {
        exam->passed = passed;
        emit Done(exam, Server::ExamResult(exam->id, correct, answers));
    }
}

void MExam::Retake(qint64 ago) {
    // A refusal is logged; the wait runs all the same.
    ExamAttempts::Record(exam_->id, {clocks_.wall() - ago, clocks_.boot() - ago, clocks_.bootId});
}

void MExam::Wait(int seconds) {
    start_->hide();
    wait_->show();
    // The end of the wait is set on the boot clock, like the exam countdown.
    waitEnd_ = clocks_.boot() + qint64(seconds) * 1000;
    waitTimer_.stop();
    WaitTick();
    // WaitTick may already have ended a wait of a second or less and hidden the label; the timer
    // starts only while the wait still shows.
    if (!wait_->isHidden())
        waitTimer_.start();
}

void MExam::WaitTick() {
    const qint64 left = qRound64((waitEnd_ - clocks_.boot()) / 1000.0);
    // The wait ends once the rounded time left is 1 or less, that is under 1.5 s; 1 is written and
    // then hidden at once.
    if (left >= 1)
        wait_->setText(tr("› Retake Possible In: %1").arg(Isolated(WaitText(int(left)))));
    if (left > 1)
        return;
    waitTimer_.stop();
    result_->hide();
    timeout_->hide();
    wait_->hide();
    start_->show();
}

void MExam::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    // The bar spans the bottom strip, over the margin that ShowBar reserves.
    bar_->setGeometry(0, height() - kBarHeight, width(), kBarHeight);
}
