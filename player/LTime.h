#pragma once

#include <QLabel>

// "position/duration" of the playing item; a click turns the position into the time left.
class LTime : public QLabel {
    Q_OBJECT
public:
    explicit LTime(QWidget* parent = nullptr);

    // The duration picks the format: "ss" under a minute, "m:ss" under ten, "mm:ss" under an
    // hour, else "h:mm:ss".
    void SetDuration(int seconds);
    void SetPosition(int seconds);
    bool Remaining() const { return remaining_; }
    static QString FormatFor(int duration);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void Redraw();

    int duration_ = 0;
    int position_ = 0;
    bool remaining_ = false;
    QString format_ = "hh:mm:ss";
};
