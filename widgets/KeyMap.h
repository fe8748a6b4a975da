#pragma once

#include <QList>
#include <QString>
#include <Qt>

// The one table of the player's keys and mouse gestures and what they do: the window acts on
// it and the key sheet shows it, so the two cannot differ.
class KeyMap {
public:
    enum class Action {
        None,
        PlayPause,
        Back,   // 10 seconds back
        Ahead,  // 10 seconds ahead
        GainUp,
        GainDown,
        Slower,
        Faster,
        FullScreen,
        Escape,  // leave full screen, close the error, or go back a screen
        Captions,
        Note,
        Pin,
        Keys,  // the key sheet
        MoveWindow,
    };
    enum class Gesture { DoubleClick, MiddleClick, Drag, Wheel, BackButton, ForwardButton };

    static constexpr int kSeekStep = 10;  // seconds a key or mouse button jumps

    // One line of the sheet: the keys as the learner reads them and what they do.
    struct Line {
        QString keys;
        QString what;
    };

    static Action ForKey(int key);
    static Action ForGesture(Gesture gesture);
    // The sheet's lines for keys and for gestures, in the interface's language.
    static QList<Line> KeyLines();
    static QList<Line> GestureLines();
};
