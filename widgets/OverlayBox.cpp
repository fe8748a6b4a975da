/*
 * Builds an overlay's centred content box and its button foot in two calls: Make first, then
 * AddButtons on the layout Make returned, whose parent widget becomes the foot's parent.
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
    // Ignored size hints let the box shrink below what its rows ask and grow only up to the
    // maximum.
    box->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    outer->addWidget(box);

    auto* layout = new QVBoxLayout(box);
    layout->setSpacing(15);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addStretch();
    return layout;
}

QHBoxLayout* OverlayBox::AddButtons(QVBoxLayout* box, QWidget** foot) {
    auto* row = new QWidget(box->parentWidget());
    row->setObjectName("Foot");
    // A plain QWidget paints no style-sheet background without this attribute, so the "Foot" rules
    // would not show.
    row->setAttribute(Qt::WA_StyledBackground);
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(5, 0, 5, 0);
    auto* btns = new QWidget(row);
    btns->setObjectName("Btns");
    btns->setAttribute(Qt::WA_StyledBackground);
    btns->setCursor(Qt::PointingHandCursor);
    auto* btnLayout = new QHBoxLayout(btns);
    btnLayout->setContentsMargins(0, 0, 0, 0);
    btnLayout->setSpacing(1);
    rowLayout->addWidget(btns);
    box->addWidget(row);
    if (foot)
        *foot = row;
    return btnLayout;
}
