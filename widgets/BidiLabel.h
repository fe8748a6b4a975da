#pragma once

#include <QString>

class QLabel;

// Labels laid out in the direction of their own text (see Bidi).
class BidiLabel {
public:
    // Plain text shown in its own direction: aligned at, and clipped at, its own end.
    static void SetText(QLabel* label, const QString& text);
    // Lays out the label (plain or rich) in the direction of its text; without a letter, in the
    // direction of what holds it.
    static void Follow(QLabel* label, const QString& text);
};
