/*
 * Two lanes of frames, sound and pictures, share one mutex and two wait conditions. Push blocks a
 * decoder while its lane is over its bound. Take gives the consumer the earliest-pushed frame it
 * may have. Begin, Advance, Halt and SetPlaying change the flags those waits test, and wake the
 * waiters. Begin must come first: until then running_ is false, so Push frees every frame and Take
 * returns nothing.
 */
#include "FrameQueue.h"

#include <QDeadlineTimer>

#include "engine/FFmpeg.h"

FrameQueue::~FrameQueue() {
    Clear();
}

namespace {
// Sums every buffer the frame references, so a 1080p 4:2:0 picture counts about 3 MB against
// kBytes.
qint64 Bytes(const AVFrame* frame) {
    qint64 n = 0;
    for (const AVBufferRef* b : frame->buf)
        if (b)
            n += b->size;
    return n;
}
}  // namespace

bool FrameQueue::Over(const Queue& lane, bool video) const {
    if (!video)
        return int(lane.frames.size()) > kLimit;
    // Two 1080p pictures already pass kBytes, so the picture producer waits once two are queued,
    // before kPictures is reached.
    return int(lane.frames.size()) > kPictures || lane.bytes > kBytes;
}

void FrameQueue::Push(AVFrame* frame, int serial, double time, double span) {
    const bool video = frame->height != 0;
    QMutexLocker lock(&mutex_);
    Queue& lane = lanes_[video ? 1 : 0];
    // The serial is tested again on each wake, so an Advance past this frame's serial ends the
    // wait and the frame is freed rather than queued.
    while (Over(lane, video) && running_ && serial >= newest_) {
        ++lane.producersWaiting;
        spaceAvailable_.wait(&mutex_);
        --lane.producersWaiting;
    }
    if (running_ && serial >= newest_) {
        const qint64 bytes = Bytes(frame);
        // pushed_ counts pushes across both lanes; Take compares it to pick the earlier front
        // frame.
        lane.frames.push_back({frame, serial, time, span, bytes, pushed_++});
        lane.bytes += bytes;
    } else {
        av_frame_free(&frame);
    }
    consumer_.wakeAll();
}

bool FrameQueue::ProducerWaiting(int lanes) {
    QMutexLocker lock(&mutex_);
    return ((lanes & kAudio) && lanes_[0].producersWaiting > 0) ||
           ((lanes & kVideo) && lanes_[1].producersWaiting > 0);
}

bool FrameQueue::ConsumerWaiting() {
    QMutexLocker lock(&mutex_);
    return consumersWaiting_ > 0;
}

FrameQueue::Entry FrameQueue::Pop(Queue& lane) {
    const Item& front = lane.frames.front();
    // paused marks a frame taken while not playing: a stale one, or the picture still owed.
    Entry e{front.frame, front.serial, front.time, front.span, front.serial < newest_, !playing_};
    lane.bytes -= front.bytes;
    lane.frames.pop_front();
    // Only a fresh picture settles shown_, which ends the owed picture a paused consumer may take.
    if (!e.stale && e.frame->height != 0)
        shown_ = e.serial;
    spaceAvailable_.wakeAll();
    return e;
}

FrameQueue::Entry FrameQueue::Take(int ms, int lanes) {
    QMutexLocker lock(&mutex_);
    QDeadlineTimer deadline(ms < 0 ? QDeadlineTimer(QDeadlineTimer::Forever) : QDeadlineTimer(ms));
    for (;;) {
        if (!running_)
            return {};
        Queue* best = nullptr;
        for (int i = 0; i < 2; ++i) {
            Queue& lane = lanes_[i];
            if (lane.frames.empty())
                continue;
            const Item& front = lane.frames.front();
            if (front.serial < newest_)
                return Pop(lane);  // stale: whichever lane, it goes at once
            const bool video = i == 1;
            // After Begin(5), shown_ is 4, so one picture of serial 5 is taken even while paused.
            const bool owed = video && video_ && shown_ < front.serial;
            if (!(lanes & (video ? kVideo : kAudio)) || !(playing_ || owed))
                continue;
            if (!best || front.order < best->frames.front().order)
                best = &lane;
        }
        if (best)
            return Pop(*best);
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
    for (Queue& lane : lanes_) {
        for (Item& f : lane.frames) av_frame_free(&f.frame);
        lane.frames.clear();
        lane.bytes = 0;
    }
    spaceAvailable_.wakeAll();
}

int FrameQueue::Count() {
    QMutexLocker lock(&mutex_);
    return int(lanes_[0].frames.size() + lanes_[1].frames.size());
}

bool FrameQueue::WaitEmpty(int ms) {
    QMutexLocker lock(&mutex_);
    // One wait only: any take, clear, SetHeld or Advance ends it, and the state is tested again
    // for the result.
    if ((!Empty() || held_ != 0) && running_)
        spaceAvailable_.wait(&mutex_, ms);
    return (Empty() && held_ == 0) || !running_;
}

void FrameQueue::Begin(int serial, bool video) {
    QMutexLocker lock(&mutex_);
    running_ = true;
    playing_ = true;
    video_ = video;
    newest_ = serial;
    // One below the serial, so a picture of this serial is owed from the start.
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
