#pragma once

#include <QFile>
#include <QMutex>
#include <QString>
#include <QThread>
#include <QUrl>
#include <QWaitCondition>
#include <atomic>

#include "engine/ContentRequest.h"
#include "engine/MediaFile.h"
#include "engine/ProgressiveInput.h"

class Decoder;

// Fetches the missing end of the media file being played from the content servers and
// appends it to the very file object the decoder reads. Runs on the "downloader" thread, whose
// event loop takes each Start's request and then runs the transfers blocking until the download
// ends.
class Downloader : public QThread, public ProgressiveInput::Download {
    Q_OBJECT
public:
    static constexpr int kFormat = MediaFile::kCurrentFormat;

    // The server list for a mask, shuffled; and the host number of the count-th request.
    static QList<int> Servers(int mask);
    // Tests: the servers of a mask come in this order instead (empty: shuffled again).
    static void FixOrder(const QList<int>& servers);
    static int Host(const QList<int>& servers, int count);
    // Transfer time-out of the count-th request over a list of a servers, in ms.
    static int Timeout(int count, int a);
    // The loading overlay's line while a content server fails: the address and the number keep
    // their left-to-right order inside a right-to-left sentence.
    static QString ErrorText(int error, const QString& url);

    Downloader(Decoder* decoder, QFile* file);
    ~Downloader() override;

    // Any thread: the content address prefix of the open course.
    void SetPrefix(const QString& prefix);

    // Decoder thread, with the file open: begins fetching what is missing. True when the
    // decoder may read at once; false when it must wait for DataReady().
    bool Start(const QString& name, qint64 size, int mask);
    // Decoder thread: ends the download and waits (checking every 100 ms) until it is over.
    void Stop();
    // Any thread: waits at most ms until the bytes present move on from seen, or the download
    // ends or fails. Woken by every append, so a reader waiting for bytes goes on at once.
    void WaitForData(qint64 seen, int ms) override;
    // Any thread: wakes every WaitForData at once (a stop or a seek of the reader).
    void Wake();

    // Read by the decoder thread without the lock.
    qint64 Present() const override { return present_; }
    qint64 Expected() const override { return expected_; }
    int HeaderLength() const override { return MediaFile::HeaderLength(format_); }
    int ErrorCode() const override { return error_; }
    bool DataReady() const override { return dataReady_; }
    bool Busy() const override { return busy_; }
    bool Stopping() const { return stop_; }
    int Format() const { return format_; }
    // Start's refusals: the detail and message of code 14 (missing MiB, volume name).
    int ErrorDetail() const override { return errorDetail_; }
    QString ErrorMessage() const override { return errorMessage_; }
    QString Status() override;

    // Guards every position-and-access pair on the shared file.
    QMutex& Lock() override { return mutex_; }

protected:
    void run() override;

private:
    // Runs requests until the file is complete, stopped or failed.
    void Request();
    // Appends a slice of the answer at present_; false when the file refused it.
    bool Take(const char* data, qint64 n);
    // What follows an answer: true to send the next request.
    bool Finished(const ContentRequest::Answer& answer, const QString& url, int position, int a);
    void SetStatus(const QString& status);
    void Idle();

    Decoder* const decoder_;
    QFile* const file_;  // the decoder's, shared; every access holds mutex_

    // Written by the downloader thread (and Start/Stop), polled by the decoder thread.
    std::atomic<bool> busy_{false};
    std::atomic<bool> stop_{false};
    std::atomic<bool> dataReady_{false};
    std::atomic<int> error_{0};
    std::atomic<qint64> present_{0};
    std::atomic<qint64> expected_{0};
    std::atomic<int> format_{kFormat};

    // Decoder thread, in Start only.
    int errorDetail_ = 0;
    QString errorMessage_;

    // Downloader thread only, once Start has posted the first request.
    int count_ = 0;
    QList<int> servers_;
    QString path_;
    // Used by the downloader thread; Stop wakes it from the decoder thread.
    ContentRequest request_;

    // Wakes the waits for data; guards nothing else.
    QMutex waitMutex_;
    QWaitCondition changed_;

    // Guarded by mutex_.
    QMutex mutex_;
    QString prefix_;
    QString status_;
};
