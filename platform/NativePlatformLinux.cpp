// Linux and other desktops with D-Bus; the build leaves this file out on Windows.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QWidget>

#include "platform/DBusInhibitor.h"
#include "platform/MprisPlayer.h"
#include "platform/MprisRoot.h"
#include "platform/NativePlatform.h"
#include "platform/PlatformLog.h"

namespace {
// The object path that ClaimPlayPauseKey exports and ReleasePlayPauseKey takes back.
const QString kMprisPath = QStringLiteral("/org/mpris/MediaPlayer2");
const QString kMprisService = QStringLiteral("org.mpris.MediaPlayer2.quorvex");
}  // namespace

// The level is stored even when no inhibitor gets made. System asks only the system to stay up,
// SystemAndDisplay asks for both, and Nothing asks for neither.
void NativePlatform::SetAwake(Awake awake) {
    awake_ = awake;
    const bool display = awake == Awake::SystemAndDisplay;
    const bool system = awake != Awake::Nothing;
    // No inhibitor is made just to ask for nothing. Once made, it is kept and told every later
    // level, Nothing included, so it can let go.
    if (!inhibitor_) {
        if (!display && !system)
            return;
        inhibitor_ = new DBusInhibitor(this);
    }
    inhibitor_->Set(display, system);
}

// Any earlier claim is dropped first, so a repeated call never leaves two sets of objects on the
// bus.
bool NativePlatform::ClaimPlayPauseKey(QWidget* window) {
    ReleasePlayPauseKey();
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        qCDebug(lcPlatform) << "no session bus: no media key";
        return false;
    }
    // mpris_ is handed to MprisRoot and MprisPlayer, and it is what registerObject exports with
    // ExportAdaptors; ReleasePlayPauseKey takes the objects down by deleting it.
    mpris_ = new QObject(this);
    new MprisRoot(mpris_, window);
    mprisPlayer_ = new MprisPlayer(mpris_, [this] { emit PlayPausePressed(); });
    // The status, track and position stored while unclaimed are replayed so the controls start in
    // step. The position counts as played on, not jumped.
    SetPlaybackStatus(status_);
    mprisPlayer_->SetTrack(now_.id, now_.title, now_.album, now_.lengthUs);
    mprisPlayer_->SetPositionUs(positionUs_, false);
    // On failure the path belongs to another object, so the release below leaves that registration
    // alone and only deletes ours.
    if (!bus.registerObject(kMprisPath, mpris_, QDBusConnection::ExportAdaptors)) {
        qCWarning(lcPlatform) << "MPRIS object path is taken";
        ReleasePlayPauseKey();
        return false;
    }
    // A second running copy gets its own name, as MPRIS asks.
    const QString instance =
        kMprisService + QStringLiteral(".instance") + QString::number(QCoreApplication::applicationPid());
    // The shared name is tried first, then the per-process one: pid 4242 gives
    // org.mpris.MediaPlayer2.quorvex.instance4242. The name that succeeds is kept for the release.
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
}

// Does nothing unless a claim is held. The service name is dropped only if one was won, and the
// path only while it still points at our object.
void NativePlatform::ReleasePlayPauseKey() {
    if (!mpris_)
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!mprisService_.isEmpty())
        bus.unregisterService(mprisService_);
    if (bus.objectRegisteredAt(kMprisPath) == mpris_)
        bus.unregisterObject(kMprisPath);
    delete mpris_;
    mpris_ = nullptr;
    // Cleared so the setters below stop forwarding once the objects are gone.
    mprisPlayer_ = nullptr;
    mprisService_.clear();
}

// The status is kept even without a player so a later claim can replay it. The strings are the
// MPRIS PlaybackStatus values.
void NativePlatform::SetPlaybackStatus(PlaybackStatus status) {
    status_ = status;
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
}

void NativePlatform::SetNowPlaying(const NowPlaying& now) {
    now_ = now;
    // A new item starts from zero until a position arrives.
    positionUs_ = 0;
    if (mprisPlayer_)
        mprisPlayer_->SetTrack(now.id, now.title, now.album, now.lengthUs);
}

void NativePlatform::SetPlaybackPosition(qint64 us, bool jumped) {
    positionUs_ = us;
    if (mprisPlayer_)
        mprisPlayer_->SetPositionUs(us, jumped);
}

// The media key comes over D-Bus here, never as a native message.
bool NativePlatform::nativeEventFilter(const QByteArray& eventType, void* message, long* result) {
    Q_UNUSED(eventType)
    Q_UNUSED(message)
    Q_UNUSED(result)
    return false;
}

void NativePlatform::SetTopmost(QWidget* window, bool on) {
    if (!window)
        return;
    if (window->windowFlags().testFlag(Qt::WindowStaysOnTopHint) == on)
        return;
    // Changing a window flag hides the window and may forget where it was.
    const bool visible = window->isVisible();
    const QRect geometry = window->geometry();
    const Qt::WindowStates state = window->windowState();
    window->setWindowFlag(Qt::WindowStaysOnTopHint, on);
    // A minimized, maximized or full-screen window gets its state back; any other window gets its
    // old rectangle.
    if (state & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))
        window->setWindowState(state);
    else
        window->setGeometry(geometry);
    // Only a window that was shown is shown again, so a hidden one stays hidden.
    if (visible)
        window->show();
}
