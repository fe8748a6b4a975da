/*
 * Widens the control to kWide and shows its slider as the pointer enters, and hides it and returns
 * to the narrow width as it leaves.
 */
#include "WHoverSlider.h"

#include "widgets/WSlider.h"

namespace {
constexpr int kWide = 170;  // room for the slider while the pointer is over it
}  // namespace

WHoverSlider::WHoverSlider(int narrow, WSlider* slider, QWidget* parent)
    : QWidget(parent), narrow_(narrow), slider_(slider) {
    slider_->setParent(this);
    slider_->hide();
}

void WHoverSlider::Step(int delta, bool relative) {
    // QSlider keeps the value inside its range, so a step past either end stops there.
    slider_->setValue(relative ? slider_->value() + delta : delta);
}

void WHoverSlider::enterEvent(QEvent* event) {
    setFixedWidth(kWide);
    slider_->show();
    QWidget::enterEvent(event);
}

void WHoverSlider::leaveEvent(QEvent* event) {
    slider_->hide();
    setFixedWidth(narrow_);
    QWidget::leaveEvent(event);
}
