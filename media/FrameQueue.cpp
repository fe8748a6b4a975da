/*
 * Hands decoded frames, each tagged with a serial, from a producer to the player thread; frames
 * older than newest_ are freed on push or marked stale on take. One mutex guards the deque and
 * every flag. Push and Take block on spaceAvailable_ and consumer_, and Advance, Halt and Clear
 * wake them. Begin must run before taking starts.
 */
#include "FrameQueue.h"

#include "media/FFmpeg.h"

FrameQueue::~FrameQueue() {
    Clear();
}

void FrameQueue::Push(AVFrame* frame, int serial) {
    QMutexLocker lock(&mutex_);
    // The wait lasts only while the frame is still wanted: halting, or advancing newest_ past this
    // serial, ends it, and the frame is then freed below.
    while (int(frames_.size()) > kLimit && running_ && serial >= newest_) {
        ++producersWaiting_;
        spaceAvailable_.wait(&mutex_);
        --producersWaiting_;
    }
    if (running_ && serial >= newest_)
        frames_.emplace_back(frame, serial);
    else
        av_frame_free(&frame);
    consumer_.wakeAll();
}

bool FrameQueue::ProducerWaiting() {
    QMutexLocker lock(&mutex_);
    return producersWaiting_ > 0;
}

FrameQueue::Entry FrameQueue::Take() {
    QMutexLocker lock(&mutex_);
    for (;;) {
        if (!running_)
            return {};
        if (!frames_.empty()) {
            Entry e{frames_.front().first, frames_.front().second, false, !playing_};
            e.stale = e.serial < newest_;
            // While paused, a video queue still hands out a serial's frames until one of its
            // pictures is taken. After Begin(7, true), shown_ is 6, so frames of serial 7 pass
            // until a picture sets shown_ to 7.
            const bool owed = video_ && shown_ < e.serial;
            if (e.stale || playing_ || owed) {
                frames_.pop_front();
                if (!e.stale && e.frame->height != 0)
                    shown_ = e.serial;
                spaceAvailable_.wakeAll();
                return e;
            }
        }
        consumer_.wait(&mutex_);
    }
}

void FrameQueue::Clear() {
    QMutexLocker lock(&mutex_);
    for (auto& f : frames_) av_frame_free(&f.first);
    frames_.clear();
    spaceAvailable_.wakeAll();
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

void FrameQueue::Begin(int serial, bool video) {
    QMutexLocker lock(&mutex_);
    running_ = true;
    playing_ = true;
    video_ = video;
    newest_ = serial;
    shown_ = serial - 1;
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
