#pragma once

#include <QByteArray>
#include <QtGlobal>

// Time since the machine started, counting the time it slept, on a clock nobody sets: a wait
// measured on it neither ends early when the system clock is set forward nor lasts longer when
// it is set back, and a sleeping machine still finds it over.
class BootClock {
public:
    // Milliseconds since the machine started.
    static qint64 Now();
    // Tells one start of the machine from the next (readings of Now() from another start cannot
    // be compared); empty when the system does not say.
    static QByteArray BootId();
};
