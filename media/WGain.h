#pragma once

#include <QByteArray>
#include <QWidget>

class BButton;
class WSlider;

// The volume: a mute button whose waves show the level, and a slider that appears on hover.
class WGain : public QWidget {
    Q_OBJECT
public:
    explicit WGain(QWidget* parent = nullptr);

    // The slider's value becomes delta, or its value plus delta when relative.
    void Step(int delta, bool relative);
    WSlider* Slider() const { return slider_; }
    BButton* Mute() const { return mute_; }
    // The volume picture's SVG text for a value 0..100.
    QByteArray IconText(int value) const;

protected:
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    BButton* mute_;
    WSlider* slider_;
    QByteArray svg_;
};
