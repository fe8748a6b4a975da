/*
 * Turns Enter into Saved with the text trimmed and its inner whitespace collapsed, so "  a   b "
 * saves as "a b", and Escape into Cancelled; other keys go to the line edit unchanged.
 */
#include "WNoteEdit.h"

#include <QKeyEvent>

#include "widgets/StyleSheet.h"

WNoteEdit::WNoteEdit(QWidget* parent) : QLineEdit(parent) {
    setMaxLength(kMaxLength);
    StyleSheet::DimPlaceholder(this);
}

void WNoteEdit::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            emit Saved(text().simplified());
            break;
        case Qt::Key_Escape:
            emit Cancelled();
            break;
        default:
            QLineEdit::keyPressEvent(event);
            return;
    }
    event->accept();
}
