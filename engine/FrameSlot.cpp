#include "FrameSlot.h"

void FrameSlot::Put(ff::FramePtr frame) {
    bool wasEmpty;
    {
        QMutexLocker lock(&mutex_);
        wasEmpty = !frame_;
        if (!wasEmpty)
            ++dropped_;
        frame_ = std::move(frame);
    }
    // One notice per fill: a notice already on its way will take the newer frame too.
    if (wasEmpty)
        emit Ready();
}

ff::FramePtr FrameSlot::Take() {
    QMutexLocker lock(&mutex_);
    return std::move(frame_);
}
