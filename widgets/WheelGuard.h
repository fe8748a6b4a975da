#pragma once

#include <QObject>

class QWidget;

// Keeps the mouse wheel from changing a control the learner is only scrolling past: the wheel
// acts on it once it has the focus (a click or Tab), and until then scrolls what holds it.
class WheelGuard : public QObject {
    Q_OBJECT
public:
    // Guards control (a combo box, a slider, a spin box): it takes the focus by click or Tab
    // only, and passes the wheel on while unfocused.
    static void Guard(QWidget* control);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
};
