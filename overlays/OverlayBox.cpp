/*
 * Lays a centred, size-capped box into an overlay and hands its vertical layout to the caller.
 */
#include "OverlayBox.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QWidget>

QVBoxLayout* OverlayBox::Make(QWidget* overlay) {
    auto* outer = new QHBoxLayout(overlay);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* box = new QWidget(overlay);
    box->setMaximumSize(350, 210);
    box->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    outer->addWidget(box);

    auto* layout = new QVBoxLayout(box);
    layout->setSpacing(15);
    layout->setContentsMargins(8, 8, 8, 8);
    // This leading stretch and the caller's closing one centre the rows vertically.
    layout->addStretch();
    return layout;
}
