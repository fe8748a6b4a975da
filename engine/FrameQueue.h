#pragma once

#include <QMutex>
#include <QWaitCondition>
#include <QtGlobal>
#include <atomic>
#include <cmath>
#include <deque>

struct AVFrame;

// The bounded queue between the stream decoders (producers) and the player (consumer), with
// the player's running and playing flags that its waits depend on. Sound and pictures wait in
// lanes of their own, each with its bound, so that neither decoder waits for the other: the
// file's interleaving is the packet queues' business. Every frame carries the serial of the
// position it was decoded for (a run or a seek) and its time in the media; frames of an older
// serial than the newest are stale and dropped, so a seek or a stop takes effect at once
// without any thread but the decoders' touching the frames.
//
// Threads: Push on the stream decoders' threads, Clear on the demuxer's; Take, Wait and
// SetHeld on the player thread; the rest from any thread.
class FrameQueue {
public:
    enum Lane { kAudio = 1, kVideo = 2, kBoth = kAudio | kVideo };
    // The sound lane's producer waits while it holds more than this many frames: about 30
    // AAC frames, well under a second of audio.
    static constexpr int kLimit = 30;
    // The picture lane's producer waits while it holds more than kPictures pictures or more
    // than kBytes of their buffers (0.8 MB for a 960x540 picture, 3 MB for a 1080p one the
    // GPU surface uploads, 12 MB at 2160p): a few ride out a slow picture, and the rest wait
    // compressed in the packet queue, so memory does not grow with the resolution.
    static constexpr int kPictures = 2;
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

    // A stream decoder. Waits while its lane (pictures: a height) is over its bound, unless the
    // frame went stale meanwhile; then the queue owns the frame, or frees it at once when not
    // running or stale.
    void Push(AVFrame* frame, int serial, double time = NAN, double span = NAN);
    // Any thread: a producer of one of these lanes is blocked on it (what a stall looks like
    // from outside).
    bool ProducerWaiting(int lanes = kBoth);
    // Any thread: a consumer is blocked in Take (an empty queue, or a pause holding it).
    bool ConsumerWaiting();
    // Frees every queued frame and wakes the waiting producers.
    void Clear();
    // Consumer. Takes the first frame of the lanes asked for (the earlier pushed when both
    // have one), or a stale one of either lane. Waits while there is none, and while paused
    // unless a front frame is stale or the picture of a new position is still owed, at most
    // ms (-1: without limit). Returns an empty entry once not running or when the time ran out.
    Entry Take(int ms = -1, int lanes = kBoth);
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
    struct Item {
        AVFrame* frame;
        int serial;
        double time;
        double span;
        qint64 bytes;
        quint64 order;  // of the push, across both lanes
    };
    struct Queue {
        std::deque<Item> frames;
        qint64 bytes = 0;  // of the queued frames' buffers
        int producersWaiting = 0;
    };
    // With mutex_ held.
    bool Over(const Queue& lane, bool video) const;
    bool Empty() const { return lanes_[0].frames.empty() && lanes_[1].frames.empty(); }
    Entry Pop(Queue& lane);

    int consumersWaiting_ = 0;       // guarded by mutex_
    int held_ = 0;                   // guarded by mutex_
    quint64 pushed_ = 0;             // guarded by mutex_
    QWaitCondition consumer_;        // frames pushed, play, a newer serial, halt
    QWaitCondition spaceAvailable_;  // every take, clear, newer serial, halt, held
    Queue lanes_[2];                 // sound, pictures; guarded by mutex_
};
