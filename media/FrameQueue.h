#pragma once

#include <QMutex>
#include <QWaitCondition>
#include <atomic>
#include <deque>

struct AVFrame;

// The bounded queue between the decoder (producer) and the player (consumer), with the
// player's running, playing and seeking flags that its waits depend on. One mutex, three
// wait conditions: frames available, space available, resume.
class FrameQueue {
public:
    // The producer waits once while the queue holds more than this many frames: about 30
    // AAC frames, well under a second of audio, plus the pictures between them.
    static constexpr int kLimit = 30;

    FrameQueue() = default;
    ~FrameQueue();
    FrameQueue(const FrameQueue&) = delete;
    FrameQueue& operator=(const FrameQueue&) = delete;

    // Producer. Waits once (no time limit) while over the limit; then the queue owns the
    // frame, or frees it at once when not running.
    void Push(AVFrame* frame);
    // Consumer. Waits while paused (unless seeking) and while empty; returns the first
    // frame, or nullptr when there is none or the queue stopped running.
    AVFrame* Take();
    // Any thread: frees every queued frame and wakes the waiting producer.
    void Clear();
    int Count();
    // Waits at most ms for the consumer to empty the queue; true when it is empty or the
    // queue stopped running. Woken by every take, so a drain wait ends with the last frame.
    bool WaitEmpty(int ms);

    // Running and playing, before the consumer starts.
    void Begin();
    // Not running but playing, and every waiter woken, so that no wait can last.
    void Halt();
    void SetPlaying(bool playing);
    void SetSeeking(bool seeking);

    bool Running() const { return running_; }
    bool Playing() const { return playing_; }
    bool Seeking() const { return seeking_; }

private:
    // Written under mutex_ (the waits depend on them), read freely.
    std::atomic<bool> running_{false};
    std::atomic<bool> playing_{false};
    std::atomic<bool> seeking_{false};

    // Guarded by mutex_.
    QMutex mutex_;
    QWaitCondition framesAvailable_;
    QWaitCondition spaceAvailable_;
    QWaitCondition resume_;
    std::deque<AVFrame*> frames_;
};
