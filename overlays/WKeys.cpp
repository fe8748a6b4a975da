#include "WKeys.h"

#include <QGridLayout>
#include <QLabel>

#include "app/core/Settings.h"
#include "app/core/WDialog.h"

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
    setLayoutDirection(Settings::Get().rtl ? Qt::RightToLeft : Qt::LeftToRight);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(20, 14, 20, 14);
    grid->setHorizontalSpacing(18);
    grid->setVerticalSpacing(5);
    grid->setColumnStretch(1, 1);
    const QList<QPair<QString, QString>> keys{
        {tr("Space"), tr("Play or pause")},
        {QStringLiteral("\u2190  \u2192"), tr("Back or ahead 10 seconds")},
        {QStringLiteral("\u2191  \u2193"), tr("Volume up or down")},
        {QStringLiteral("[  ]"), tr("Slower or faster")},
        {tr("Enter") + QStringLiteral(", F11"), tr("Full screen on or off")},
        {tr("Esc"), tr("Leave full screen, close or go back")},
        {QStringLiteral("C"), tr("Captions on or off")},
        {QStringLiteral("N"), tr("Note at this second")},
        {QStringLiteral("T"), tr("Always on Top")},
        {QStringLiteral("?, F1"), tr("This sheet")},
    };
    const QList<QPair<QString, QString>> mouse{
        {tr("Double-click"), tr("Play or pause")},
        {tr("Middle click"), tr("Full screen on or off")},
        {tr("Drag"), tr("Move the window")},
        {tr("Wheel"), tr("Volume up or down")},
        {tr("Back and forward buttons"), tr("Back or ahead 10 seconds")},
    };
    int row = 0;
    for (const auto& [heading, list] :
         {qMakePair(tr("Keyboard"), keys), qMakePair(tr("Mouse on the picture"), mouse)}) {
        QLabel* head = Cell(heading, this, false);
        head->setObjectName("sect");  // the settings screen's section heading
        if (row)
            grid->addItem(new QSpacerItem(0, 8), row++, 0);
        grid->addWidget(head, row++, 0, 1, 2);
        for (const auto& [key, action] : list) {
            grid->addWidget(Cell(key, this, true), row, 0, Qt::AlignTop);
            QLabel* what = Cell(action, this, false);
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
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
    return dialog;
}
