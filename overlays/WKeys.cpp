/*
 * Shows the keyboard shortcuts and picture gestures from KeyMap as a two-column grid under one
 * heading each. Keys are bold on the left and their meaning is on the right. Make wraps the grid
 * in a dialog with a Close button, and Open shows that dialog.
 */
#include "WKeys.h"

#include <QGridLayout>
#include <QLabel>

#include "core/Settings.h"
#include "widgets/KeyMap.h"
#include "widgets/WDialog.h"

namespace {
QLabel* Cell(const QString& text, QWidget* parent, bool bold) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    if (bold)
        label->setStyleSheet("font-weight: bold");
    return label;
}
}  // namespace

WKeys::WKeys(QWidget* parent) : QWidget(parent) {
    // Follows the settings' direction, so the columns swap sides in right-to-left mode.
    setLayoutDirection(Settings::Get().rtl ? Qt::RightToLeft : Qt::LeftToRight);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(20, 14, 20, 14);
    grid->setHorizontalSpacing(18);
    grid->setVerticalSpacing(5);
    // Only the description column takes extra width.
    grid->setColumnStretch(1, 1);
    int row = 0;
    for (const auto& [heading, list] : {qMakePair(tr("Keyboard"), KeyMap::KeyLines()),
                                        qMakePair(tr("Mouse on the picture"), KeyMap::GestureLines())}) {
        QLabel* head = Cell(heading, this, false);
        head->setObjectName("sect");  // the settings screen's section heading
        // An 8 px gap comes before every section heading but the first.
        if (row)
            grid->addItem(new QSpacerItem(0, 8), row++, 0);
        grid->addWidget(head, row++, 0, 1, 2);
        for (const KeyMap::Line& line : list) {
            // Top-aligned so the keys stay level with the first line of a multi-line description.
            grid->addWidget(Cell(line.keys, this, true), row, 0, Qt::AlignTop);
            QLabel* what = Cell(line.what, this, false);
            grid->addWidget(what, row++, 1);
        }
    }
}

WDialog* WKeys::Make(QWidget* parent) {
    auto* dialog = new WDialog(parent);
    dialog->setLayoutDirection(Settings::Get().rtl ? Qt::RightToLeft : Qt::LeftToRight);
    dialog->SetTitle(tr("Keys and Gestures"))->SetContent(new WKeys(dialog))->AddButton(tr("Close"));
    // A dialog is made no taller than two thirds of the screen, which would squeeze the rows.
    dialog->ensurePolished();
    dialog->setMinimumHeight(dialog->sizeHint().height());
    return dialog;
}

WDialog* WKeys::Open(QWidget* parent) {
    WDialog* dialog = Make(parent);
    // The dialog deletes itself once closed, so the returned pointer is valid only until then.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
    return dialog;
}
