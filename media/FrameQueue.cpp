#include "FrameQueue.h"

#include "media/FFmpeg.h"

FrameQueue::~FrameQueue() {
    Clear();
}

void FrameQueue::Push(AVFrame* frame) {
    QMutexLocker lock(&mutex_);
    if (int(frames_.size()) > kLimit)
        spaceAvailable_.wait(&mutex_);
    if (running_)
        frames_.push_back(frame);
    else
        av_frame_free(&frame);
    framesAvailable_.wakeOne();
}

AVFrame* FrameQueue::Take() {
    QMutexLocker lock(&mutex_);
    if (!playing_ && !seeking_)
        resume_.wait(&mutex_);
    if (frames_.empty() && running_)
        framesAvailable_.wait(&mutex_);
    if (frames_.empty() || !running_)
        return nullptr;
    AVFrame* frame = frames_.front();
    frames_.pop_front();
    spaceAvailable_.wakeOne();
    return frame;
}

void FrameQueue::Clear() {
    QMutexLocker lock(&mutex_);
    for (AVFrame* f : frames_) av_frame_free(&f);
    frames_.clear();
    spaceAvailable_.wakeOne();
}

int FrameQueue::Count() {
    QMutexLocker lock(&mutex_);
    return int(frames_.size());
}

bool FrameQueue::WaitEmpty(int ms) {
    QMutexLocker lock(&mutex_);
    if (!frames_.empty() && running_)
        spaceAvailable_.wait(&mutex_, ms);
    return frames_.empty() || !running_;
}

void FrameQueue::Begin() {
    QMutexLocker lock(&mutex_);
    running_ = true;
    playing_ = true;
}

void FrameQueue::Halt() {
    QMutexLocker lock(&mutex_);
    running_ = false;
    playing_ = true;
    framesAvailable_.wakeAll();
    spaceAvailable_.wakeAll();
    resume_.wakeAll();
}

void FrameQueue::SetPlaying(bool playing) {
    QMutexLocker lock(&mutex_);
    playing_ = playing;
    if (playing)
        resume_.wakeAll();
}

void FrameQueue::SetSeeking(bool seeking) {
    QMutexLocker lock(&mutex_);
    seeking_ = seeking;
    if (seeking)
        resume_.wakeAll();
}
