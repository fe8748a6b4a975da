#include "WheelGuard.h"

#include <QEvent>
#include <QWidget>

void WheelGuard::Guard(QWidget* control) {
    // Qt's default for these is WheelFocus: the first turn of the wheel both focused the control
    // and changed it.
    control->setFocusPolicy(Qt::StrongFocus);
    control->installEventFilter(new WheelGuard(control));
}

bool WheelGuard::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Wheel || static_cast<QWidget*>(watched)->hasFocus())
        return false;
    // Ignored rather than eaten, so the event goes on to the scroll area around the control.
    event->ignore();
    return true;
}
