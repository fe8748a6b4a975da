/*
 * Both folders come from Qt's writable standard locations; neither is recorded.
 */
#include "RecordingPlatform.h"

#include <QStandardPaths>

QString RecordingPlatform::DataFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
}

QString RecordingPlatform::DocumentsFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}
