#pragma once

#include <QWidget>

class WSlider;

// A control that shows its slider only while the pointer is over it, widening to make room.
class WHoverSlider : public QWidget {
    Q_OBJECT
public:
    WSlider* Slider() const { return slider_; }
    // The slider's value becomes delta, or its value plus delta when relative.
    void Step(int delta, bool relative);

protected:
    // narrow: the width without the slider; the slider starts hidden.
    WHoverSlider(int narrow, WSlider* slider, QWidget* parent);
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    const int narrow_;
    WSlider* const slider_;
};
