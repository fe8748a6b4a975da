#pragma once

#include <QElapsedTimer>
#include <QFile>
#include <QMutex>
#include <QString>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "engine/EX.h"
#include "engine/FFmpeg.h"
#include "engine/MediaFile.h"

// The media data of a course file for FFmpeg's custom input: reads skip the header and end at
// the media size, whatever else the file holds. A file still being downloaded is read as it
// arrives: a read beyond the bytes present waits for the download (Loading reports, a quiet
// check of the servers), and gives the wait up for a posted seek or a stop.
//
// Threads: the callbacks run on the thread that reads the format context. Seconds() may be
// called from any thread. An error met in a callback cannot unwind through FFmpeg: it is parked
// and taken by TakeError() once FFmpeg has returned.
class ProgressiveInput {
public:
    // The input buffer, and the distance ahead of the reader below which it waits for the
    // download: one buffer, so waits are rare and long enough to be worth it.
    static constexpr int kReadAhead = 131072;
    // Longest sleep of a wait for bytes (each is also woken by an append), and the period of
    // its Loading reports.
    static constexpr int kPoll = 50;

    // The download filling the file. Present, Expected and HeaderLength are read with Lock()
    // held, the same lock as every access to the file, so that a read never pairs a header
    // length or a length with another state of the file.
    class Download {
    public:
        virtual ~Download() = default;
        virtual QMutex& Lock() = 0;
        virtual qint64 Present() const = 0;   // bytes of the file, header included
        virtual qint64 Expected() const = 0;  // bytes of the whole file
        virtual int HeaderLength() const = 0;
        virtual bool Busy() const = 0;      // still fetching
        virtual int ErrorCode() const = 0;  // the download failed with it; 0: not
        // With ErrorCode, where the download has them (a full disk): the detail and message.
        virtual int ErrorDetail() const { return 0; }
        virtual QString ErrorMessage() const { return {}; }
        // Enough of the file is there to open it.
        virtual bool DataReady() const = 0;
        virtual QString Status() = 0;  // what the loading line shows
        // Waits at most ms until Present() moves on from seen, or the download ends or fails.
        virtual void WaitForData(qint64 seen, int ms) = 0;
    };

    // What the reader's owner tells it. Every one may be empty.
    struct Hooks {
        std::function<bool()> stopped;     // the read is given up with EX code 0
        std::function<bool()> seekPosted;  // a wait is given up with EAGAIN
        std::function<void(double progress, const QString& status)> loading;
        // Before a wait: what has been read so far is played out first.
        std::function<void()> drain;
        // During a wait, with the time since the last byte came: may throw an EX.
        std::function<void(QElapsedTimer& quiet)> quiet;
    };

    // Before a run opens the file: waits until the download has brought enough of it or ended
    // (Loading reports, the quiet check), then reads and checks the header. Throws the
    // download's error, the header's (FileRead, FormatTooNew), or EX 0 on a stop.
    static MediaFile::Header AwaitHeader(QFile& file, Download& download, const Hooks& hooks);
    // The detail of a short header's FileRead.
    static constexpr int kShortHeader = 99;

    // A file still arriving: a wait lasts until cacheBytes more are present (or the download
    // ends). file is shared with the download, every access under download.Lock().
    ProgressiveInput(QFile& file, Download& download, qint64 mediaSize, qint64 cacheBytes, Hooks hooks);
    // A complete file whose header is headerLength bytes: nothing to wait for.
    ProgressiveInput(QFile& file, int headerLength, qint64 mediaSize, std::function<bool()> stopped);

    // Null when it could not be allocated.
    AVIOContext* Context() const { return io_.get(); }
    std::optional<EX> TakeError();
    bool HasError() const { return error_.has_value(); }
    // Of the parked error: -1 when there is none.
    int ErrorCode() const { return error_ ? error_->code : -1; }
    // After a seek: a read the seek gave up left the input context marked as failed.
    void ClearFailure();
    qint64 Position() const { return position_; }
    qint64 MediaSize() const { return mediaSize_; }

    // Seconds available: the audio stream's index (byte position of the media data, timestamp)
    // and the whole duration (-1: unknown). Any thread.
    void SetIndex(std::vector<std::pair<int64_t, int64_t>> index, AVRational base, int duration);
    struct Seconds {
        int seconds = -1;   // playable from the start; -1 when none
        bool fell = false;  // fewer bytes are present than at the last call: the file restarted
    };
    Seconds Available();

private:
    static int ReadCallback(void* opaque, uint8_t* buf, int size);
    static int64_t SeekCallback(void* opaque, int64_t offset, int whence);
    int Read(uint8_t* buf, int size);
    int64_t Seek(int64_t offset, int whence);
    // Waits while the bytes ahead of the reader run short; false when a seek gave the wait up.
    bool WaitIfShort();
    // Reads at the position under the file's lock; -1 when the download has not brought the
    // bytes yet (it restarted since the wait).
    qint64 ReadPresent(uint8_t* buf, qint64 want);
    bool Stopped() const { return hooks_.stopped && hooks_.stopped(); }
    bool SeekPosted() const { return hooks_.seekPosted && hooks_.seekPosted(); }
    int FileError();
    void Allocate();

    QFile& file_;
    Download* const download_;  // null for a complete file
    const int headerLength_;    // of a complete file
    const qint64 mediaSize_;
    const qint64 cacheBytes_;
    Hooks hooks_;
    // The reading thread's.
    qint64 position_ = 0;  // from the start of the media data
    std::optional<EX> error_;
    ff::IoPtr io_;

    // Guarded by indexMutex_.
    QMutex indexMutex_;
    std::vector<std::pair<int64_t, int64_t>> index_;
    AVRational base_{0, 1};
    int duration_ = -1;
    int cursor_ = 0;
    qint64 lastPresent_ = 0;
};
