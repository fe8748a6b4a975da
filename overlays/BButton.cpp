/*
 * Flat icon button with no keyboard focus, showing the bundled SVG named by icon at s pixels; a
 * zero h makes it square and a nonzero p pads its bottom.
 */
#include "BButton.h"

BButton::BButton(const QString& icon, const QString& tooltip, int s, int w, int h, int p, QWidget* parent)
    : QPushButton(parent) {
    setFocusPolicy(Qt::NoFocus);
    setToolTip(tooltip);
    setFixedSize(w, h ? h : w);
    setFlat(true);
    setCursor(Qt::PointingHandCursor);
    setIcon(QIcon(":/img/" + icon + ".svg"));
    setIconSize(QSize(s, s));
    if (p)
        setStyleSheet("QPushButton {padding-bottom: " + QString::number(p) + "}");
}
