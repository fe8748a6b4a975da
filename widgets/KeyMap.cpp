/*
 * Holds the player's keys and mouse gestures as two static tables of rows, each pairing inputs
 * with actions and with the words the key sheet shows. ForKey and ForGesture walk a table in order
 * and return the first matching row's action, or None. KeyLines and GestureLines turn the same
 * rows into sheet lines. Words are only marked under the WKeys context in the tables and are
 * translated when a line is built, so the catalogue installed at that moment applies.
 */
#include "KeyMap.h"

#include <QCoreApplication>

#include "core/Bidi.h"

namespace {
using Action = KeyMap::Action;
using Gesture = KeyMap::Gesture;

// The sheet's words live in its own catalogue context.
QString Tr(const char* text) {
    return QCoreApplication::translate("WKeys", text);
}

struct KeyRow {
    QList<int> keys;
    QList<Action> actions;  // one per key, or one for all
    // The keys as shown: translated words, then symbols that need no translation.
    const char* word;
    // Appended right after word with no separator; split on ", " so each key can be isolated on
    // its own.
    const char* symbols;
    const char* what;
};

const QList<KeyRow>& Keys() {
    // Built on first use and kept from then on; a key listed in two rows would act only by the
    // first.
    static const QList<KeyRow> rows{
        {{Qt::Key_Space, Qt::Key_MediaPlay, Qt::Key_MediaTogglePlayPause},
         {Action::PlayPause},
         QT_TRANSLATE_NOOP("WKeys", "Space"),
         "",
         QT_TRANSLATE_NOOP("WKeys", "Play or pause")},
        {{Qt::Key_Left, Qt::Key_Right},
         {Action::Back, Action::Ahead},
         nullptr,
         "\u2190  \u2192",
         QT_TRANSLATE_NOOP("WKeys", "Back or ahead 10 seconds")},
        {{Qt::Key_Up, Qt::Key_Down},
         {Action::GainUp, Action::GainDown},
         nullptr,
         "\u2191  \u2193",
         QT_TRANSLATE_NOOP("WKeys", "Volume up or down")},
        {{Qt::Key_BracketLeft, Qt::Key_BracketRight},
         {Action::Slower, Action::Faster},
         nullptr,
         "[  ]",
         QT_TRANSLATE_NOOP("WKeys", "Slower or faster")},
        {{Qt::Key_Return, Qt::Key_Enter, Qt::Key_F11},
         {Action::FullScreen},
         QT_TRANSLATE_NOOP("WKeys", "Enter"),
         ", F11",
         QT_TRANSLATE_NOOP("WKeys", "Full screen on or off")},
        {{Qt::Key_Escape},
         {Action::Escape},
         QT_TRANSLATE_NOOP("WKeys", "Esc"),
         "",
         QT_TRANSLATE_NOOP("WKeys", "Leave full screen, close or go back")},
        {{Qt::Key_C}, {Action::Captions}, nullptr, "C", QT_TRANSLATE_NOOP("WKeys", "Captions on or off")},
        {{Qt::Key_N}, {Action::Note}, nullptr, "N", QT_TRANSLATE_NOOP("WKeys", "Note at this second")},
        {{Qt::Key_T}, {Action::Pin}, nullptr, "T", QT_TRANSLATE_NOOP("WKeys", "Always on Top")},
        {{Qt::Key_Question, Qt::Key_F1},
         {Action::Keys},
         nullptr,
         "?, F1",
         QT_TRANSLATE_NOOP("WKeys", "This sheet")},
    };
    return rows;
}

struct GestureRow {
    Gesture gesture;
    Action action;
    const char* name;
    const char* what;
};

const QList<GestureRow>& Gestures() {
    static const QList<GestureRow> rows{
        {Gesture::DoubleClick, Action::PlayPause, QT_TRANSLATE_NOOP("WKeys", "Double-click"),
         QT_TRANSLATE_NOOP("WKeys", "Play or pause")},
        {Gesture::MiddleClick, Action::FullScreen, QT_TRANSLATE_NOOP("WKeys", "Middle click"),
         QT_TRANSLATE_NOOP("WKeys", "Full screen on or off")},
        {Gesture::Drag, Action::MoveWindow, QT_TRANSLATE_NOOP("WKeys", "Drag"),
         QT_TRANSLATE_NOOP("WKeys", "Move the window")},
        {Gesture::Wheel, Action::GainUp, QT_TRANSLATE_NOOP("WKeys", "Wheel"),
         QT_TRANSLATE_NOOP("WKeys", "Volume up or down")},
        {Gesture::BackButton, Action::Back, QT_TRANSLATE_NOOP("WKeys", "Back and forward buttons"),
         QT_TRANSLATE_NOOP("WKeys", "Back or ahead 10 seconds")},
        {Gesture::ForwardButton, Action::Ahead, nullptr, nullptr},
    };
    return rows;
}
}  // namespace

KeyMap::Action KeyMap::ForKey(int key) {
    for (const KeyRow& row : Keys()) {
        const int at = row.keys.indexOf(key);
        // With a single action, every key of the row gives it (MediaPlay gives PlayPause).
        // Otherwise the key's index picks the action, so Right, at index 1, gives Ahead; a key
        // beyond the actions gives None.
        if (at >= 0)
            return row.actions.size() == 1 ? row.actions[0] : row.actions.value(at, Action::None);
    }
    return Action::None;
}

KeyMap::Action KeyMap::ForGesture(Gesture gesture) {
    for (const GestureRow& row : Gestures())
        if (row.gesture == gesture)
            return row.action;
    return Action::None;
}

QList<KeyMap::Line> KeyMap::KeyLines() {
    QList<Line> lines;
    for (const KeyRow& row : Keys()) {
        // Each key's symbols read left to right in every language: in a right-to-left line
        // "[  ]" came out as "]  [" and the arrows swapped places. The ", " between keys stays in
        // the line's own direction.
        QStringList keys = QString::fromUtf8(row.symbols).split(", ");
        // ", F11" splits into an empty part and "F11": the empty part stays bare, so the join
        // rebuilds ", " + isolated F11 after "Enter". Space's "" gives one empty part and adds
        // nothing. "?, F1" isolates both keys.
        for (QString& key : keys)
            if (!key.isEmpty())
                key = Bidi::Isolate(key);
        lines.append({(row.word ? Tr(row.word) : QString()) + keys.join(", "), Tr(row.what)});
    }
    return lines;
}

QList<KeyMap::Line> KeyMap::GestureLines() {
    QList<Line> lines;
    // The ForwardButton row has no name: it still acts as Ahead, while the back-and-forward line
    // before it covers it on the sheet.
    for (const GestureRow& row : Gestures())
        if (row.name)
            lines.append({Tr(row.name), Tr(row.what)});
    return lines;
}
