#pragma once

#include <QMutex>
#include <QWaitCondition>
#include <QtGlobal>
#include <atomic>
#include <deque>
#include <functional>

#include "engine/FFmpeg.h"

// The bounded queue of one stream's packets between the demuxer (producer) and that stream's
// decoder (consumer). Pictures wait here compressed, not decoded, so what a queue holds costs
// the same at any resolution. Every entry carries the serial of the position it was read for
// (a run or a seek); a newer serial drops every older entry at once, so a seek takes effect
// without the decoder draining the old position. The stream's end is an entry of its own that
// the decoder takes after everything queued before it.
//
// Bounds: the queued packets' bytes (with kOverhead per entry) and their durations in
// seconds. A packet waits while it would take the queue over either bound, unless the queue
// is empty: one packet larger than the bounds still passes, alone, so nothing deadlocks.
//
// The demuxer reads while some queue lacks packets and stops when every queue is full or has
// Enough() (a second's worth); a decoder that found its queue empty is Starved(), and the
// starved hook tells the demuxer at once rather than at its next look.
//
// Threads: Put and PutEnd on the demuxer thread, Take on the decoder thread; the rest from
// any thread. The hook runs on the decoder thread, without the queue's lock.
class PacketQueue {
public:
    // Per entry on top of the packet's bytes: the packet, its buffer reference, the entry.
    static const qint64 kOverhead;
    // The demuxer's rule for a queue that needs no more for now: more than kEnoughPackets
    // packets and more than kEnoughSeconds of them (when the packets tell their durations).
    static constexpr int kEnoughPackets = 25;
    static constexpr double kEnoughSeconds = 1.0;
    // Default bounds: some 13 s of a 5 Mbit/s 1080p stream, far more of its sound; a stream
    // interleaved in long blocks still finds room for the other stream's packets between them.
    static constexpr qint64 kBytes = 8 * 1024 * 1024;
    static constexpr double kSeconds = 30.0;

    enum class Status {
        Packet,   // a packet of the current serial
        End,      // the stream's end at the current serial: nothing follows until a newer one
        Timeout,  // nothing came within the time
        Halted,   // the queue stopped: take nothing more
    };
    struct Entry {
        Status status = Status::Halted;
        ff::PacketPtr packet;  // with Packet only
        int serial = 0;
    };

    explicit PacketQueue(qint64 maxBytes = kBytes, double maxSeconds = kSeconds);
    PacketQueue(const PacketQueue&) = delete;
    PacketQueue& operator=(const PacketQueue&) = delete;

    // Before either side starts: empty, running at this serial, durations in this time base.
    void Begin(int serial, AVRational timeBase);
    // Before either side starts: called each time Take finds the queue empty.
    void SetStarvedHook(std::function<void()> hook);

    // Demuxer. Waits at most ms (-1: without limit) for room; true when the queue took the
    // packet (packet is then null). False when the time ran out, the queue halted, or the
    // serial is older than the queue's (a seek overtook it): the packet stays with the caller.
    // A newer serial than the queue's advances the queue to it first.
    bool Put(ff::PacketPtr& packet, int serial, int ms = -1);
    // Demuxer: the stream's end at this serial, queued without waiting for room. False when
    // halted or the serial is older than the queue's.
    bool PutEnd(int serial);
    // Decoder. Waits at most ms (-1: without limit) for an entry of the current serial.
    Entry Take(int ms = -1);

    // A newer position: drops every older entry at once and wakes both sides. An older or
    // equal serial changes nothing.
    void Advance(int serial);
    // Drops every entry and wakes the demuxer; the serial stays.
    void Clear();
    // Stops: drops every entry and makes every wait, current and later, fail at once.
    void Halt();

    qint64 Bytes();
    double Seconds();
    int Count();
    // The demuxer would wait in Put for even the smallest packet.
    bool Full();
    // The demuxer's rule above, or the stream's end queued, or halted: nothing more wanted now.
    bool Enough();
    // A decoder waits in Take on the empty queue.
    bool Starved();
    // A demuxer waits in Put for room.
    bool ProducerWaiting();
    int Serial();

private:
    struct Item {
        ff::PacketPtr packet;  // null: the stream's end
        int serial;
        qint64 bytes;     // the packet's size with kOverhead
        qint64 duration;  // in the time base; 0 when unknown
    };
    // With mutex_ held.
    bool Fits(qint64 bytes, qint64 duration) const;
    double SecondsOf(qint64 duration) const;
    void DropAll();
    void AdvanceLocked(int serial);

    // Fixed before the threads start.
    const qint64 maxBytes_;
    const double maxSeconds_;
    std::function<void()> starved_;

    QMutex mutex_;
    QWaitCondition consumer_;  // an entry, a newer serial, halt
    QWaitCondition producer_;  // every take, clear, newer serial, halt
    // Guarded by mutex_.
    bool running_ = false;
    int serial_ = 0;
    AVRational timeBase_{1, 1};
    std::deque<Item> items_;
    qint64 bytes_ = 0;
    qint64 duration_ = 0;  // sum of the known durations, in the time base
    bool ended_ = false;   // the end of the current serial is queued
    int producersWaiting_ = 0;
    int consumersWaiting_ = 0;
};
