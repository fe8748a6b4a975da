#pragma once

#include <QFrame>

class QLabel;
class WLoad;

// A text button that can show that it is busy. Tab reaches it, Enter or Space presses it, and a
// screen reader hears a button named by its caption.
class BLoad : public QFrame {
    Q_OBJECT
public:
    explicit BLoad(const QString& caption, QWidget* parent = nullptr);

    // Set and cleared by the owner; while set, clicks are ignored.
    bool loading = false;
    WLoad* Ring() const { return ring_; }
    QLabel* Label() const { return label_; }

signals:
    void Clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    WLoad* ring_;
    QLabel* label_;
};
