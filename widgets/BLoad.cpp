/*
 * Builds a focusable frame with a WLoad ring and the caption centred between two stretches, and
 * turns a mouse release or a press of Return, Enter or Space into one Clicked signal, which is
 * withheld while loading is set.
 */
#include "BLoad.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>

#include "widgets/Accessible.h"
#include "widgets/WLoad.h"

BLoad::BLoad(const QString& caption, QWidget* parent) : QFrame(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 7);
    layout->setSpacing(6);
    layout->addStretch();
    ring_ = new WLoad(this, 12, 2, 0, QColor("#FFF"));
    layout->addWidget(ring_);
    label_ = new QLabel(caption, this);
    layout->addWidget(label_);
    layout->addStretch();
    setFocusPolicy(Qt::StrongFocus);
    Accessible::SetRole(this, QAccessible::Button);
    setAccessibleName(caption);
}

void BLoad::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Space)
        return QFrame::keyPressEvent(event);
    // A held key repeats its press, and only the first press clicks, so one long press cannot
    // start the action twice.
    if (!loading && !event->isAutoRepeat())
        emit Clicked();
}

void BLoad::mouseReleaseEvent(QMouseEvent* event) {
    if (!loading)
        emit Clicked();
    QFrame::mouseReleaseEvent(event);
}
