/*
 * Implements FFmpeg's custom input over the media data of a course file. Allocate gives FFmpeg a
 * kReadAhead buffer with Read and Seek as callbacks. Seek only moves position_, and each Read
 * seeks the file itself. While a download still fills the file, Read first waits in WaitIfShort,
 * then reads in ReadPresent under the download's lock. Exceptions thrown inside a callback are
 * caught and parked in error_, because they cannot unwind through FFmpeg. Available turns the
 * bytes present into playable seconds through the index given by SetIndex.
 */
#include "ProgressiveInput.h"

#include <algorithm>

#include "core/ErrorCode.h"
#include "core/Log.h"

ProgressiveInput::ProgressiveInput(QFile& file, Download& download, qint64 mediaSize, qint64 cacheBytes,
                                   Hooks hooks)
    : file_(file),
      download_(&download),
      headerLength_(0),
      mediaSize_(mediaSize),
      cacheBytes_(cacheBytes),
      hooks_(std::move(hooks)) {
    // When either allocation fails, io_ stays null and Context() returns null, so the owner must
    // check it.
    Allocate();
}

ProgressiveInput::ProgressiveInput(QFile& file, int headerLength, qint64 mediaSize,
                                   std::function<bool()> stopped)
    : file_(file), download_(nullptr), headerLength_(headerLength), mediaSize_(mediaSize), cacheBytes_(0) {
    hooks_.stopped = std::move(stopped);
    Allocate();
}

void ProgressiveInput::Allocate() {
    // Until the input context exists, the buffer is owned by BufferPtr, so a failed
    // avio_alloc_context frees it on return.
    ff::BufferPtr buffer(static_cast<unsigned char*>(av_malloc(kReadAhead)));
    if (!buffer)
        return;
    io_.reset(avio_alloc_context(buffer.get(), kReadAhead, 0, this, &ProgressiveInput::ReadCallback, nullptr,
                                 &ProgressiveInput::SeekCallback));
    if (io_)
        static_cast<void>(buffer.release());  // the input context owns it now
}

MediaFile::Header ProgressiveInput::AwaitHeader(QFile& file, Download& download, const Hooks& hooks) {
    const auto fileError = [&file, &download] {
        QMutexLocker lock(&download.Lock());
        return int(file.error());
    };
    QElapsedTimer reported;
    QElapsedTimer quiet;
    quiet.start();
    for (;;) {
        if (hooks.stopped && hooks.stopped())
            throw EX{0, 0, {}};
        // A full disk carries the download's own detail and message; other codes carry the file's
        // error, except FormatTooNew, which has none.
        if (const int code = download.ErrorCode()) {
            if (code == ErrorCode::FileSpace)
                throw EX{code, download.ErrorDetail(), download.ErrorMessage()};
            throw EX{code, code == ErrorCode::FormatTooNew ? 0 : fileError(), {}};
        }
        // The error is checked before this, so leaving here means either enough data is there or
        // the download ended without failing.
        if (download.DataReady() || !download.Busy())
            break;
        const qint64 seen = download.Present();
        if (hooks.loading && (!reported.isValid() || reported.hasExpired(kPoll))) {
            hooks.loading(0, download.Status());
            reported.start();
        }
        download.WaitForData(seen, kPoll);
        // quiet restarts only when bytes came, so the quiet hook sees the time since the last byte
        // rather than since the last poll.
        if (download.Present() != seen)
            quiet.start();
        if (hooks.quiet)
            hooks.quiet(quiet);
    }
    MediaFile::Header header;
    {
        QMutexLocker lock(&download.Lock());
        // The file is shared with the download, so the header is read under the same lock as every
        // other access.
        header = MediaFile::ReadHeader(file);
    }
    if (!header.read)
        throw EX{ErrorCode::FileRead, fileError(), {}};
    if (!header.Known())
        throw EX{ErrorCode::FormatTooNew, 0, {}};
    if (!header.Whole())
        throw EX{ErrorCode::FileRead, kShortHeader, {}};
    if (hooks.stopped && hooks.stopped())
        throw EX{0, 0, {}};
    return header;
}

// Swapping leaves error_ empty, so each parked error is taken only once.
std::optional<EX> ProgressiveInput::TakeError() {
    std::optional<EX> e;
    e.swap(error_);
    return e;
}

void ProgressiveInput::ClearFailure() {
    error_.reset();
    if (io_) {
        // A read given up with EAGAIN or EXIT leaves these flags set, and FFmpeg would not read
        // again until they are cleared.
        io_->eof_reached = 0;
        io_->error = 0;
    }
}

int ProgressiveInput::FileError() {
    if (!download_)
        return int(file_.error());
    QMutexLocker lock(&download_->Lock());
    return int(file_.error());
}

int ProgressiveInput::ReadCallback(void* opaque, uint8_t* buf, int size) {
    return static_cast<ProgressiveInput*>(opaque)->Read(buf, size);
}

int64_t ProgressiveInput::SeekCallback(void* opaque, int64_t offset, int whence) {
    return static_cast<ProgressiveInput*>(opaque)->Seek(offset, whence);
}

int ProgressiveInput::Read(uint8_t* buf, int size) {
    try {
        // The media data ends at its size, whatever else the file may hold.
        const qint64 want = std::min<qint64>(size, std::max<qint64>(0, mediaSize_ - position_));
        qint64 n = 0;
        for (;;) {
            // A stop is checked before the end test, so it wins even at the end of the media data.
            if (Stopped())
                throw EX{0, 0, {}};
            // Example: mediaSize_ 1000, position_ 900, size 32768 gives want 100. At position 1000
            // or beyond, want is 0, n stays 0 and the read returns AVERROR_EOF.
            if (want == 0)
                break;
            if (download_ && !WaitIfShort())
                return AVERROR(EAGAIN);
            n = ReadPresent(buf, want);
            if (n >= 0)
                break;
            // The file restarted between the wait and the read: its bytes are to come again.
        }
        // n may be smaller than want when fewer bytes are present.
        position_ += n;
        return n > 0 ? int(n) : AVERROR_EOF;
    } catch (const EX& e) {
        error_ = e;
        return AVERROR_EXIT;
    }
}

qint64 ProgressiveInput::ReadPresent(uint8_t* buf, qint64 want) {
    std::optional<QMutexLocker> lock;
    qint64 header = headerLength_;
    if (download_) {
        lock.emplace(&download_->Lock());
        // Taken with the lock held: a download that restarts the file (maybe in another format)
        // does so under it too.
        header = download_->HeaderLength();
        // Example: Present 5000, header 200, position_ 4000 gives there 800, so at most 800 bytes
        // are read.
        const qint64 there = download_->Present() - header - position_;
        const bool arriving = download_->Busy() || download_->ErrorCode() != 0;
        // When the download is over without error and nothing lies ahead, the read goes on, gets 0
        // bytes and ends as EOF.
        if (there <= 0 && arriving)
            return -1;
        if (there > 0)
            want = std::min(want, there);
    }
    // position_ counts from the start of the media data, so the header length is added.
    if (!file_.seek(header + position_))
        throw EX{ErrorCode::FileRead, int(file_.error()), {}};
    const qint64 n = file_.read(reinterpret_cast<char*>(buf), want);
    if (n < 0)
        throw EX{ErrorCode::FileRead, int(file_.error()), {}};
    return n;
}

bool ProgressiveInput::WaitIfShort() {
    qint64 have;  // media bytes present
    qint64 expected;
    qint64 present;
    {
        QMutexLocker lock(&download_->Lock());
        present = download_->Present();
        have = present - download_->HeaderLength();
        expected = download_->Expected();
    }
    // No wait is needed when a whole read-ahead lies ahead, the file is complete, or the download
    // is neither busy nor failed. A failed download waits once and is thrown at the error check
    // below.
    if (have - position_ >= kReadAhead || present >= expected ||
        !(download_->Busy() || download_->ErrorCode() != 0))
        return true;
    // Let everything decoded so far be heard before the wait.
    if (hooks_.drain)
        hooks_.drain();
    // Waits for cacheBytes_ plus any shortfall behind the reader, capped at what is still to come.
    // Example: expected 10,000,000, present 2,000,000, have 1,999,800, position_ 2,100,000,
    // cacheBytes_ 1,000,000: f is 1,100,200.
    const qint64 f = std::min(expected - present, cacheBytes_ + std::max<qint64>(0, position_ - have));
    qCDebug(lcMedia) << "waiting for" << f << "bytes at" << position_;
    QElapsedTimer reported;
    QElapsedTimer quiet;
    quiet.start();
    qint64 last = present;
    for (;;) {
        if (Stopped())
            throw EX{0, 0, {}};
        if (SeekPosted())
            break;
        const qint64 now = download_->Present();
        if (now != last) {
            last = now;
            quiet.start();
        }
        const qint64 g = now - present;
        // Enough bytes end the wait before the error check, so bytes already brought are still
        // read.
        if (g >= f)
            break;
        if (const int code = download_->ErrorCode())
            throw EX{code, FileError(), {}};
        if (!download_->Busy())
            break;  // the download is over: read what there is
        // Woken by every append, but reported no more often than before.
        if (hooks_.loading && (!reported.isValid() || reported.hasExpired(kPoll))) {
            // f is 0 only when cacheBytes_ is 0 and nothing is missing behind the reader; then 0
            // is reported instead of dividing by zero.
            hooks_.loading(f > 0 ? double(std::max<qint64>(0, g)) / double(f) : 0.0, download_->Status());
            reported.start();
        }
        download_->WaitForData(now, kPoll);
        if (hooks_.quiet)
            hooks_.quiet(quiet);
    }
    if (hooks_.loading)
        hooks_.loading(1.0, QString());
    qCDebug(lcMedia) << "wait over";
    // SeekPosted is asked again, so a seek posted after the bytes came still gives the read up.
    return !SeekPosted();
}

int64_t ProgressiveInput::Seek(int64_t offset, int whence) {
    if (Stopped()) {
        error_ = EX{0, 0, {}};
        return AVERROR_EXIT;
    }
    whence &= ~AVSEEK_FORCE;
    // FFmpeg is told the media size, not the file size.
    if (whence == AVSEEK_SIZE)
        return mediaSize_;
    int64_t position;
    switch (whence) {
        case SEEK_SET:
            position = offset;
            break;
        case SEEK_CUR:
            position = position_ + offset;
            break;
        case SEEK_END:
            position = mediaSize_ + offset;
            break;
        default:
            return AVERROR(EINVAL);
    }
    if (position < 0)
        return AVERROR(EINVAL);
    // A position past mediaSize_ is accepted; reads there return EOF because want is 0.
    position_ = position;
    return 0;
}

void ProgressiveInput::SetIndex(std::vector<std::pair<int64_t, int64_t>> index, AVRational base,
                                int duration) {
    QMutexLocker lock(&indexMutex_);
    index_ = std::move(index);
    base_ = base;
    duration_ = duration;
    // The walk position belonged to the old index, so it starts again from the front.
    cursor_ = 0;
}

ProgressiveInput::Seconds ProgressiveInput::Available() {
    // A complete file counts as wholly present, so it always returns duration_.
    qint64 present = mediaSize_;
    qint64 expected = mediaSize_;
    if (download_) {
        QMutexLocker lock(&download_->Lock());
        const int header = download_->HeaderLength();
        present = download_->Present() - header;
        expected = download_->Expected() - header;
    }
    QMutexLocker lock(&indexMutex_);
    Seconds s;
    if (present < lastPresent_) {
        // The walk below goes on from where the last one stopped, which lies beyond now.
        s.fell = true;
        cursor_ = 0;
    }
    lastPresent_ = present;
    s.seconds = duration_;
    // When the whole file is present, the full duration is playable.
    if (present >= expected)
        return s;
    // Example: base 1/1000, index (0,0),(4000,1000),(9000,2000), present 5000: i=2 is the first
    // entry at or beyond 5000, so the result is 1 s and cursor_ becomes 1. When no entry reaches
    // present, duration_ stays.
    for (int i = cursor_; i < int(index_.size()); ++i) {
        if (index_[i].first >= present) {
            if (i == 0) {
                s.seconds = -1;
            } else {
                cursor_ = i - 1;
                s.seconds = int(index_[i - 1].second * base_.num / base_.den);
            }
            break;
        }
    }
    return s;
}
