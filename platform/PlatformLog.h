#pragma once

#include <QLoggingCategory>

// Debug output is off unless QT_LOGGING_RULES switches it on.
Q_DECLARE_LOGGING_CATEGORY(lcPlatform)
