#include "MExam.h"

#include <QDateTime>
#include <QJsonArray>
#include <QLabel>
#include <QResizeEvent>
#include <QScrollBar>
#include <QScroller>
#include <QVBoxLayout>
#include <chrono>
#include <climits>
#include <cmath>

#include "app/core/Progress.h"
#include "app/core/Server.h"
#include "library/WExam.h"
#include "overlays/BLoad.h"
#include "overlays/WLoad.h"
#include "overlays/WQuestion.h"

namespace {
const char* const kPageStyle =
    "QLabel {color: #333; font-size: 15px;}QRadioButton {color: #555; font-size: 13px;}"
    "QRadioButton::indicator::unchecked {border: 2px solid #AAA}"
    "QRadioButton::indicator::checked {border: 2px solid #AAA}QGroupBox {border: 0}"
    "BLoad {background: #409; border-radius: 5px}BLoad QLabel {color: #FFF; font-weight: bold}"
    "#question {border-top: 1px dotted #666}#image {border: 1px solid #999}"
    "#feature {color: #555; font-weight: bold; padding-top: 10px; font-size: 14px;}"
    "#result {font-size: 14px; font-weight: bold}#error {color: #B05; font-size: 14px; font-weight: bold}"
    "#head {background: #EEE; border-radius: 3px}";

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
    return QString("%1:%2:%3")
        .arg(seconds / 3600, 2, 10, QChar('0'))
        .arg(seconds % 3600 / 60, 2, 10, QChar('0'))
        .arg(seconds % 60, 2, 10, QChar('0'));
}

qint64 WallClock() {
    return QDateTime::currentMSecsSinceEpoch();
}

qint64 SteadyClock() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
}  // namespace

MExam::MExam(QWidget* parent) : QScrollArea(parent), clock_(WallClock), steady_(SteadyClock) {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setWidgetResizable(true);
    QScroller::grabGesture(viewport(), QScroller::LeftMouseButtonGesture);
    setStyleSheet("QScrollArea {background: #FFF}QScrollBar::handle {background: #61D}");
    // The page's fixed texts are Farsi whatever the interface speaks.
    setLayoutDirection(Qt::RightToLeft);

    timer_ = new QLabel("00:00:00", this);
    timer_->setObjectName("timer");
    timer_->setStyleSheet(
        "background: rgba(0,0,0,0.4); color: #FFF; font-size: 15px; font-weight: bold; border-radius: 3px");
    timer_->setFixedHeight(34);
    timer_->setContentsMargins(15, 0, 15, 0);
    timer_->hide();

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
    QString text;
    if (s >= 86400)
        text += QString("%1d/").arg(s / 86400);
    if (s >= 3600)
        text += QString("%1:").arg(s % 86400 / 3600);
    if (s >= 60)
        text += QString("%1:").arg(s % 3600 / 60);
    return text + QString::number(s % 60);
}

QString MExam::RetakeText(int w) {
    if (w <= 60)
        return QString::fromUtf8("%1 دقیقه").arg(w);
    if (w <= 1440)
        return QString::fromUtf8("%1 ساعت").arg(std::lround(w / 60.0));
    return QString::fromUtf8("%1 روز").arg(std::lround(w / 1440.0));
}

int MExam::Percent(int correct, int questions) {
    return questions > 0 ? int(std::lround(correct * 100.0 / questions)) : 0;
}

void MExam::Show(WExam* exam) {
    if (!exam)
        return;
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
    timer_->raise();
    if (!exam->readable) {
        unreadable_->show();
        return;
    }
    const qint64 from = Progress::RetakeFrom(exam->id);
    const qint64 remaining = qint64(exam->wait) * 60 + from - Now();
    if (remaining < 1)
        start_->show();
    else
        Wait(int(qMin<qint64>(remaining, INT_MAX)));
}

void MExam::Build() {
    WExam* exam = exam_;
    timer_->hide();
    examTimer_.stop();
    waitTimer_.stop();
    ++asking_;  // an answer still on its way belongs to the old page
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
    auto* title = new QLabel("<div style='font-size: 18px; font-weight: bold; text-align: center'>" +
                                 exam->name.toHtmlEscaped() + "</div>",
                             head);
    title->setTextFormat(Qt::RichText);
    title->setWordWrap(true);
    headLayout->addWidget(title);
    QStringList facts;
    if (exam->passed)
        facts << Fact("; color: #098;", 0xE004, QString::fromUtf8("گذرانده شده"));
    if (exam->prerequisite)
        facts << Fact("; color: #B05;", 0xE001, QString::fromUtf8("پیش نیاز مطالب بعدی"));
    if (exam->mark != 0)
        facts << Fact("", 0xE002, QString::fromUtf8("حداقل درصد صحیح: %1").arg(exam->mark));
    if (exam->minutes != 0)
        facts << Fact("", 0xE000, QString::fromUtf8("مدت آزمون: %1 دقیقه").arg(exam->minutes));
    if (exam->wait != 0)
        facts << Fact("", 0xE003, QString::fromUtf8("شرکت مجدد: %1").arg(RetakeText(exam->wait)));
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
    int number = 0;
    for (const QJsonValue& q : exam->questions) {
        auto* question = new WQuestion(++number, q.toObject(), data_, box_);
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
    error_ = Hidden(QString::fromUtf8("› ارتباط با سرور برقرار نشد."), "error", page);
    timeout_ = Hidden(QString::fromUtf8("› زمان آزمون پایان یافت."), "error", page);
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
    if (!exam || !exam->readable)
        return;
    if (exam->passed || !exam->online)
        return Begin();
    start_->loading = true;
    start_->Ring()->SetValue(0);
    error_->hide();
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
        if (error || !exam) {
            self->error_->show();
        } else if (wait <= 0) {
            self->Begin();
        } else {
            // The publisher's wait becomes the retake record, so it holds after a restart too.
            self->Retake(self->Now() - (qint64(exam->wait) * 60 - wait));
            self->Wait(wait);
        }
    };
    if (request_)
        request_(exam->id, answer);
    else
        answer(1, 0);
}

void MExam::ForgetRequest() {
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
    examTimer_.stop();
    examSeconds_ = exam->minutes * 60;  // at most a day (WExam)
    if (examSeconds_ > 0) {
        timer_->setText(ClockText(examSeconds_));
        timer_->adjustSize();
        timer_->show();
        timer_->raise();
        examStart_ = clock_();
        examSteadyStart_ = steady_();
        examTimer_.start();
    }
}

void MExam::ExamTick() {
    if (!exam_)
        return examTimer_.stop();
    // Whichever clock has run further counts: the wall clock carries a sleep, the steady one a
    // clock set back.
    const qint64 elapsed = qMax(clock_() - examStart_, steady_() - examSteadyStart_);
    const qint64 tick = qRound64(elapsed / 1000.0);
    const qint64 left = qMin<qint64>(examSeconds_, examSeconds_ - tick + 1);
    timer_->setText(ClockText(qMax<qint64>(left, 0)));
    if (left <= 0) {
        timeout_->show();
        End();
    }
}

void MExam::End() {
    WExam* exam = exam_;
    if (!exam || !exam->running)
        return;
    exam->running = false;
    examTimer_.stop();
    timer_->hide();
    box_->hide();
    end_->hide();
    result_->show();

    int correct = 0;
    QList<QPair<QByteArray, quint8>> answers;
    for (WQuestion* q : questions_) {
        const int selected = q->Selected();
        if (selected == 0)
            ++correct;
        // A question without a well-formed id cannot be named in the record.
        if (selected >= 0 && !q->id.isEmpty())
            answers.append({q->id, quint8(selected)});
    }
    const int count = questions_.size();
    const bool passed = Percent(correct, count) >= exam->mark;
    const bool before = exam->passed;
    if (passed) {
        result_->setText(QString::fromUtf8(
                             "<div style='color:#098'>› پاسخ صحیح به %1 از %2 سوال، حداقل نمره کسب شد.</div>")
                             .arg(correct)
                             .arg(count));
        box_->setStyleSheet("#answer {color: #098}");
        box_->show();
    } else {
        result_->setText(
            QString::fromUtf8(
                "<div style='color:#B05'>› پاسخ صحیح به %1 از %2 سوال، حداقل نمره کسب نشد.</div>")
                .arg(correct)
                .arg(count));
        if (!before && exam->wait != 0) {
            Retake(Now());
            Wait(int(qMin<qint64>(qint64(exam->wait) * 60, INT_MAX)));
        } else {
            start_->show();
        }
    }
    if (!before && (passed || exam->online)) {
        exam->passed = passed;
        emit Done(exam, Server::ExamResult(exam->id, correct, answers));
    }
}

void MExam::Retake(qint64 from) {
    Progress::SetRetakeFrom(exam_->id, from);  // a refusal is logged; the wait runs all the same
}

void MExam::Wait(int seconds) {
    start_->hide();
    wait_->show();
    waitEnd_ = clock_() + qint64(seconds) * 1000;
    waitTimer_.stop();
    WaitTick();
    if (!wait_->isHidden())
        waitTimer_.start();
}

void MExam::WaitTick() {
    const qint64 left = qRound64((waitEnd_ - clock_()) / 1000.0);
    if (left >= 1)
        wait_->setText(QString::fromUtf8("› شرکت مجدد در آزمون پس از: %1").arg(WaitText(int(left))));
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
    timer_->move(18, height() - 47);
}
