#pragma once

#include <QString>

// The error carrier of a media run: thrown at the failing step, caught once at the run's
// top. Code 0 means "stopped" and is never reported; the others are in app/core/ErrorCode.h.
struct EX {
    int code = 0;
    int detail = 0;
    QString message;
};
