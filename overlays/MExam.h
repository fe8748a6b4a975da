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
// the end and the result, in the interface's language and direction.
//
// Time is measured on the boot clock (platform/BootClock), never by counting ticks: a window
// that stalls or a machine that sleeps neither gains the learner time nor shortens a retake
// wait, and setting the system clock either way neither ends an exam nor moves a wait.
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
    // The clocks the page reads, in milliseconds: wall since 1970 UTC (anyone may set it), boot
    // since the machine started (counts its sleep, nobody sets it) with that start's identity.
    // Tests move them apart to stand for a clock set or a machine that slept or restarted.
    struct Clocks {
        std::function<qint64()> wall;
        std::function<qint64()> boot;
        QByteArray bootId;
    };
    void SetClocks(Clocks clocks) { clocks_ = std::move(clocks); }

    // A countdown's time left as a clock: "0:57", "12:05", "1:02:03", with days before it.
    static QString WaitText(int seconds);
    // The retake fact in days, hours and minutes as they apply, never rounded.
    static QString RetakeText(int minutes);
    // More questions than this are left out, so a document cannot build a page without end.
    static constexpr int kMaxQuestions = 200;
    // Percent of right answers, rounded half away from zero; a page without questions is 0.
    static int Percent(int correct, int questions);

    WExam* Exam() const;
    const QList<WQuestion*>& Questions() const { return questions_; }
    QLabel* Timer() const { return timer_; }
    // The countdown's bar under the page, with the warning that a minute is left.
    QWidget* CountdownBar() const { return bar_; }
    QLabel* MinuteLabel() const { return minute_; }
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
    // The label's text went to a screen reader as an alert (the minute left, the result).
    void Announced(QLabel* label);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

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
    // Keeps an attempt that started ago ms before now; a retake waits from there.
    void Retake(qint64 ago);
    // Seconds the shown exam's retake wait has still to run, at most the exam's own wait.
    qint64 WaitLeft() const;
    void ShowBar(bool show);
    void SetTimer(qint64 seconds);
    // Tells a screen reader at once, as an alert, what the label says.
    void Announce(QLabel* label);

    QPointer<WExam> exam_;
    QString data_;
    QWidget* bar_;
    QLabel* timer_;
    QLabel* minute_;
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
    int examSeconds_ = 0;   // the running exam's duration
    qint64 examStart_ = 0;  // boot clock at its start, ms
    bool warned_ = false;   // the minute left has been told
    qint64 waitEnd_ = 0;    // boot clock when the retake wait is over, ms
    Request request_;
    Clocks clocks_;
    int asking_ = 0;  // counts pages shown; an answer for an older one is dropped
};
