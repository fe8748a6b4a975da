#pragma once

#include <QFrame>

class QLabel;
class QPushButton;
class WLoad;

// The loading overlay of the player area: a busy ring with the share already loaded and,
// when the download struggles, a message and a help button.
class MLoad : public QFrame {
    Q_OBJECT
public:
    explicit MLoad(QWidget* parent = nullptr);

    void SetProgress(double fraction, const QString& message);
    void Close();

    WLoad* Ring() const { return ring_; }
    QLabel* Message() const { return message_; }
    QPushButton* HelpButton() const { return help_; }

private:
    bool closed_ = false;
    WLoad* ring_;
    QLabel* message_;
    QPushButton* help_;
};
