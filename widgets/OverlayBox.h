#pragma once

class QHBoxLayout;
class QVBoxLayout;
class QWidget;

// The centred box the player area's overlays show their content in: at most 350 x 210, taking
// whatever the overlay gives it up to that, with a stretch above.
class OverlayBox {
public:
    // Lays the box into overlay and returns the box's vertical layout; the caller adds its
    // rows and the closing stretch.
    static QVBoxLayout* Make(QWidget* overlay);
    // Adds the styled foot ("Foot", holding the pointing-hand button group "Btns") as the box's
    // next row and returns the buttons' layout. The foot itself goes to *foot when asked.
    static QHBoxLayout* AddButtons(QVBoxLayout* box, QWidget** foot = nullptr);
};
