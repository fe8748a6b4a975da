#pragma once

#include <QWidget>

class QLabel;
class WSlider;

// The playback rate: a label such as "1.0x" and a slider (0..35, rate (value + 5) / 10) that
// appears on hover.
class WRate : public QWidget {
    Q_OBJECT
public:
    explicit WRate(QWidget* parent = nullptr);

    void Step(int delta, bool relative);
    // The label for a rate: "%01.1fx".
    void ShowRate(double rate);
    WSlider* Slider() const { return slider_; }
    QLabel* Label() const { return label_; }

protected:
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    WSlider* slider_;
    QLabel* label_;
};
