#pragma once

#include <QAbstractNativeEventFilter>
#include <QPointer>

#include "platform/Platform.h"

class DBusInhibitor;
class MprisPlayer;

// The real platform: Win32 on Windows; D-Bus services (screen saver, logind, MPRIS)
// and the window manager's hints elsewhere. Each system's calls live in its own source
// (NativePlatformWin.cpp, NativePlatformLinux.cpp) and the build compiles only one; what
// both share is in NativePlatform.cpp. Main thread only.
class NativePlatform : public Platform, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    explicit NativePlatform(QObject* parent = nullptr);
    ~NativePlatform() override;

    void SetAwake(Awake awake) override;
    Awake CurrentAwake() const override;

    bool ClaimPlayPauseKey(QWidget* window) override;
    void ReleasePlayPauseKey() override;
    void SetPlaybackStatus(PlaybackStatus status) override;
    void SetNowPlaying(const NowPlaying& now) override;
    void SetPlaybackPosition(qint64 us, bool jumped) override;
    // The bus name the media controls found us under; empty while the key is not claimed.
    QString MprisServiceName() const { return mprisService_; }

    void SetTopmost(QWidget* window, bool on) override;

    bool OpenUrl(const QUrl& url) override;
    bool OpenFolder(const QString& path) override;
    qint64 FreeSpace(const QString& path) override;
    QString VolumeName(const QString& path) override;
    bool RestartDetached() override;
    QString DataFolder() override;
    QString DocumentsFolder() override;
    void SetClipboardText(const QString& text) override;
    QString ChooseFolder(QWidget* parent, const QString& title, const QString& start) override;
    QString ChooseSaveFile(QWidget* parent, const QString& title, const QString& start,
                           const QString& filter) override;

    QAudioDeviceInfo AudioDevice(const QString& name) override;
    QList<QAudioDeviceInfo> AudioDevices() override;

    // Windows: turns the hot-key message into PlayPausePressed().
    bool nativeEventFilter(const QByteArray& eventType, void* message, long* result) override;

private:
    Awake awake_ = Awake::Nothing;
    PlaybackStatus status_ = PlaybackStatus::Stopped;
    NowPlaying now_;
    qint64 positionUs_ = 0;

    // Windows: the window the hot key is registered for (0 when none).
    quintptr hotKeyWindow_ = 0;

    // Linux: the keep-awake locks and the MPRIS object while the key is claimed.
    DBusInhibitor* inhibitor_ = nullptr;
    QObject* mpris_ = nullptr;
    MprisPlayer* mprisPlayer_ = nullptr;
    QString mprisService_;
};
