#pragma once

#include <QObject>

#include "widgets/KeyMap.h"

class CourseSession;
class PlaybackControl;
class QKeyEvent;
class QWidget;
class WMain;
class WSide;
class WindowChrome;

// Turns the window's keys and the picture's mouse gestures into the player's actions, as the key
// map has them. User-interface thread only.
class WindowInput : public QObject {
    Q_OBJECT
public:
    WindowInput(QWidget* window, WMain* main, WSide* side, PlaybackControl* playback, CourseSession* session,
                WindowChrome* chrome);

    // Acts as a key or gesture of the key map does.
    void Do(KeyMap::Action action);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // True when the key was the window's.
    bool Key(QKeyEvent* event);
    // The player's single keys act: the focus is in the player area (or nowhere), not in the
    // sidebar, an article or an exam.
    bool PlayerHasKeys() const;

    QWidget* const window_;
    WMain* const main_;
    WSide* const side_;
    PlaybackControl* const playback_;
    CourseSession* const session_;
    WindowChrome* const chrome_;
};
