#pragma once

#include <QFile>
#include <QString>
#include <QThread>
#include <atomic>
#include <functional>

#include "engine/ContentRequest.h"

// The download manager's worker: fetches one queued file at a time from the content servers
// on the "download-worker" thread, where its transfers run blocking and its file lives. Jobs come
// as functions queued to its event loop; reports go back to the manager as queued calls.
class SDownloader : public QThread {
    Q_OBJECT
public:
    static constexpr int kTransferTimeout = 30000;  // ms without a byte before a transfer ends
    static constexpr int kRetryStep = 100;          // ms; a stop is seen this soon in a retry pause
    static constexpr int kRetrySteps = 150;         // 15 s between retries after a network error
    // Redirects in a row that are followed at once; more are paced like network errors, so two
    // servers pointing at each other cannot make us hammer them.
    static constexpr int kRedirects = 20;
    // Failed attempts in a row (no byte between them) after which a job gives way: its row is set
    // aside behind the others, so one file the servers cannot deliver never holds up the queue.
    static constexpr int kAsideAfter = 4;
    // The row code of a job that gave way; far from the HTTP statuses and the file codes.
    static constexpr int kAside = 1000;

    // One report of a job, for the manager: what the file holds of what it must hold.
    struct Report {
        double fraction = 0;  // bytes in the file / expected length
        int code = 0;         // 0 a step, -1 interrupted, above 0 failed (the row's codes)
        int system = 0;       // the file's error code when the file failed
        qint64 bytes = 0;
        qint64 expected = 0;
        QObject* row = nullptr;  // the manager's row, never touched here
        int job = 0;             // the job the report belongs to
        // The network error of an attempt that is retried after the pause; 0 otherwise.
        int retry = 0;
        // With code kAside: the last attempt's network error, and whether its answer was a file
        // of another length than the course gives.
        int lastError = 0;
        bool foreign = false;
    };

    // Reports reach `report` on the owner's thread, as queued calls.
    SDownloader(QObject* owner, std::function<void(const Report&)> report);
    ~SDownloader() override;

    // User-interface thread: marks the worker busy and running, then posts one file job.
    // address: the content address from the host name's first dot on, without query.
    void Fetch(const QString& address, const QString& path, qint64 size, QObject* row, int job);
    // User-interface thread: ends the job under way; its partial file stays for the next.
    void Stop();
    bool Busy() const { return busy_; }
    // Tests: the number of kRetryStep pauses after a network error.
    void SetRetrySteps(int steps) { retrySteps_ = steps; }
    // Tests make it longer than any test runs, so only a stop can end a silent transfer.
    void SetTransferTimeout(int ms) { transferTimeout_ = ms; }

protected:
    void run() override;

private:
    void Job(const QString& address, const QString& path, qint64 size, QObject* row, int job);
    // Requests until the file is complete, the job is stopped or it fails; the row's code.
    int Attempts(int format);
    // Appends a slice of the answer; false (and error 3) when the file refused some.
    bool Take(const char* data, qint64 n);
    // Ends the job: closes the file, frees the worker, then tells the manager.
    void End(int code);
    void Send(int code, int system = 0, int retry = 0);

    QObject* const owner_;
    const std::function<void(const Report&)> report_;

    // Set by the user-interface thread before a job is posted; busy is cleared by the worker
    // at the end of a job, running by the user-interface thread to stop it.
    std::atomic<bool> busy_{false};
    std::atomic<bool> running_{false};
    std::atomic<int> retrySteps_{kRetrySteps};
    std::atomic<int> transferTimeout_{kTransferTimeout};

    // Used by the worker thread; Stop wakes it from the user-interface thread.
    ContentRequest request_;

    // Worker thread only.
    QFile file_;
    QString address_;
    QObject* row_ = nullptr;
    int job_ = 0;
    qint64 size_ = 0;
    qint64 expected_ = 0;
    qint64 held_ = 0;  // bytes in the file
    int error_ = -1;
    int redirects_ = 0;  // redirects followed since the last byte arrived
    int lastError_ = 0;  // the network error of the last failed attempt
    bool lastForeign_ = false;
    qint64 reported_ = 0;  // ms of the last step report
};
