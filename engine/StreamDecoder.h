#pragma once

#include <QMutex>
#include <QThread>
#include <atomic>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>

#include "engine/EX.h"
#include "engine/FFmpeg.h"
#include "engine/PacketQueue.h"

class Player;

// One played stream of a run: its packet queue, its codec and, on a thread of its own, the
// loop that takes the queue's packets, decodes and filters them and pushes the frames to the
// player's lane. The demuxer only reads and queues; a seek reaches the stream as packets of a
// newer serial, and the stream starts the position over when the first of them arrives (its
// codec flushed, its graph rebuilt, what comes before the target decoded and dropped).
//
// Threads: Open, Start, Seek and Finish on the demuxer's thread, which owns the object; the
// controls (SetRate and the like in the subclasses) from any thread, applied between packets.
// The thread's own state is the subclass's: nothing else touches it while the thread runs.
// An error ends the thread; the demuxer takes it with TakeError and ends the run with it.
class StreamDecoder {
public:
    // Reports the position (in whole seconds, once it changes) of the stream that tells it.
    using Report = std::function<void(int second, bool seeked, int serial)>;

    StreamDecoder(const char* name, Player& player);
    virtual ~StreamDecoder();
    StreamDecoder(const StreamDecoder&) = delete;
    StreamDecoder& operator=(const StreamDecoder&) = delete;

    // Demuxer thread, before Start.
    bool Opened() const { return stream_ != nullptr; }
    AVStream* Stream() const { return stream_; }
    void SetReport(Report report) { report_ = std::move(report); }

    PacketQueue& Packets() { return packets_; }
    // Demuxer thread: the thread runs for a run at this serial, from the opening position.
    void Start(int serial);
    // Demuxer thread: a new position from here on; the packets queued for the old one go.
    void Seek(int serial, double target);
    // Demuxer thread: stops and joins the thread, then lets the codec and graph go.
    void Finish();

    // Any thread: everything queued has been decoded and passed on (the thread waits for
    // packets), or the stream is not played.
    bool Idle();
    // Any thread: frames passed on in this run.
    qint64 Decoded() const { return decoded_; }
    // Any thread: the error that ended the thread, once.
    std::optional<EX> TakeError();
    bool Failed() const { return failed_; }

protected:
    // Where a position starts: its serial and the media second its seek aimed at (NaN: none).
    struct Position {
        int serial = 0;
        double target = NAN;
        bool seeked = false;
    };

    // The stream's thread. A new position, the codec already flushed: rebuild, aim at the target.
    virtual void Begin(const Position& position) = 0;
    // Apply the controls changed since the last packet.
    virtual void Apply() {}
    virtual void Packet(const AVPacket* packet) = 0;
    // The stream's end: what the codec and graph hold comes out.
    virtual void Drain() = 0;
    // Demuxer thread, once the thread is gone.
    virtual void Close() = 0;

    // Opens the stream's decoder; the codes are base to base + 3.
    static ff::CodecPtr OpenCodec(AVStream* stream, int base, bool video);
    // The stream's thread: passes a frame on to the player under the current position.
    void Push(ff::FramePtr frame, double time, double span = NAN);
    // The stream's thread: the position, told when its second changes.
    void Tell(double seconds);
    int Serial() const { return serial_; }

    Player& player_;
    AVStream* stream_ = nullptr;  // set by the subclass's Open, demuxer thread
    ff::CodecPtr codec_;

private:
    void Loop();

    const QString name_;
    Report report_;
    PacketQueue packets_;
    std::unique_ptr<QThread> thread_;

    QMutex positionMutex_;
    Position position_;  // the newest, guarded by positionMutex_

    // The stream's thread.
    int serial_ = 0;
    int told_ = -1;  // the second last reported
    bool seeked_ = false;

    std::atomic<qint64> decoded_{0};
    std::atomic<bool> failed_{false};
    QMutex errorMutex_;
    std::optional<EX> error_;  // guarded by errorMutex_
};
