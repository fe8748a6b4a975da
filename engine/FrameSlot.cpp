#include "FrameSlot.h"

void FrameSlot::Put(AVFrame* frame) {
    bool wasEmpty;
    {
        QMutexLocker lock(&mutex_);
        wasEmpty = !frame_;
        if (!wasEmpty)
            ++dropped_;
        frame_.reset(frame);
    }
    // One notice per fill: a notice already on its way will take the newer frame too.
    if (wasEmpty)
        emit Ready();
}

AVFrame* FrameSlot::Take() {
    QMutexLocker lock(&mutex_);
    return frame_.release();
}
