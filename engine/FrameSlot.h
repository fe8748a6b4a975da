#pragma once

#include <QMutex>
#include <QObject>

#include "engine/FFmpeg.h"
#include "engine/FrameSink.h"

// The newest picture on its way from the player thread to the window. At most one waits: a newer
// one replaces (and frees) it, so a busy window drops pictures rather than queuing them without
// bound, and always shows the newest.
class FrameSlot : public QObject, public FrameSink {
    Q_OBJECT
public:
    using QObject::QObject;

    // Any thread: takes the frame.
    void Put(ff::FramePtr frame) override;
    // The receiver's thread: the waiting frame, or none.
    ff::FramePtr Take();
    // Frames replaced before they were taken.
    int Dropped() const { return dropped_; }

signals:
    // The slot was empty and holds a frame now: connect it queued, and Take() on it.
    void Ready();

private:
    // guarded by mutex_
    QMutex mutex_;
    ff::FramePtr frame_;
    int dropped_ = 0;
};
