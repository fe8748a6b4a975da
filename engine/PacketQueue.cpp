/*
 * Implements the bounded packet queue with one mutex and two wait conditions: producer_ wakes the
 * demuxer when room may have appeared, and consumer_ wakes the decoder. Begin must come before
 * either side starts. Put and PutEnd first advance the queue to a newer serial, and Take returns
 * entries in order until Halt makes every wait return at once. bytes_ and duration_ are updated as
 * items enter and leave, so the bound checks and getters never walk the deque.
 */
#include "PacketQueue.h"

#include <QDeadlineTimer>

const qint64 PacketQueue::kOverhead =
    qint64(sizeof(AVPacket)) + qint64(sizeof(AVBufferRef)) + qint64(sizeof(Item));

namespace {
QDeadlineTimer Deadline(int ms) {
    // A negative ms waits without limit.
    return ms < 0 ? QDeadlineTimer(QDeadlineTimer::Forever) : QDeadlineTimer(ms);
}
}  // namespace

PacketQueue::PacketQueue(qint64 maxBytes, double maxSeconds) : maxBytes_(maxBytes), maxSeconds_(maxSeconds) {}

void PacketQueue::Begin(int serial, AVRational timeBase) {
    QMutexLocker lock(&mutex_);
    DropAll();
    running_ = true;
    serial_ = serial;
    timeBase_ = timeBase;
    ended_ = false;
}

void PacketQueue::SetStarvedHook(std::function<void()> hook) {
    starved_ = std::move(hook);
}

double PacketQueue::SecondsOf(qint64 duration) const {
    // A duration of 90000 in time base 1/90000 gives 1.0 second.
    return double(duration) * timeBase_.num / timeBase_.den;
}

bool PacketQueue::Fits(qint64 bytes, qint64 duration) const {
    // An empty queue always fits, so a packet larger than both bounds still passes alone.
    return items_.empty() || (bytes_ + bytes <= maxBytes_ && SecondsOf(duration_ + duration) <= maxSeconds_);
}

void PacketQueue::DropAll() {
    items_.clear();
    bytes_ = 0;
    duration_ = 0;
    // Waiting producers wake to re-check room after the drop.
    producer_.wakeAll();
}

void PacketQueue::AdvanceLocked(int serial) {
    if (serial <= serial_)
        return;
    // Everything queued is of an older serial: Put takes only the current one.
    DropAll();
    serial_ = serial;
    ended_ = false;
    consumer_.wakeAll();
}

bool PacketQueue::Put(ff::PacketPtr& packet, int serial, int ms) {
    // The bounds count the payload plus kOverhead; a negative duration counts as 0.
    const qint64 bytes = packet->size + kOverhead;
    const qint64 duration = qMax<qint64>(packet->duration, 0);
    const QDeadlineTimer deadline = Deadline(ms);
    QMutexLocker lock(&mutex_);
    if (running_)
        AdvanceLocked(serial);
    // The loop re-checks after each wake, because a newer serial or a halt may arrive meanwhile;
    // either one ends the loop and fails below.
    while (running_ && serial == serial_ && !Fits(bytes, duration)) {
        ++producersWaiting_;
        const bool woken = producer_.wait(&mutex_, deadline);
        --producersWaiting_;
        // A timed-out wait still succeeds if room appeared just as it expired.
        if (!woken && !Fits(bytes, duration))
            return false;
    }
    if (!running_ || serial != serial_)
        return false;
    items_.push_back({std::move(packet), serial, bytes, duration});
    bytes_ += bytes;
    duration_ += duration;
    consumer_.wakeAll();
    return true;
}

bool PacketQueue::PutEnd(int serial) {
    QMutexLocker lock(&mutex_);
    if (running_)
        AdvanceLocked(serial);
    if (!running_ || serial != serial_)
        return false;
    // The end marker ignores the bounds, so PutEnd never waits.
    items_.push_back({nullptr, serial, 0, 0});
    ended_ = true;
    consumer_.wakeAll();
    return true;
}

PacketQueue::Entry PacketQueue::Take(int ms) {
    const QDeadlineTimer deadline = Deadline(ms);
    QMutexLocker lock(&mutex_);
    bool told = false;
    for (;;) {
        if (!running_)
            return {Status::Halted, nullptr, serial_};
        if (!items_.empty()) {
            Item item = std::move(items_.front());
            items_.pop_front();
            bytes_ -= item.bytes;
            duration_ -= item.duration;
            producer_.wakeAll();
            // A null packet is the end marker.
            const Status status = item.packet ? Status::Packet : Status::End;
            return {status, std::move(item.packet), item.serial};
        }
        ++consumersWaiting_;
        // The hook runs at most once per Take call, before the first wait.
        if (starved_ && !told) {
            // Unlocked: the hook may take the demuxer's lock, which may be held around Full().
            // Starved() stays true meanwhile, so the demuxer sees what the hook tells.
            told = true;
            lock.unlock();
            starved_();
            lock.relock();
            // consumersWaiting_ stayed raised throughout the hook, so Starved() read true; the
            // loop then looks at the queue again before waiting.
            --consumersWaiting_;
            continue;
        }
        const bool woken = consumer_.wait(&mutex_, deadline);
        --consumersWaiting_;
        // If the wait timed out but an entry or a halt arrived meanwhile, the loop runs again to
        // return that entry or the halt.
        if (!woken && items_.empty() && running_)
            return {Status::Timeout, nullptr, serial_};
    }
}

void PacketQueue::Advance(int serial) {
    QMutexLocker lock(&mutex_);
    AdvanceLocked(serial);
}

void PacketQueue::Clear() {
    QMutexLocker lock(&mutex_);
    DropAll();
}

void PacketQueue::Halt() {
    QMutexLocker lock(&mutex_);
    running_ = false;
    DropAll();
    consumer_.wakeAll();
}

qint64 PacketQueue::Bytes() {
    QMutexLocker lock(&mutex_);
    return bytes_;
}

double PacketQueue::Seconds() {
    QMutexLocker lock(&mutex_);
    return SecondsOf(duration_);
}

int PacketQueue::Count() {
    QMutexLocker lock(&mutex_);
    return int(items_.size());
}

bool PacketQueue::Full() {
    QMutexLocker lock(&mutex_);
    // The queue is full when even a packet of no payload and no duration would have to wait.
    return !Fits(kOverhead, 0);
}

bool PacketQueue::Enough() {
    QMutexLocker lock(&mutex_);
    if (!running_ || ended_)
        return true;
    // Thirty packets totalling 1.2 s are Enough. Packets without durations leave duration_ at 0,
    // so the count alone decides.
    return int(items_.size()) > kEnoughPackets && (duration_ == 0 || SecondsOf(duration_) > kEnoughSeconds);
}

bool PacketQueue::Starved() {
    QMutexLocker lock(&mutex_);
    return consumersWaiting_ > 0;
}

bool PacketQueue::ProducerWaiting() {
    QMutexLocker lock(&mutex_);
    return producersWaiting_ > 0;
}

int PacketQueue::Serial() {
    QMutexLocker lock(&mutex_);
    return serial_;
}
