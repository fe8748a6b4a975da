#pragma once

#include "widgets/WHoverSlider.h"

class QLabel;

// The playback rate: a label such as "1.0x" and a slider (0..35, rate (value + 5) / 10) that
// appears on hover.
class WRate : public WHoverSlider {
    Q_OBJECT
public:
    explicit WRate(QWidget* parent = nullptr);

    // The label for a rate: "%01.1fx".
    void ShowRate(double rate);
    QLabel* Label() const { return label_; }

private:
    QLabel* label_;
};
