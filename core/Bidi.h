#pragma once

#include <QString>
#include <Qt>

// Text that reads in its own direction, whatever the interface's: a name or a message takes
// its paragraph direction from its first strong character (as a browser's dir=auto does), and
// numbers, codes and paths keep their left-to-right order inside a right-to-left sentence.
class Bidi {
public:
    // Direction of the first strong character outside isolates; `fallback` when there is none.
    static Qt::LayoutDirection Of(const QString& text, Qt::LayoutDirection fallback);
    // As Of(), falling back to the interface direction.
    static Qt::LayoutDirection Of(const QString& text);
    // U+200E or U+200F for the text's own direction: rich text starts its paragraph with it.
    static QString Mark(const QString& text);
    // A number, code, path or address kept left to right inside any sentence.
    static QString Isolate(const QString& text);
    static QString Isolate(qint64 number);
    // A name placed inside a sentence: read in its own direction without moving its neighbours.
    static QString Name(const QString& text);
    // The start of a name from outside, as much of it as any place shows: measuring or eliding a
    // text lays all of it out, and a name may be megabytes long.
    static QString Head(const QString& name);
    static constexpr int kMaxName = 2000;
};
