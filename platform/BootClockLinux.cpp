#include <time.h>

#include <QFile>

#include "BootClock.h"

qint64 BootClock::Now() {
    // CLOCK_MONOTONIC stops while the machine sleeps; CLOCK_BOOTTIME runs on.
    timespec t{};
    clock_gettime(CLOCK_BOOTTIME, &t);
    return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

QByteArray BootClock::BootId() {
    QFile file("/proc/sys/kernel/random/boot_id");
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll().trimmed();
}
