// Windows only; the build leaves this file out elsewhere.
#include <QCoreApplication>
#include <QWidget>

#include "platform/NativePlatform.h"
#include "platform/PlatformLog.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

void NativePlatform::SetAwake(Awake awake) {
    awake_ = awake;
    // The state belongs to the calling thread; the main window always calls from the main thread.
    EXECUTION_STATE flags = ES_CONTINUOUS;
    if (awake == Awake::System)
        flags |= ES_SYSTEM_REQUIRED | ES_AWAYMODE_REQUIRED;
    else if (awake == Awake::SystemAndDisplay)
        flags |= ES_SYSTEM_REQUIRED | ES_DISPLAY_REQUIRED;
    if (SetThreadExecutionState(flags) == 0 && (flags & ES_AWAYMODE_REQUIRED)) {
        // Some editions have no away mode; keeping the system up is what matters.
        flags &= ~ES_AWAYMODE_REQUIRED;
        if (SetThreadExecutionState(flags) == 0)
            qCWarning(lcPlatform) << "SetThreadExecutionState failed:" << GetLastError();
    }
}

bool NativePlatform::ClaimPlayPauseKey(QWidget* window) {
    if (!window)
        return false;
    ReleasePlayPauseKey();
    const HWND hwnd = reinterpret_cast<HWND>(window->winId());
    if (!RegisterHotKey(hwnd, 0, 0, VK_MEDIA_PLAY_PAUSE)) {
        qCWarning(lcPlatform) << "RegisterHotKey failed:" << GetLastError();
        return false;
    }
    hotKeyWindow_ = reinterpret_cast<quintptr>(hwnd);
    QCoreApplication::instance()->installNativeEventFilter(this);
    return true;
}

void NativePlatform::ReleasePlayPauseKey() {
    if (hotKeyWindow_) {
        UnregisterHotKey(reinterpret_cast<HWND>(hotKeyWindow_), 0);
        QCoreApplication::instance()->removeNativeEventFilter(this);
        hotKeyWindow_ = 0;
    }
}

// A plain hot key has no media controls to show the status in.
void NativePlatform::SetPlaybackStatus(PlaybackStatus status) {
    status_ = status;
}

void NativePlatform::SetNowPlaying(const NowPlaying& now) {
    now_ = now;
}

void NativePlatform::SetPlaybackPosition(qint64 us, bool) {
    positionUs_ = us;
}

bool NativePlatform::nativeEventFilter(const QByteArray& eventType, void* message, long* result) {
    if (hotKeyWindow_ && eventType == "windows_generic_MSG") {
        const MSG* msg = static_cast<const MSG*>(message);
        if (msg->message == WM_HOTKEY && msg->wParam == 0 &&
            reinterpret_cast<quintptr>(msg->hwnd) == hotKeyWindow_) {
            if (result)
                *result = 0;
            emit PlayPausePressed();
            return true;
        }
    }
    return false;
}

void NativePlatform::SetTopmost(QWidget* window, bool on) {
    if (!window)
        return;
    SetWindowPos(reinterpret_cast<HWND>(window->winId()), on ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}
