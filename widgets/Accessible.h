#pragma once

#include <QAccessible>
#include <QString>
#include <functional>

class QWidget;

// What a screen reader learns of our own widgets beyond the names they set: the role of a row
// (a plain QWidget reads as a bare "client"), the folded state of a segment, and the one way
// the program announces something that appears without the focus moving to it.
class Accessible {
public:
    // Makes the interfaces for widgets given a role here; once, before the window is built.
    static void Install();
    // The role a widget reads as (a row: ListItem or TreeItem; an overlay: AlertMessage).
    static void SetRole(QWidget* widget, QAccessible::Role role);
    // A row that folds: expandable, and expanded or collapsed.
    static void SetExpanded(QWidget* widget, bool expanded);
    // Tells a screen reader that widget (an AlertMessage) now says text: its name becomes the
    // text and an Alert event goes out for it. Qt 5.15 has no live regions; this is the one way.
    static void Announce(QWidget* widget, const QString& text);
    // Tests: hears every announcement. Qt delivers accessibility events only while a screen
    // reader listens, which no test machine has.
    static void SetListener(std::function<void(QWidget*, const QString&)> listener);
};
