/*
 * Builds the playback-rate control, a 36 by 40 widget holding a slider above a right-aligned
 * "1.0x" label. ShowRate writes a rate into the label and copies that text to the slider's
 * accessible description.
 */
#include "WRate.h"

#include <QHBoxLayout>
#include <QLabel>

#include "widgets/WSlider.h"

WRate::WRate(QWidget* parent) : WHoverSlider(36, new WSlider(0, 35, 5), parent) {
    setFixedSize(36, 40);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 14);
    Slider()->setAccessibleName(tr("Playback Rate"));
    Slider()->setAccessibleDescription("1.0x");
    layout->addWidget(Slider());
    label_ = new QLabel("1.0x", this);
    label_->setAlignment(Qt::AlignRight);
    label_->setFixedSize(36, 16);
    label_->setStyleSheet(
        "background: #DDD; color: #111; border-radius: 3px; font-size: 12px; padding: 2px 3px; font-weight: "
        "bold");
    layout->addWidget(label_, 0, Qt::AlignRight);
}

void WRate::ShowRate(double rate) {
    // One decimal place: a rate of 1.5 shows as "1.5x".
    label_->setText(QString::asprintf("%01.1fx", rate));
    // A screen reader then hears the same text the label shows.
    Slider()->setAccessibleDescription(label_->text());
}
