/*
 * Picks the tap-and-hold gesture out of a widget's events and accepts it; started runs only when
 * it begins, never on its updates or end.
 */
#include "TapAndHold.h"

#include <QGestureEvent>
#include <QTapAndHoldGesture>

bool TapAndHold::Handle(QEvent* event, const std::function<void(QPoint)>& started) {
    if (event->type() != QEvent::Gesture)
        return false;
    auto* gesture = static_cast<QGestureEvent*>(event);
    auto* hold = static_cast<QTapAndHoldGesture*>(gesture->gesture(Qt::TapAndHoldGesture));
    if (!hold)
        return false;
    gesture->accept(hold);
    if (hold->state() == Qt::GestureStarted)
        started(hold->position().toPoint());
    return true;
}
