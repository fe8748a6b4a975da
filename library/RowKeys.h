#pragma once

class QKeyEvent;
class QWidget;

// The keys every library row answers the same way: Up and Down (Home, End) move the focus
// among the visible rows of its list in the order they show, the menu key (or Shift+F10)
// opens its menu. Enter and Space are the row's own.
class RowKeys {
public:
    // Makes widget a row: reached by Tab, drawn with the style sheet's focus ring.
    static void MakeRow(QWidget* row);
    // Moves the focus from row as the key asks; true when the key was one of these.
    static bool Move(QWidget* row, QKeyEvent* event);
    // Enter, Return or Space.
    static bool Activates(const QKeyEvent* event);
    // The menu key or Shift+F10.
    static bool OpensMenu(const QKeyEvent* event);
    // Focuses row and scrolls its list to show it.
    static void Focus(QWidget* row);
    // The first visible row inside screen, or null.
    static QWidget* First(QWidget* screen);
};
