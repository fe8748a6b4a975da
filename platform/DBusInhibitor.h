#pragma once

#include <QDBusUnixFileDescriptor>
#include <QObject>
#include <QPointer>

class QDBusPendingCallWatcher;

// Keeps the display and the system awake through the desktop's D-Bus services: the
// session's screen saver for the display, logind's sleep and idle lock for the system.
// A missing bus or service is skipped. Calls are asynchronous, so a slow service never
// stalls the interface; a reply that arrives after the wish changed is undone at once.
// Main thread only.
class DBusInhibitor : public QObject {
    Q_OBJECT
public:
    explicit DBusInhibitor(QObject* parent = nullptr);
    ~DBusInhibitor() override;

    void Set(bool display, bool system);

private:
    void Reconcile();
    void InhibitDisplay();
    void ReleaseDisplay();
    void InhibitSystem();

    bool wantDisplay_ = false;
    bool wantSystem_ = false;

    bool displayPending_ = false;
    QPointer<QDBusPendingCallWatcher> displayCall_;  // the Inhibit call under way
    bool displayHeld_ = false;
    uint displayCookie_ = 0;

    bool systemPending_ = false;
    // logind keeps the lock while this descriptor is open.
    QDBusUnixFileDescriptor sleepLock_;
};
