/*
 * A frame that centres a small white loading ring and a caption between two stretches, and turns a
 * mouse release into Clicked unless loading is set.
 */
#include "BLoad.h"

#include <QHBoxLayout>
#include <QLabel>

#include "overlays/WLoad.h"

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
}

void BLoad::mouseReleaseEvent(QMouseEvent* event) {
    // While loading is set, a release emits nothing, so a second press cannot start the pending
    // action again; the base handler still runs either way.
    if (!loading)
        emit Clicked();
    QFrame::mouseReleaseEvent(event);
}
