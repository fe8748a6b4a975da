#pragma once

#include <QMutex>
#include <QWaitCondition>
#include <QtGlobal>
#include <atomic>
#include <cmath>
#include <deque>

struct AVFrame;

// The bounded queue between the decoder (producer) and the player (consumer), with the
// player's running and playing flags that its waits depend on. Every frame carries the
// serial of the position it was decoded for (a run or a seek) and its time in the media;
// frames of an older serial than the newest are stale and dropped, so a seek or a stop
// takes effect at once without any thread but the decoder's touching the frames.
//
// Threads: Push and Clear on the decoder thread, Take, Wait and SetHeld on the player
// thread; the rest from any thread.
class FrameQueue {
public:
    // The producer waits while the queue holds more than this many frames: about 30
    // AAC frames, well under a second of audio, plus the pictures between them.
    static constexpr int kLimit = 30;
    // ... or more than this many bytes of frame buffers: pictures are what its memory is made
    // of (0.8 MB for a 960x540 picture, 3 MB for a 1080p one the GPU surface uploads), and the
    // player already holds those of its sound's lead; a few more ride out a slow picture.
    static constexpr qint64 kBytes = 4 * 1024 * 1024;

    struct Entry {
        AVFrame* frame = nullptr;  // nullptr: none (the queue stopped running)
        int serial = 0;
        double time = NAN;    // media seconds of its first sample or of the picture; NaN: unknown
        double span = NAN;    // media seconds its sound covers (the rate it was made at); NaN: unknown
        bool stale = false;   // of an older position: drop it
        bool paused = false;  // taken while paused, only to show the new position's picture
    };

    FrameQueue() = default;
    ~FrameQueue();
    FrameQueue(const FrameQueue&) = delete;
    FrameQueue& operator=(const FrameQueue&) = delete;

    // Decoder thread. Waits while over a limit (unless the frame went stale meanwhile);
    // then the queue owns the frame, or frees it at once when not running or stale.
    void Push(AVFrame* frame, int serial, double time = NAN, double span = NAN);
    // Any thread: a producer is blocked on a full queue (what a stall looks like from outside).
    bool ProducerWaiting();
    // Any thread: a consumer is blocked in Take (an empty queue, or a pause holding it).
    bool ConsumerWaiting();
    // Decoder thread: frees every queued frame and wakes the waiting producer.
    void Clear();
    // Consumer. Waits while empty, and while paused unless the front frame is stale or the
    // picture of a new position is still owed, at most ms (-1: without limit). Returns an
    // empty entry once not running or when the time ran out.
    Entry Take(int ms = -1);
    // Consumer: waits at most ms for a push, a play, a newer serial or a halt.
    void Wait(int ms);
    // Consumer: how many frames it took and still holds (audio not yet written, pictures not
    // yet shown); the queue counts as empty for WaitEmpty only when they are gone too.
    void SetHeld(int n);
    int Count();
    // Waits at most ms for the consumer to empty the queue and give up what it holds; true
    // when both are empty or the queue stopped running. Woken by every take and by SetHeld.
    bool WaitEmpty(int ms);

    // Decoder thread, before the consumer starts: running and playing at this serial; with
    // video, a paused consumer still takes frames until a picture of each new serial is out.
    void Begin(int serial, bool video);
    // Any thread: a newer position (or a stop) makes every older frame stale; wakes all.
    void Advance(int serial);
    // Not running but playing, and every waiter woken, so that no wait can last.
    void Halt();
    void SetPlaying(bool playing);

    bool Running() const { return running_; }
    bool Playing() const { return playing_; }
    bool Video() const { return video_; }
    // A picture of the newest position is still owed (it must not be thinned out).
    bool Seeking() const { return video_ && shown_ < newest_; }
    int Newest() const { return newest_; }

private:
    // Written under mutex_ (the waits depend on them), read freely.
    std::atomic<bool> running_{false};
    std::atomic<bool> playing_{false};
    std::atomic<bool> video_{false};
    std::atomic<int> newest_{0};  // the serial of the newest position
    std::atomic<int> shown_{0};   // the serial of the last picture taken

    // Guarded by mutex_.
    QMutex mutex_;
    int producersWaiting_ = 0;       // guarded by mutex_
    int consumersWaiting_ = 0;       // guarded by mutex_
    int held_ = 0;                   // guarded by mutex_
    qint64 bytes_ = 0;               // of the queued frames' buffers; guarded by mutex_
    QWaitCondition consumer_;        // frames pushed, play, a newer serial, halt
    QWaitCondition spaceAvailable_;  // every take, clear, newer serial, halt, held
    struct Item {
        AVFrame* frame;
        int serial;
        double time;
        double span;
        qint64 bytes;
    };
    std::deque<Item> frames_;
};
