/*
 * A volume control: a mute button whose icon is the volume SVG with its wave opacities rewritten
 * for the slider's value, and a 0..100 slider shown only while the pointer is over the widget,
 * which widens to fit it.
 */
#include "WGain.h"

#include <QFile>
#include <QHBoxLayout>

#include "media/SVGIconEngine.h"
#include "media/WSlider.h"
#include "overlays/BButton.h"

namespace {
constexpr int kNarrow = 42;
constexpr int kWide = 170;  // room for the slider while the pointer is over it
}  // namespace

WGain::WGain(QWidget* parent) : QWidget(parent) {
    QFile file(":/img/volume.svg");
    if (file.open(QIODevice::ReadOnly))
        svg_ = file.readAll();
    setFixedSize(kNarrow, kNarrow);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    mute_ = new BButton("volume", tr("Mute/Unmute"), 24, 42, 42, 14, this);
    layout->addWidget(mute_);
    slider_ = new WSlider(0, 100, 50, this);
    slider_->setFixedHeight(28);
    slider_->hide();
    layout->addWidget(slider_, 0, Qt::AlignTop);
    connect(slider_, &QSlider::valueChanged, this,
            [this](int v) { mute_->setIcon(QIcon(new SVGIconEngine(IconText(v)))); });
    connect(mute_, &QPushButton::clicked, this,
            [this] { slider_->setValue(slider_->value() <= 0 ? 50 : 0); });
    mute_->setIcon(QIcon(new SVGIconEngine(IconText(slider_->value()))));
}

QByteArray WGain::IconText(int value) const {
    // The inner wave is full at 50, the outer at 100.
    QByteArray text = svg_;
    // A value of 75 gives the inner wave 1.5 and the outer 0.5.
    text.replace("opacity: 1;", "opacity: " + QByteArray::number(value / 50.0, 'g', 6) + ";");
    text.replace("opacity: 0;", "opacity: " + QByteArray::number((value - 50) / 50.0, 'g', 6) + ";");
    return text;
}

void WGain::Step(int delta, bool relative) {
    slider_->setValue(relative ? slider_->value() + delta : delta);
}

void WGain::enterEvent(QEvent* event) {
    setFixedWidth(kWide);
    slider_->show();
    QWidget::enterEvent(event);
}

void WGain::leaveEvent(QEvent* event) {
    slider_->hide();
    setFixedWidth(kNarrow);
    QWidget::leaveEvent(event);
}
