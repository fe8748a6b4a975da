#pragma once

#include <QtGlobal>

// The unit of the cache setting and of the free-space shortfall a user is told about.
inline constexpr qint64 kMiB = 1024 * 1024;
