/*
 * Builds the volume control: a mute button whose icon is redrawn from an SVG template as the level
 * changes, plus the hover slider given to the base class. The template is read once from resources
 * into svg_. Each slider change passes the value to IconText, and the edited SVG text becomes a
 * new icon. The mute button switches the slider between 0 and 50, which in turn redraws the icon.
 */
#include "WGain.h"

#include <QFile>
#include <QHBoxLayout>

#include "widgets/BButton.h"
#include "widgets/SVGIconEngine.h"
#include "widgets/WSlider.h"

WGain::WGain(QWidget* parent) : WHoverSlider(42, new WSlider(0, 100, 50), parent) {
    QFile file(":/img/volume.svg");
    if (file.open(QIODevice::ReadOnly))
        svg_ = file.readAll();
    setFixedSize(42, 42);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    mute_ = new BButton("volume", tr("Mute/Unmute"), 24, 42, 42, 14, this);
    layout->addWidget(mute_);
    Slider()->setFixedHeight(28);
    Slider()->setAccessibleName(tr("Volume"));
    layout->addWidget(Slider(), 0, Qt::AlignTop);
    connect(Slider(), &QSlider::valueChanged, this,
            [this](int v) { mute_->setIcon(QIcon(new SVGIconEngine(IconText(v)))); });
    connect(mute_, &QPushButton::clicked, this,
            [this] { Slider()->setValue(Slider()->value() <= 0 ? 50 : 0); });
    // valueChanged hasn't fired for the initial value, so the first icon is drawn here.
    mute_->setIcon(QIcon(new SVGIconEngine(IconText(Slider()->value()))));
}

QByteArray WGain::IconText(int value) const {
    // The inner wave is full at 50, the outer at 100.
    QByteArray text = svg_;
    // Each "opacity: 1;" in the template becomes value/50 and each "opacity: 0;" becomes
    // (value-50)/50: at 75 these are 1.5 and 0.5.
    text.replace("opacity: 1;", "opacity: " + QByteArray::number(value / 50.0, 'g', 6) + ";");
    text.replace("opacity: 0;", "opacity: " + QByteArray::number((value - 50) / 50.0, 'g', 6) + ";");
    return text;
}
