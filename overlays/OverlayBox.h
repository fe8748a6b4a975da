#pragma once

class QVBoxLayout;
class QWidget;

// The centred box the player area's overlays show their content in: at most 350 x 210, taking
// whatever the overlay gives it up to that, with a stretch above.
class OverlayBox {
public:
    // Lays the box into overlay and returns the box's vertical layout; the caller adds its
    // rows and the closing stretch.
    static QVBoxLayout* Make(QWidget* overlay);
};
