#include "BidiLabel.h"

#include <QLabel>

#include "core/Bidi.h"

void BidiLabel::SetText(QLabel* label, const QString& text) {
    label->setText(text);
    Follow(label, text);
}

void BidiLabel::Follow(QLabel* label, const QString& text) {
    // A label paints with its own layout direction as the paragraph's: an English title in a
    // right-to-left window would otherwise get its full stop at the wrong end. Text without a
    // letter (a bare number, nothing) reads as the interface around it does.
    const Qt::LayoutDirection direction = Bidi::Of(text, Qt::LayoutDirectionAuto);
    if (direction == Qt::LayoutDirectionAuto)
        label->unsetLayoutDirection();
    else
        label->setLayoutDirection(direction);
}
