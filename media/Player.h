#pragma once

#include <QAudioDeviceInfo>
#include <QAudioFormat>
#include <QAudioOutput>
#include <QThread>
#include <atomic>

#include "media/FrameQueue.h"

struct AVFrame;
class Decoder;

// The consumer end of playback: takes filtered frames from the queue in file order,
// writes the audio to the device in push mode and hands each picture on through the
// decoder's Paint signal. The device's pace is the only clock.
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
    // ms between looks at the device's free space: a fraction of its 100 ms buffer.
    static constexpr int kStallPoll = 3;

    explicit Player(Decoder* decoder);
    ~Player() override;

    // The frame queue with the running and playing flags. Only the decoder thread pushes
    // and clears; any thread may pause and resume, advance the serial, or halt it.
    FrameQueue& Queue() { return queue_; }
    void Push(AVFrame* frame, int serial) { queue_.Push(frame, serial); }
    void Clear() { queue_.Clear(); }
    int Count() { return queue_.Count(); }
    void Halt() { queue_.Halt(); }
    void SetPlaying(bool playing) { queue_.SetPlaying(playing); }
    bool Running() const { return queue_.Running(); }
    bool Playing() const { return queue_.Playing(); }
    bool Seeking() const { return queue_.Seeking(); }

    // Any thread: ms of audio written to the device since construction.
    qint64 WrittenMs() const { return writtenUs_ / 1000; }

    // Decoder thread: waits for the previous run to end, then plays on the device the frames
    // of this serial and newer ones.
    void Start(const Output& output, int serial, bool video);

protected:
    void run() override;

private:
    // The output's error state when it ends playback (an underrun does not).
    static QAudio::Error Broken(const QAudioOutput& output);
    void Fail(int state);

    Decoder* const decoder_;
    Output output_;                     // written by Start before the thread starts, read by the thread
    std::atomic<qint64> writtenUs_{0};  // written by the player thread
    FrameQueue queue_;
};
