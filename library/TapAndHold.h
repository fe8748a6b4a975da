#pragma once

#include <QPoint>
#include <functional>

class QEvent;

// The tap-and-hold gesture that opens a row's context menu.
class TapAndHold {
public:
    // True when event carried the gesture (it is then taken); started(screen position) runs
    // when the gesture begins.
    static bool Handle(QEvent* event, const std::function<void(QPoint)>& started);
};
