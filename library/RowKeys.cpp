/*
 * Marks widgets as rows through a dynamic property and moves keyboard focus among them. Move finds
 * the nearest enclosing QScrollArea and collects the marked rows that are visible and enabled
 * under its content widget, or under the whole window when there is none. It sorts them by their
 * vertical position and focuses the neighbour or the end that the key names. Focus scrolls the
 * chosen row into view first. A widget takes part only once MakeRow has set the property on it.
 */
#include "RowKeys.h"

#include <QKeyEvent>
#include <QScrollArea>
#include <QWidget>
#include <algorithm>

namespace {
// The dynamic property MakeRow sets; Rows collects only widgets where it reads true.
constexpr char kRow[] = "qxRow";

// Walks up from the parent, so the nearest QScrollArea ancestor wins; null when the row sits in
// none.
QScrollArea* ScrollOf(QWidget* row) {
    for (QWidget* w = row->parentWidget(); w; w = w->parentWidget())
        if (auto* scroll = qobject_cast<QScrollArea*>(w))
            return scroll;
    return nullptr;
}

// The rows of the list that holds row (or of root), top to bottom as they show.
QList<QWidget*> Rows(QWidget* root) {
    QList<QWidget*> rows;
    // findChildren searches every descendant, so rows nested in segment bodies count.
    // isVisibleTo(root) drops rows under a folded parent even while root itself is hidden.
    for (QWidget* w : root->findChildren<QWidget*>())
        if (w->property(kRow).toBool() && w->isVisibleTo(root) && w->isEnabled())
            rows.append(w);
    // Sorted by each row's top edge mapped into root, so nesting depth does not matter;
    // stable_sort keeps findChildren's order for rows at the same height.
    std::stable_sort(rows.begin(), rows.end(), [root](QWidget* a, QWidget* b) {
        return a->mapTo(root, QPoint()).y() < b->mapTo(root, QPoint()).y();
    });
    return rows;
}
}  // namespace

void RowKeys::MakeRow(QWidget* row) {
    row->setProperty(kRow, true);
    // Tab and the arrows reach it; a click opens it without moving the focus, as before.
    row->setFocusPolicy(Qt::TabFocus);
    // Lets the style sheet paint this plain QWidget's background, focus look included.
    row->setAttribute(Qt::WA_StyledBackground);
}

bool RowKeys::Activates(const QKeyEvent* event) {
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space;
}

bool RowKeys::OpensMenu(const QKeyEvent* event) {
    return event->key() == Qt::Key_Menu ||
           (event->key() == Qt::Key_F10 && event->modifiers() & Qt::ShiftModifier);
}

void RowKeys::Focus(QWidget* row) {
    if (QScrollArea* scroll = ScrollOf(row))
        scroll->ensureWidgetVisible(row, 0, 0);
    row->setFocus(Qt::OtherFocusReason);
}

QWidget* RowKeys::First(QWidget* screen) {
    const QList<QWidget*> rows = Rows(screen);
    return rows.isEmpty() ? nullptr : rows.first();
}

bool RowKeys::Move(QWidget* row, QKeyEvent* event) {
    const int key = event->key();
    if (key != Qt::Key_Up && key != Qt::Key_Down && key != Qt::Key_Home && key != Qt::Key_End)
        return false;
    QScrollArea* scroll = ScrollOf(row);
    // Rows are taken from the scroll area's content widget, so focus never jumps from one list
    // into another.
    const QList<QWidget*> rows = Rows(scroll && scroll->widget() ? scroll->widget() : row->window());
    const int at = rows.indexOf(row);
    // A row that was not collected (hidden, disabled or unmarked) leaves the key unconsumed.
    if (at < 0)
        return false;
    int to = at;
    // Clamped at both ends. With 5 rows and at 4, Down gives qMin(4, 5) = 4: the key is still
    // consumed and the same row is focused again.
    if (key == Qt::Key_Up)
        to = qMax(0, at - 1);
    else if (key == Qt::Key_Down)
        to = qMin(rows.size() - 1, at + 1);
    else
        to = key == Qt::Key_Home ? 0 : rows.size() - 1;
    Focus(rows[to]);
    return true;
}
