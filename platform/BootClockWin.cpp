#include <windows.h>

#include <QSettings>

#include "BootClock.h"

qint64 BootClock::Now() {
    // Counts the time asleep; QueryUnbiasedInterruptTime would leave it out.
    return qint64(GetTickCount64());
}

QByteArray BootClock::BootId() {
    // The system counts its starts here (Windows 8 and later).
    const QSettings key(
        "HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Memory "
        "Management\\PrefetchParameters",
        QSettings::NativeFormat);
    const QVariant id = key.value("BootId");
    return id.isValid() ? id.toByteArray() : QByteArray();
}
