#pragma once

#include <QString>
#include <QtGlobal>

#include "core/Units.h"

// What a run takes of the learner's settings and progress, read by whoever asks for the run
// when it asks: the engine reads neither the settings nor the store while it plays. The
// defaults are the settings' own.
struct RunSettings {
    int start = 0;  // the second to resume at; 0 plays from the beginning
    // The sound device's name; "Default Output Device" is the system's default.
    QString device = QStringLiteral("Default Output Device");
    QString sampleFormat = QStringLiteral("Auto");  // Auto, Float, Int16, Int32 or UInt8
    int sampleRate = 0;                             // Hz; 0 the device's own
    bool mono = false;
    int amplify = 0;          // the volume step (FilterGraph::Volume)
    bool low = false;         // the item's low-complexity file, when it has one
    bool gpu = false;         // pictures for the GPU surface
    int quality = 1;          // of the scaler: 1 high, 2 medium, 3 low
    qint64 cache = 2 * kMiB;  // bytes a run waiting for the download lets arrive before it plays on
};
