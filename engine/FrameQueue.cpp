#include "FrameQueue.h"

#include <QDeadlineTimer>

#include "engine/FFmpeg.h"

FrameQueue::~FrameQueue() {
    Clear();
}

namespace {
qint64 Bytes(const AVFrame* frame) {
    qint64 n = 0;
    for (const AVBufferRef* b : frame->buf)
        if (b)
            n += b->size;
    return n;
}
}  // namespace

void FrameQueue::Push(AVFrame* frame, int serial, double time, double span) {
    QMutexLocker lock(&mutex_);
    while ((int(frames_.size()) > kLimit || bytes_ > kBytes) && running_ && serial >= newest_) {
        ++producersWaiting_;
        spaceAvailable_.wait(&mutex_);
        --producersWaiting_;
    }
    if (running_ && serial >= newest_) {
        const qint64 bytes = Bytes(frame);
        frames_.push_back({frame, serial, time, span, bytes});
        bytes_ += bytes;
    } else {
        av_frame_free(&frame);
    }
    consumer_.wakeAll();
}

bool FrameQueue::ProducerWaiting() {
    QMutexLocker lock(&mutex_);
    return producersWaiting_ > 0;
}

bool FrameQueue::ConsumerWaiting() {
    QMutexLocker lock(&mutex_);
    return consumersWaiting_ > 0;
}

FrameQueue::Entry FrameQueue::Take(int ms) {
    QMutexLocker lock(&mutex_);
    QDeadlineTimer deadline(ms < 0 ? QDeadlineTimer(QDeadlineTimer::Forever) : QDeadlineTimer(ms));
    for (;;) {
        if (!running_)
            return {};
        if (!frames_.empty()) {
            const Item& front = frames_.front();
            Entry e{front.frame, front.serial, front.time, front.span, false, !playing_};
            e.stale = e.serial < newest_;
            const bool owed = video_ && shown_ < e.serial;
            if (e.stale || playing_ || owed) {
                bytes_ -= front.bytes;
                frames_.pop_front();
                if (!e.stale && e.frame->height != 0)
                    shown_ = e.serial;
                spaceAvailable_.wakeAll();
                return e;
            }
        }
        ++consumersWaiting_;
        const bool woken = consumer_.wait(&mutex_, deadline);
        --consumersWaiting_;
        if (!woken)
            return {};
    }
}

void FrameQueue::Wait(int ms) {
    QMutexLocker lock(&mutex_);
    if (running_)
        consumer_.wait(&mutex_, ms);
}

void FrameQueue::SetHeld(int n) {
    QMutexLocker lock(&mutex_);
    if (n != held_) {
        held_ = n;
        spaceAvailable_.wakeAll();
    }
}

void FrameQueue::Clear() {
    QMutexLocker lock(&mutex_);
    for (Item& f : frames_) av_frame_free(&f.frame);
    frames_.clear();
    bytes_ = 0;
    spaceAvailable_.wakeAll();
}

int FrameQueue::Count() {
    QMutexLocker lock(&mutex_);
    return int(frames_.size());
}

bool FrameQueue::WaitEmpty(int ms) {
    QMutexLocker lock(&mutex_);
    if ((!frames_.empty() || held_ != 0) && running_)
        spaceAvailable_.wait(&mutex_, ms);
    return (frames_.empty() && held_ == 0) || !running_;
}

void FrameQueue::Begin(int serial, bool video) {
    QMutexLocker lock(&mutex_);
    running_ = true;
    playing_ = true;
    video_ = video;
    newest_ = serial;
    shown_ = serial - 1;
    held_ = 0;
}

void FrameQueue::Advance(int serial) {
    QMutexLocker lock(&mutex_);
    if (serial > newest_)
        newest_ = serial;
    consumer_.wakeAll();
    spaceAvailable_.wakeAll();
}

void FrameQueue::Halt() {
    QMutexLocker lock(&mutex_);
    running_ = false;
    playing_ = true;
    consumer_.wakeAll();
    spaceAvailable_.wakeAll();
}

void FrameQueue::SetPlaying(bool playing) {
    QMutexLocker lock(&mutex_);
    playing_ = playing;
    if (playing)
        consumer_.wakeAll();
}
