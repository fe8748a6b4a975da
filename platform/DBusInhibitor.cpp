/*
 * Keeps the display and system locks in line with a wish: Set records what is wanted and Reconcile
 * starts an asynchronous Inhibit for a missing lock or releases a held one, never starting a
 * second call while one is pending. The screen-saver lock is a cookie returned by Inhibit and
 * given back with UnInhibit; the system lock is a file descriptor from logind, dropped by
 * replacing sleepLock_. Each reply handler clears its pending flag, stores the lock and runs
 * Reconcile again, so a wish turned off while the call was under way releases the new lock at
 * once. The destructor waits for a pending display call so its cookie can be returned.
 */
#include "platform/DBusInhibitor.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

#include "platform/PlatformLog.h"

namespace {
// Long enough for a busy desktop to answer, short enough that a hung service is given up.
constexpr int kTimeoutMs = 2000;

// The application name both services are given.
const QString kApplication = QStringLiteral("Quorvex");

QDBusMessage ScreenSaverCall(const QString& method) {
    return QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.ScreenSaver"),
                                          QStringLiteral("/org/freedesktop/ScreenSaver"),
                                          QStringLiteral("org.freedesktop.ScreenSaver"), method);
}
}  // namespace

DBusInhibitor::DBusInhibitor(QObject* parent) : QObject(parent) {}

DBusInhibitor::~DBusInhibitor() {
    // sleepLock_ closes itself; the screen saver needs to be told, also of a lock it is
    // granting right now (waiting at most the call's time-out, once, on the way out).
    if (displayPending_ && displayCall_) {
        // Disconnecting first keeps the finished handler from also running while the object is
        // being destroyed.
        displayCall_->disconnect(this);
        displayCall_->waitForFinished();
        const QDBusPendingReply<uint> reply = *displayCall_;
        if (!reply.isError()) {
            displayCookie_ = reply.value();
            displayHeld_ = true;
        }
    }
    if (displayHeld_)
        ReleaseDisplay();
}

void DBusInhibitor::Set(bool display, bool system) {
    wantDisplay_ = display;
    wantSystem_ = system;
    Reconcile();
}

void DBusInhibitor::Reconcile() {
    // The pending flag stops a second Inhibit while the first is still unanswered.
    if (wantDisplay_ && !displayHeld_ && !displayPending_)
        InhibitDisplay();
    else if (!wantDisplay_ && displayHeld_)
        ReleaseDisplay();

    if (wantSystem_ && !sleepLock_.isValid() && !systemPending_)
        InhibitSystem();
    else if (!wantSystem_ && sleepLock_.isValid()) {
        // Replacing the held descriptor with an empty one closes ours, which ends logind's lock.
        sleepLock_ = QDBusUnixFileDescriptor();
        qCDebug(lcPlatform) << "system sleep lock released";
    }
}

void DBusInhibitor::InhibitDisplay() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    // Nothing is marked pending here, so a later Set tries again.
    if (!bus.isConnected()) {
        qCDebug(lcPlatform) << "no session bus: display not kept on";
        return;
    }
    QDBusMessage call = ScreenSaverCall(QStringLiteral("Inhibit"));
    call << kApplication << QStringLiteral("Playing video");
    displayPending_ = true;
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, kTimeoutMs), this);
    displayCall_ = watcher;
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        // The watcher is inside its own signal, so it is deleted later rather than now.
        w->deleteLater();
        displayPending_ = false;
        const QDBusPendingReply<uint> reply = *w;
        if (reply.isError()) {
            qCDebug(lcPlatform) << "screen saver inhibit failed:" << reply.error().name();
            return;  // the next Set tries again; retrying here could loop on a missing service
        }
        displayHeld_ = true;
        displayCookie_ = reply.value();
        qCDebug(lcPlatform) << "display kept on";
        // If the wish was turned off while the call was pending, this releases the fresh lock
        // straight away.
        Reconcile();
    });
}

void DBusInhibitor::ReleaseDisplay() {
    // Sent without waiting for a reply; the lock counts as released from this moment.
    QDBusMessage call = ScreenSaverCall(QStringLiteral("UnInhibit"));
    call << displayCookie_;
    QDBusConnection::sessionBus().send(call);
    displayHeld_ = false;
    qCDebug(lcPlatform) << "display released";
}

void DBusInhibitor::InhibitSystem() {
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected()) {
        qCDebug(lcPlatform) << "no system bus: system not kept awake";
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
        QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("Inhibit"));
    // Asks logind to block both sleep and idle actions until the returned descriptor is closed.
    call << QStringLiteral("sleep:idle") << kApplication << QStringLiteral("Playing media")
         << QStringLiteral("block");
    systemPending_ = true;
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, kTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        systemPending_ = false;
        const QDBusPendingReply<QDBusUnixFileDescriptor> reply = *w;
        // A reply that carries an invalid descriptor counts as a failure too.
        if (reply.isError() || !reply.value().isValid()) {
            qCDebug(lcPlatform) << "logind inhibit failed:" << reply.error().name();
            return;
        }
        sleepLock_ = reply.value();
        qCDebug(lcPlatform) << "system kept awake";
        Reconcile();
    });
}
