#pragma once

#include <QByteArray>
#include <QtGlobal>

// The exam attempts a retake wait counts from, one per exam: kept from the moment an attempt
// starts, so a program killed during an exam still leaves it counted. Each attempt keeps both
// the wall clock and the boot clock (platform/BootClock) with the start of the machine it was
// read on: within one start the boot clock measures the wait, which no clock setting moves.
// Refusals are logged under "qx.store". Main thread only, like the store's one connection.
class ExamAttempts {
public:
    struct Attempt {
        qint64 wall = 0;  // ms since 1970 UTC
        qint64 boot = 0;  // ms on the boot clock
        QByteArray bootId;
    };

    static void CreateTable();
    // The exam's attempt a wait counts from; false when there is none.
    static bool Last(const QByteArray& exam, Attempt* attempt);
    static bool Record(const QByteArray& exam, const Attempt& attempt);
    // A pass needs no wait.
    static bool Forget(const QByteArray& exam);
};
