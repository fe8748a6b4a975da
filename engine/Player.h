#pragma once

#include <QAudioDeviceInfo>
#include <QAudioFormat>
#include <QAudioOutput>
#include <QElapsedTimer>
#include <QMutex>
#include <QSize>
#include <QThread>
#include <atomic>
#include <cmath>
#include <deque>
#include <functional>
#include <memory>

#include "engine/FFmpeg.h"
#include "engine/FrameQueue.h"
#include "engine/RgbConverter.h"

struct AVFrame;
class Decoder;

// The consumer end of playback: takes filtered frames from the queue's two lanes, writes the
// audio to the device in push mode and hands each picture on to the decoder's sink when its
// time comes on the clock: the media time of the sample the device plays now (samples
// written minus what the device still holds), or for a file without sound the wall clock
// from its first picture. Sound is taken as the device needs it and pictures as they are
// due, so a file's interleaving decides neither: the next pictures wait compressed in the
// packet queue, not decoded here.
class Player : public QThread {
    Q_OBJECT
public:
    // What the audio graph must deliver and the device is opened with.
    struct Output {
        QAudioDeviceInfo device;
        QAudioFormat format;
        QString sampleFormat;  // FFmpeg name: "s16", "s32", "u8" or "flt"
    };
    // The format for a device from the audio settings and the decoder's channel count.
    static Output Choose(const QAudioDeviceInfo& device, const QString& asample, int arate, bool mono,
                         int channels);

    // ms that a device may take no audio at all while it plays (its buffer holds 100 ms)
    // before it counts as lost: far beyond any hiccup of a loaded sound server.
    static constexpr int kStall = 5000;
    // ms: shortest wait for room in the device, whose 100 ms buffer frees a period at a time.
    static constexpr int kStallPoll = 3;
    // s: a picture this close to its time is shown now; under a screen's refresh period.
    static constexpr double kDue = 0.005;
    // ms: longest sleep before another look at the clock; the waits are also woken by new
    // frames, a seek, a pause and a stop.
    static constexpr int kClockPoll = 20;
    // s of sound kept ahead of the device, so that decoding a picture never starves it.
    static constexpr double kAudioLow = 0.25;
    // s of sound that may be taken before the device opens, while the first picture is
    // awaited.
    static constexpr double kAudioAhead = 2.0;
    // Pictures held for their time: the next one, and the one after it that tells whether
    // the next is already too late to show.
    static constexpr int kHeldPictures = 2;
    // s: a file without sound follows a picture this late instead of dropping every one
    // after it (the decoder or the disk was slow).
    static constexpr double kResync = 0.5;
    // s: a picture this far behind the clock is not worth scaling: the decoder drops it.
    static constexpr double kBehind = 0.2;

    explicit Player(Decoder* decoder);
    ~Player() override;

    // The frame queue with the running and playing flags. Only the decoder thread pushes
    // and clears; any thread may pause and resume, advance the serial, or halt it.
    FrameQueue& Queue() { return queue_; }
    void Push(AVFrame* frame, int serial, double time, double span = NAN) {
        queue_.Push(frame, serial, time, span);
    }
    void Clear() { queue_.Clear(); }
    int Count() { return queue_.Count(); }
    void Halt() { queue_.Halt(); }
    void SetPlaying(bool playing) { queue_.SetPlaying(playing); }
    bool Running() const { return queue_.Running(); }
    bool Playing() const { return queue_.Playing(); }
    bool Seeking() const { return queue_.Seeking(); }

    // Any thread: the device and format the sound was last opened with (a null device before).
    Output Opened() const;
    // Any thread: ms of audio written to the device since construction.
    qint64 WrittenMs() const { return writtenUs_ / 1000; }
    // Any thread: the rate the media time runs at against the wall clock.
    void SetRate(double rate) { rate_ = rate; }
    // Any thread: a picture of this serial at this media time is already far behind the
    // clock (as last read by the player thread).
    bool Behind(double time, int serial) const;

    // Player thread, e.g. a FrameSink's Put. The media seconds the
    // clock reads now (NaN before it has any); the media time of the picture being painted;
    // the seconds of sound the device has played since the run started.
    double Clock();
    double PictureTime() const { return pictureTime_; }
    double PlayedSeconds();
    // Any thread: the clock as the player thread last read it (NaN: none), and the serial of
    // the position it was read for.
    double Published(int* serial) const {
        *serial = publishedSerial_;
        return published_;
    }

    // What is taken for the device, as it is taken (player thread): for measuring what is
    // heard against the clock that labels it.
    struct Heard {
        qint64 byte;  // where it starts among the bytes taken since the run started
        double time;  // the media time of its first sample
        double perByte;
        int serial;
        const uint8_t* data;  // samples of the output format, packed
        int bytes;
    };
    // Any thread: the most pictures held for their time at once in the last run.
    int PeakHeld() const { return peakHeld_; }
    // Before the run starts.
    void SetTap(std::function<void(const Heard&)> tap) { tap_ = std::move(tap); }

    // Decoder thread: waits for the previous run to end, then plays the frames of this serial
    // and newer ones; on the device when the file has sound. rgb, valid for the CPU surface:
    // pictures are turned into 32-bit RGB as they are shown; its size, the area they fit in.
    void Start(const Output& output, int serial, bool video, bool audio = true, QSize rgb = {});

protected:
    void run() override;

private:
    // The output's error state when it ends playback (an underrun does not).
    static QAudio::Error Broken(const QAudioOutput& output);
    void Fail(int state);
    // One frame taken from the queue.
    void Take(const FrameQueue::Entry& taken);
    // Drops what is held for a position older than the newest.
    void DropStale();
    // Writes what the device takes; false when it failed (reported).
    bool WriteAudio();
    // ms until the device has room for the next write.
    int RoomWait();
    // Shows the held pictures whose time has come; the ms until the next one is due.
    int ShowDue();
    void Show(ff::FramePtr frame, double time, int serial);
    // The lanes the player takes from now (FrameQueue::Lane), 0: none.
    int Wanted() const;
    // Bytes the device has played, between its steps by the wall clock; -1 without sound.
    qint64 Played();
    double Unwritten() const;  // media seconds of sound taken but not yet written
    void Publish();

    Decoder* const decoder_;
    // Written by Start before the thread starts, read by the thread.
    Output output_;
    bool audio_ = true;
    QSize rgb_;
    std::atomic<qint64> writtenUs_{0};  // written by the player thread
    mutable QMutex openedMutex_;
    Output opened_;  // guarded by openedMutex_
    std::atomic<double> rate_{1.0};
    // The clock as the player thread last read it, for Behind.
    std::atomic<double> published_{NAN};
    std::atomic<int> publishedSerial_{0};
    std::atomic<int> peakHeld_{0};  // written by the player thread
    FrameQueue queue_;

    // Player thread, while it runs.
    struct Mark {
        qint64 byte;     // where the frame starts in the stream of bytes taken for the device
        double time;     // its media time
        double perByte;  // media seconds per byte: the rate it was made at, not today's
        int serial;
    };
    struct Held {
        ff::FramePtr frame;
        double time;
        int serial;
    };
    struct Anchor {
        double time = NAN;  // media time ...
        qint64 wall = 0;    // ... at this reading of wall_ (ns)
        int serial = 0;
    };
    RgbConverter converter_;
    std::unique_ptr<QAudioOutput> audioOutput_;
    QIODevice* device_ = nullptr;
    int bytesPerFrame_ = 0;
    double bytesPerSecond_ = 0;
    int period_ = 0;
    QByteArray fifo_;
    int fifoStart_ = 0;   // bytes at the front of fifo_ already written
    qint64 taken_ = 0;    // bytes taken for the device since the run started
    qint64 written_ = 0;  // bytes written to the device since the run started
    std::deque<Mark> marks_;
    std::deque<Held> held_;
    std::function<void(const Heard&)> tap_;
    Anchor anchor_;
    // The device tells how much it holds in steps (as the sound server asks for more): the
    // position it plays runs on with the wall clock from the last step.
    qint64 stepPlaying_ = -1;  // the bytes played as of the last step
    qint64 stepWall_ = 0;      // and when it was seen (ns of wall_)
    qint64 stepMost_ = 0;      // the largest step seen: the wall clock fills no more than that
    QElapsedTimer wall_;
    QElapsedTimer stalled_;      // since the device last took bytes while some were waiting
    int stallWaited_ = 0;        // ms waited for room since the device last took sound
    int roomWait_ = kStallPoll;  // ms of the last sleep while sound waited for room
    int painted_ = 0;            // the serial of the last picture shown
    int dropped_ = 0;            // pictures dropped as late in this run
    bool wasPlaying_ = true;
    double pictureTime_ = NAN;
};
