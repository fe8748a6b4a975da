/*
 * Runs one stream's decode thread and keeps the state it shares with the demuxer. Start resets the
 * per-run counters, opens the packet queue at the serial and launches Loop on a new thread. Seek
 * records the newest position under positionMutex_ and advances the queue. Loop adopts that
 * position when the first packet of its serial arrives, flushes the codec and lets the subclass
 * rebuild. An EX thrown anywhere in the loop ends the thread and waits in error_ for TakeError.
 * Finish halts and joins the thread before the subclass's Close and the codec are released.
 */
#include "StreamDecoder.h"

#include "core/Log.h"
#include "engine/Player.h"

StreamDecoder::StreamDecoder(const char* name, Player& player) : player_(player), name_(name) {}

StreamDecoder::~StreamDecoder() {
    if (thread_) {
        packets_.Halt();
        thread_->wait();
    }
}

// Each step that fails throws its own code: base 20 gives 20 for no decoder, 21 for no context, 22
// for bad parameters and 23 for a failed open.
ff::CodecPtr StreamDecoder::OpenCodec(AVStream* stream, int base, bool video) {
    const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
    if (!codec)
        throw EX{base, 0, {}};
    ff::CodecPtr ctx(avcodec_alloc_context3(codec));
    if (!ctx)
        throw EX{base + 1, 0, {}};
    int r = avcodec_parameters_to_context(ctx.get(), stream->codecpar);
    if (r < 0)
        throw EX{base + 2, r, {}};
    ctx->thread_count = 1;
    if (video)
        ctx->thread_type = FF_THREAD_FRAME;
    ctx->pkt_timebase = stream->time_base;
    r = avcodec_open2(ctx.get(), codec, nullptr);
    if (r < 0)
        throw EX{base + 3, r, {}};
    return ctx;
}

void StreamDecoder::Start(int serial) {
    if (!stream_)
        return;
    {
        QMutexLocker lock(&positionMutex_);
        // A NaN target that is not marked as seeked means the run's first packets start at the
        // opening position without dropping anything.
        position_ = {serial, NAN, false};
    }
    serial_ = serial;
    told_ = -1;
    seeked_ = false;
    decoded_ = 0;
    failed_ = false;
    {
        QMutexLocker lock(&errorMutex_);
        error_.reset();
    }
    packets_.Begin(serial, stream_->time_base);
    thread_.reset(QThread::create([this] { Loop(); }));
    thread_->setObjectName(name_);
    thread_->start(QThread::TimeCriticalPriority);
}

void StreamDecoder::Seek(int serial, double target) {
    if (!thread_)
        return;
    {
        QMutexLocker lock(&positionMutex_);
        position_ = {serial, target, true};
    }
    // The queue receives the new serial, so packets of older serials are dropped rather than
    // decoded.
    packets_.Advance(serial);
}

void StreamDecoder::Finish() {
    if (thread_) {
        packets_.Halt();
        thread_->wait();
        thread_.reset();
    }
    Close();
    codec_.reset();
    stream_ = nullptr;
}

// A failed stream counts as idle, so anything waiting for it to drain is not held up by a thread
// that has ended.
bool StreamDecoder::Idle() {
    return !thread_ || failed_ || (packets_.Count() == 0 && packets_.Starved());
}

// The error is copied and cleared under the lock, so a second call returns nothing until the
// thread fails again.
std::optional<EX> StreamDecoder::TakeError() {
    QMutexLocker lock(&errorMutex_);
    std::optional<EX> e = error_;
    error_.reset();
    return e;
}

void StreamDecoder::Loop() {
    try {
        for (;;) {
            PacketQueue::Entry e = packets_.Take();
            if (e.status == PacketQueue::Status::Halted)
                return;
            if (e.status == PacketQueue::Status::Timeout)
                continue;
            // A seek posted and not yet made: the old position's packets are not worth decoding.
            if (e.serial == serial_ && serial_ < player_.Queue().Newest())
                continue;
            if (e.serial != serial_) {
                Position p;
                {
                    QMutexLocker lock(&positionMutex_);
                    p = position_;
                }
                if (p.serial != e.serial)
                    continue;  // a later seek overtook it: its packets are on their way out
                // told_ is reset so the new position's first second is reported even if it equals
                // the old one, and the seeked flag travels with that first report.
                serial_ = p.serial;
                told_ = -1;
                seeked_ = p.seeked;
                avcodec_flush_buffers(codec_.get());
                Begin(p);
            }
            // Controls are applied before every packet and before the drain, so a change takes
            // effect between packets and never in the middle of one.
            Apply();
            if (e.status == PacketQueue::Status::End)
                Drain();
            else
                Packet(e.packet.get());
        }
    } catch (const EX& ex) {
        qCDebug(lcMedia) << name_ << "failed" << ex.code << ex.detail;
        {
            QMutexLocker lock(&errorMutex_);
            error_ = ex;
        }
        // The flag is set only after error_ is stored, so a caller that sees Failed always finds
        // the error in TakeError.
        failed_ = true;
    }
}

void StreamDecoder::Push(ff::FramePtr frame, double time, double span) {
    // The frame is counted even when the player is not running. In that case FramePtr frees it on
    // return; otherwise its ownership passes to the player.
    ++decoded_;
    if (player_.Running())
        player_.Push(frame.release(), serial_, time, span);
}

void StreamDecoder::Tell(double seconds) {
    const int second = int(seconds);
    // The position is truncated to whole seconds: 12.2 and then 12.9 both give 12, so only the
    // first is reported, and 13.0 is the next. Nothing is reported while a newer serial waits in
    // the player's queue.
    if (second == told_ || !report_ || serial_ < player_.Queue().Newest())
        return;
    told_ = second;
    report_(second, seeked_, serial_);
    seeked_ = false;
}
