/*
 * Defines the five categories Log.h declares; each shows info messages and above.
 */
#include "Log.h"

Q_LOGGING_CATEGORY(lcStore, "qx.store", QtInfoMsg)
Q_LOGGING_CATEGORY(lcNet, "qx.net", QtInfoMsg)
Q_LOGGING_CATEGORY(lcMedia, "qx.media", QtInfoMsg)
Q_LOGGING_CATEGORY(lcDownload, "qx.download", QtInfoMsg)
Q_LOGGING_CATEGORY(lcUi, "qx.ui", QtInfoMsg)
