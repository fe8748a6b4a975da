/*
 * Shows whole seconds as "position/duration" in a QTime pattern that SetDuration picks from the
 * duration. Each setter, and each mouse release (which toggles showing the time left), redraws at
 * once.
 */
#include "LTime.h"

#include <QTime>

LTime::LTime(QWidget* parent) : QLabel("00:00:00", parent) {
    setFixedSize(110, 18);
    setContentsMargins(0, 0, 0, 0);
    setStyleSheet("font-size: 14px");
}

QString LTime::FormatFor(int duration) {
    if (duration < 60)
        return "ss";
    if (duration < 600)
        return "m:ss";
    if (duration < 3600)
        return "mm:ss";
    return "h:mm:ss";
}

void LTime::SetDuration(int seconds) {
    duration_ = seconds;
    format_ = FormatFor(seconds);
    Redraw();
}

void LTime::SetPosition(int seconds) {
    position_ = seconds;
    Redraw();
}

void LTime::mouseReleaseEvent(QMouseEvent*) {
    remaining_ = !remaining_;
    Redraw();
}

void LTime::Redraw() {
    // Negative values show as zero. Duration 754 picks "mm:ss", so position 65 reads
    // "01:05/12:34", or "-11:29/12:34" when toggled.
    const auto time = [this](int s) { return QTime(0, 0).addSecs(qMax(0, s)).toString(format_); };
    setText((remaining_ ? "-" + time(duration_ - position_) : time(position_)) + "/" + time(duration_));
}
