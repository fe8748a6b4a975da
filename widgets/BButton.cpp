#include "BButton.h"

#include <QKeyEvent>

BButton::BButton(const QString& icon, const QString& tooltip, int s, int w, int h, int p, QWidget* parent)
    : QPushButton(parent) {
    // Not by a click: the player's keys stay the window's after a button was clicked.
    setFocusPolicy(Qt::TabFocus);
    setToolTip(tooltip);
    setAccessibleName(tooltip);
    setFixedSize(w, h ? h : w);
    setFlat(true);
    setCursor(Qt::PointingHandCursor);
    setIcon(QIcon(":/img/" + icon + ".svg"));
    setIconSize(QSize(s, s));
    if (p)
        setStyleSheet("QPushButton {padding-bottom: " + QString::number(p) + "}");
}

void BButton::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            click();
            return;
        // The arrows are not a button's to move the focus with: in the player they seek and turn
        // the volume, in the sidebar's head they do nothing.
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
            event->ignore();
            return;
        default:
            QPushButton::keyPressEvent(event);
    }
}
