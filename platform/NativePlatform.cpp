#include "platform/NativePlatform.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QWidget>

#include "platform/PlatformLog.h"

#ifdef Q_OS_WIN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#else
#include <QDBusConnection>
#include <QDBusConnectionInterface>

#include "platform/DBusInhibitor.h"
#include "platform/MprisPlayer.h"
#include "platform/MprisRoot.h"
#endif

namespace {
const QString kDefaultDevice = QStringLiteral("Default Output Device");
// The realm of the toolkit's main audio back-end (PulseAudio here, the Windows audio plug-in there).
const QString kDefaultRealm = QStringLiteral("default");

#ifndef Q_OS_WIN
const QString kMprisPath = QStringLiteral("/org/mpris/MediaPlayer2");
const QString kMprisService = QStringLiteral("org.mpris.MediaPlayer2.quorvex");
#endif

// The path itself when it exists, else its nearest existing parent.
QString NearestExisting(const QString& path) {
    if (path.isEmpty())
        return {};
    QString p = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    while (!QFileInfo::exists(p)) {
        const QString parent = QFileInfo(p).path();
        if (parent == p)
            return {};
        p = parent;
    }
    return p;
}

QStorageInfo Volume(const QString& path) {
    const QString existing = NearestExisting(path);
    return existing.isEmpty() ? QStorageInfo() : QStorageInfo(existing);
}
}  // namespace

NativePlatform::NativePlatform(QObject* parent) : Platform(parent) {}

NativePlatform::~NativePlatform() {
    ReleasePlayPauseKey();
    SetAwake(Awake::Nothing);
}

void NativePlatform::SetAwake(Awake awake) {
    awake_ = awake;
#ifdef Q_OS_WIN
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
#else
    const bool display = awake == Awake::SystemAndDisplay;
    const bool system = awake != Awake::Nothing;
    if (!inhibitor_) {
        if (!display && !system)
            return;
        inhibitor_ = new DBusInhibitor(this);
    }
    inhibitor_->Set(display, system);
#endif
}

Platform::Awake NativePlatform::CurrentAwake() const {
    return awake_;
}

bool NativePlatform::ClaimPlayPauseKey(QWidget* window) {
#ifdef Q_OS_WIN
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
#else
    ReleasePlayPauseKey();
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        qCDebug(lcPlatform) << "no session bus: no media key";
        return false;
    }
    mpris_ = new QObject(this);
    new MprisRoot(mpris_, window);
    mprisPlayer_ = new MprisPlayer(mpris_, [this] { emit PlayPausePressed(); });
    SetPlaybackStatus(status_);
    if (!bus.registerObject(kMprisPath, mpris_, QDBusConnection::ExportAdaptors)) {
        qCWarning(lcPlatform) << "MPRIS object path is taken";
        ReleasePlayPauseKey();
        return false;
    }
    // A second running copy gets its own name, as MPRIS asks.
    const QString instance =
        kMprisService + QStringLiteral(".instance") + QString::number(QCoreApplication::applicationPid());
    for (const QString& name : {kMprisService, instance}) {
        if (bus.registerService(name)) {
            mprisService_ = name;
            qCDebug(lcPlatform) << "MPRIS service" << name;
            return true;
        }
    }
    qCWarning(lcPlatform) << "no MPRIS service name could be had";
    ReleasePlayPauseKey();
    return false;
#endif
}

void NativePlatform::ReleasePlayPauseKey() {
#ifdef Q_OS_WIN
    if (hotKeyWindow_) {
        UnregisterHotKey(reinterpret_cast<HWND>(hotKeyWindow_), 0);
        QCoreApplication::instance()->removeNativeEventFilter(this);
        hotKeyWindow_ = 0;
    }
#else
    if (!mpris_)
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!mprisService_.isEmpty())
        bus.unregisterService(mprisService_);
    if (bus.objectRegisteredAt(kMprisPath) == mpris_)
        bus.unregisterObject(kMprisPath);
    delete mpris_;
    mpris_ = nullptr;
    mprisPlayer_ = nullptr;
    mprisService_.clear();
#endif
}

void NativePlatform::SetPlaybackStatus(PlaybackStatus status) {
    status_ = status;
#ifndef Q_OS_WIN
    if (!mprisPlayer_)
        return;
    switch (status) {
        case PlaybackStatus::Stopped:
            mprisPlayer_->SetPlaybackStatus(QStringLiteral("Stopped"));
            break;
        case PlaybackStatus::Paused:
            mprisPlayer_->SetPlaybackStatus(QStringLiteral("Paused"));
            break;
        case PlaybackStatus::Playing:
            mprisPlayer_->SetPlaybackStatus(QStringLiteral("Playing"));
            break;
    }
#endif
}

bool NativePlatform::nativeEventFilter(const QByteArray& eventType, void* message, long* result) {
#ifdef Q_OS_WIN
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
#else
    Q_UNUSED(eventType)
    Q_UNUSED(message)
    Q_UNUSED(result)
#endif
    return false;
}

void NativePlatform::SetTopmost(QWidget* window, bool on) {
    if (!window)
        return;
#ifdef Q_OS_WIN
    SetWindowPos(reinterpret_cast<HWND>(window->winId()), on ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
#else
    if (window->windowFlags().testFlag(Qt::WindowStaysOnTopHint) == on)
        return;
    // Changing a window flag hides the window and may forget where it was.
    const bool visible = window->isVisible();
    const QRect geometry = window->geometry();
    const Qt::WindowStates state = window->windowState();
    window->setWindowFlag(Qt::WindowStaysOnTopHint, on);
    if (state & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))
        window->setWindowState(state);
    else
        window->setGeometry(geometry);
    if (visible)
        window->show();
#endif
}

bool NativePlatform::OpenUrl(const QUrl& url) {
    if (!url.isValid())
        return false;
    return QDesktopServices::openUrl(url);
}

bool NativePlatform::OpenFolder(const QString& path) {
    // Opening a file here would launch it with whatever program the desktop picks.
    if (!QFileInfo(path).isDir()) {
        qCDebug(lcPlatform) << "OpenFolder: not a folder";
        return false;
    }
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
}

qint64 NativePlatform::FreeSpace(const QString& path) {
    const QStorageInfo volume = Volume(path);
    if (!volume.isValid() || !volume.isReady())
        return -1;
    return volume.bytesAvailable();
}

QString NativePlatform::VolumeName(const QString& path) {
    const QStorageInfo volume = Volume(path);
    return volume.isValid() ? volume.displayName() : QString();
}

bool NativePlatform::RestartDetached() {
    return QProcess::startDetached(QCoreApplication::applicationFilePath(), {});
}

QString NativePlatform::DataFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
}

QString NativePlatform::DocumentsFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

void NativePlatform::SetClipboardText(const QString& text) {
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(text);
}

QString NativePlatform::ChooseFolder(QWidget* parent, const QString& title, const QString& start) {
    return QFileDialog::getExistingDirectory(parent, title, start);
}

QAudioDeviceInfo NativePlatform::AudioDevice(const QString& name) {
    QAudioDeviceInfo found;
    // The last device of that name wins, as the device list of the settings screen shows them.
    for (const QAudioDeviceInfo& device : AudioDevices())
        if (device.deviceName() == name)
            found = device;
    if (found.isNull() && name == kDefaultDevice)
        return QAudioDeviceInfo::defaultOutputDevice();
    return found;
}

QList<QAudioDeviceInfo> NativePlatform::AudioDevices() {
    QList<QAudioDeviceInfo> devices;
    for (const QAudioDeviceInfo& device : QAudioDeviceInfo::availableDevices(QAudio::AudioOutput))
        if (device.realm() == kDefaultRealm)
            devices.append(device);
    return devices;
}
