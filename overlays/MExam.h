#pragma once

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <functional>

class BLoad;
class QLabel;
class WExam;
class WQuestion;

// The exam page over the player area: head with the facts, start, the questions, the countdown,
// the end and the result. Its fixed texts are Farsi in every interface language.
//
// Time is measured by the wall clock, never by counting ticks: a window that stalls or a
// machine that sleeps neither gains the learner time nor shortens a retake wait.
class MExam : public QScrollArea {
    Q_OBJECT
public:
    // Asks the publisher whether the exam may start: done(network error, 0 for none; seconds
    // still to wait). The window answers through its server client.
    using Request = std::function<void(const QByteArray& exam, std::function<void(int, int)> done)>;

    explicit MExam(QWidget* parent = nullptr);

    // A new exam builds its page; the shown one again only forgets the selections.
    void Show(WExam* exam);
    void SetRequest(Request request) { request_ = std::move(request); }
    // Milliseconds since 1970 UTC; tests move it to stand for a sleeping machine.
    void SetClock(std::function<qint64()> clock) { clock_ = std::move(clock); }
    // Milliseconds from any start on a clock nobody can set (it may stop while the machine
    // sleeps); tests move it beside the wall clock to stand for a clock set back.
    void SetSteadyClock(std::function<qint64()> clock) { steady_ = std::move(clock); }

    // "d/" from a day on, then hours and minutes as they apply, then seconds; no zero padding.
    static QString WaitText(int seconds);
    // The retake fact: minutes up to an hour, hours up to a day, then days, rounded half up.
    static QString RetakeText(int minutes);
    // Percent of right answers, rounded half away from zero; a page without questions is 0.
    static int Percent(int correct, int questions);

    WExam* Exam() const;
    const QList<WQuestion*>& Questions() const { return questions_; }
    QLabel* Timer() const { return timer_; }
    QLabel* Facts() const { return facts_; }
    QLabel* ErrorLabel() const { return error_; }
    QLabel* TimeoutLabel() const { return timeout_; }
    QLabel* ResultLabel() const { return result_; }
    QLabel* WaitLabel() const { return wait_; }
    // Says why an exam whose settings cannot be read has no start button.
    QLabel* UnreadableLabel() const { return unreadable_; }
    BLoad* StartButton() const { return start_; }
    BLoad* EndButton() const { return end_; }
    QWidget* QuestionBox() const { return box_; }

signals:
    // An attempt ended with a result the publisher keeps: record is the result's bytes
    // (exam id, count of right answers, each answered question's id and option).
    void Done(WExam* exam, const QByteArray& record);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Build();
    void StartClicked();
    // A start answer still on its way is dropped; the button takes clicks again.
    void ForgetRequest();
    void Begin();
    void End();
    void Wait(int seconds);
    void ExamTick();
    void WaitTick();
    void Retake(qint64 from);
    qint64 Now() const { return clock_() / 1000; }

    QPointer<WExam> exam_;
    QString data_;
    QLabel* timer_;
    QList<WQuestion*> questions_;
    QPointer<QWidget> page_;
    QWidget* box_ = nullptr;
    QLabel* facts_ = nullptr;
    BLoad* end_ = nullptr;
    BLoad* start_ = nullptr;
    QLabel* error_ = nullptr;
    QLabel* timeout_ = nullptr;
    QLabel* result_ = nullptr;
    QLabel* wait_ = nullptr;
    QLabel* unreadable_ = nullptr;
    QTimer examTimer_;
    QTimer waitTimer_;
    int examSeconds_ = 0;         // the running exam's duration
    qint64 examStart_ = 0;        // wall clock at its start, ms
    qint64 examSteadyStart_ = 0;  // the same start on the steady clock: setting the clock back gains nothing
    qint64 waitEnd_ = 0;          // wall clock when the retake wait is over, ms
    Request request_;
    std::function<qint64()> clock_;
    std::function<qint64()> steady_;
    int asking_ = 0;  // counts pages shown; an answer for an older one is dropped
};
