#pragma once

#include <QString>

class QLabel;

// The printable ASCII characters of a label's plain text in the order they appear from left to
// right, laid out as the label paints it (its font, its layout direction as the paragraph's);
// spaces read ' ', every other glyph '*'. Compares bidirectional order without pixels.
QString VisualText(const QLabel* label);
QString VisualText(const QString& text, Qt::LayoutDirection direction);
