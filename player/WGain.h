#pragma once

#include <QByteArray>

#include "widgets/WHoverSlider.h"

class BButton;
class WSlider;

// The volume: a mute button whose waves show the level, and a slider that appears on hover.
class WGain : public WHoverSlider {
    Q_OBJECT
public:
    explicit WGain(QWidget* parent = nullptr);

    BButton* Mute() const { return mute_; }
    // The volume picture's SVG text for a value 0..100.
    QByteArray IconText(int value) const;

private:
    BButton* mute_;
    QByteArray svg_;
};
