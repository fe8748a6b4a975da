#pragma once

#include <QFrame>

class QLabel;
class QPushButton;
class QTimer;

// The card laid over the player area when a lesson ends: the next lesson starts after a short
// countdown unless the learner cancels; before an exam it offers the exam and waits, and at the
// end of the course it says so.
class MNext : public QFrame {
    Q_OBJECT
public:
    enum Mode { Next, Exam, Complete };

    explicit MNext(QWidget* parent = nullptr);

    // Fills the card for the item that follows (its name); only Next counts down. The player
    // area shows the card.
    void Show(Mode mode, const QString& name);
    // One second of the countdown; the last one accepts.
    void Tick();
    // Enter takes the card's offer (or closes it when there is none), Escape cancels; true when
    // the key was the card's.
    bool Key(int key);

    Mode CurrentMode() const { return mode_; }
    int Remaining() const { return remaining_; }
    QTimer* Timer() const { return timer_; }
    QLabel* Title() const { return title_; }
    QLabel* Name() const { return name_; }
    QLabel* Count() const { return count_; }
    QPushButton* PlayButton() const { return play_; }
    QPushButton* CancelButton() const { return cancel_; }

signals:
    void Accepted();
    void Cancelled();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void ShowCount();

    Mode mode_ = Next;
    int remaining_ = 0;
    QTimer* timer_;
    QLabel* title_;
    QLabel* name_;
    QLabel* count_;
    QPushButton* play_;
    QPushButton* cancel_;
};
