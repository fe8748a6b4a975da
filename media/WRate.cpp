/*
 * A playback rate control: a label and a 0..35 slider starting at 5, shown only while the pointer
 * is over the widget, which widens from 36 to 170 pixels to hold it.
 */
#include "WRate.h"

#include <QHBoxLayout>
#include <QLabel>

#include "media/WSlider.h"

namespace {
constexpr int kNarrow = 36;
constexpr int kWide = 170;  // room for the slider while the pointer is over it
}  // namespace

WRate::WRate(QWidget* parent) : QWidget(parent) {
    setFixedSize(kNarrow, 40);
    auto* layout = new QHBoxLayout(this);
    // The bottom margin of 14 keeps the label and slider off the widget's lower edge.
    layout->setContentsMargins(0, 0, 0, 14);
    slider_ = new WSlider(0, 35, 5, this);
    slider_->hide();
    layout->addWidget(slider_);
    label_ = new QLabel("1.0x", this);
    label_->setAlignment(Qt::AlignRight);
    label_->setFixedSize(36, 16);
    label_->setStyleSheet(
        "background: #DDD; color: #111; border-radius: 3px; font-size: 12px; padding: 2px 3px; font-weight: "
        "bold");
    layout->addWidget(label_, 0, Qt::AlignRight);
}

void WRate::Step(int delta, bool relative) {
    slider_->setValue(relative ? slider_->value() + delta : delta);
}

void WRate::ShowRate(double rate) {
    // A rate of 1.5 reads "1.5x" and 0.5 reads "0.5x".
    label_->setText(QString::asprintf("%01.1fx", rate));
}

void WRate::enterEvent(QEvent* event) {
    setFixedWidth(kWide);
    slider_->show();
    QWidget::enterEvent(event);
}

void WRate::leaveEvent(QEvent* event) {
    slider_->hide();
    setFixedWidth(kNarrow);
    QWidget::leaveEvent(event);
}
