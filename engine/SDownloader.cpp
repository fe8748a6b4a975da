#include "SDownloader.h"

#include <QDateTime>

#include "core/ErrorCode.h"
#include "core/Log.h"
#include "engine/MediaFile.h"

namespace {
// Step reports are spaced at least this far: the list redraws a few times a second, not once
// per network packet.
constexpr qint64 kReportGap = 100;  // ms
// The row code of a file that holds another format than the four this program knows.
constexpr int kUnknownFormat = ErrorCode::FormatTooNew;
}  // namespace

SDownloader::SDownloader(QObject* owner, std::function<void(const Report&)> report)
    : owner_(owner), report_(std::move(report)) {
    setObjectName("download-worker");
    moveToThread(this);
    start(QThread::InheritPriority);
}

SDownloader::~SDownloader() {
    running_ = false;
    request_.Wake();
    quit();
    wait();
}

void SDownloader::run() {
    exec();
    // A transfer under way at the end was cut off; its file is resumed at the next start.
    file_.close();
}

void SDownloader::Fetch(const QString& address, const QString& path, qint64 size, QObject* row, int job) {
    busy_ = true;
    running_ = true;
    QMetaObject::invokeMethod(
        this, [=] { Job(address, path, size, row, job); }, Qt::QueuedConnection);
}

void SDownloader::Stop() {
    running_ = false;
    request_.Wake();
}

bool SDownloader::Take(const char* data, qint64 n) {
    qint64 done = 0;
    const bool ok = MediaFile::Append(file_, -1, data, n, &done);
    held_ += done;
    if (!ok) {
        qCWarning(lcDownload) << "writing a queued file failed:" << file_.errorString();
        error_ = 3;
        return false;
    }
    redirects_ = 0;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (now - reported_ >= kReportGap) {
        reported_ = now;
        Send(0);
    }
    return true;
}

void SDownloader::Send(int code, int system, int retry) {
    Report r;
    r.bytes = held_;
    r.expected = expected_;
    r.fraction = expected_ > 0 ? double(r.bytes) / double(expected_) : 0;
    r.code = code;
    r.system = system;
    r.row = row_;
    r.job = job_;
    r.retry = retry;
    QMetaObject::invokeMethod(
        owner_, [report = report_, r] { report(r); }, Qt::QueuedConnection);
}

void SDownloader::End(int code) {
    const int system = code > 0 ? int(file_.error()) : 0;
    Report r;
    r.bytes = file_.isOpen() ? held_ : 0;
    r.expected = expected_;
    r.fraction = expected_ > 0 ? double(r.bytes) / double(expected_) : 0;
    if (code == 0 && expected_ > 0 && r.bytes >= expected_)
        r.fraction = 1;
    r.code = code;
    r.system = system;
    r.row = row_;
    r.job = job_;
    if (code == kAside) {
        r.system = 0;
        r.lastError = lastError_;
        r.foreign = lastForeign_;
    }
    file_.close();
    qCDebug(lcDownload) << "job" << job_ << "ended with" << code << "at" << r.bytes << "of" << expected_;
    // Free before the report: the manager's next start, and a player waiting for the file,
    // must find the worker idle.
    busy_ = false;
    QMetaObject::invokeMethod(
        owner_, [report = report_, r] { report(r); }, Qt::QueuedConnection);
}

void SDownloader::Job(const QString& address, const QString& path, qint64 size, QObject* row, int job) {
    error_ = -1;
    address_ = address;
    row_ = row;
    job_ = job;
    size_ = size;
    expected_ = 0;
    redirects_ = 0;
    held_ = 0;
    lastError_ = 0;
    lastForeign_ = false;
    file_.setFileName(path);
    // Unbuffered, so a write that the disk refuses fails at once and is never half-kept.
    if (!file_.open(QIODevice::ReadWrite | QIODevice::Unbuffered)) {
        End(2);
        return;
    }
    const MediaFile::Header header = MediaFile::ReadHeader(file_);
    held_ = header.size;
    if (!header.read) {
        End(2);
        return;
    }
    if (!header.Known()) {
        // Not a file this program can continue: asking for more would only append to it.
        End(kUnknownFormat);
        return;
    }
    const qint64 n = header.size;
    const int format = header.format;
    expected_ = header.Expected(size);
    if (n >= expected_) {
        End(0);
        return;
    }
    if (!file_.seek(n)) {
        End(2);
        return;
    }
    if (MediaFile::Shortfall(path, expected_ - n) > 0) {
        End(1);
        return;
    }
    reported_ = QDateTime::currentMSecsSinceEpoch();
    Send(0);
    End(Attempts(format));
}

int SDownloader::Attempts(int format) {
    int server = 0;
    int retry = 0;
    bool restarted = false;  // a 400 emptied the file in this job
    int fails = 0;           // attempts in a row that brought no byte
    for (;;) {
        const qint64 start = held_;
        // Attempts alternate between plain HTTP and HTTPS, beginning with plain HTTP.
        const QString url = QString(retry % 2 ? "https" : "http") + "://dl" + QString::number(server) +
                            address_ + ContentRequest::QueueQuery(retry, format, start);
        qCDebug(lcDownload) << "request" << url;
        const ContentRequest::Answer answer = request_.Get(
            url, transferTimeout_, expected_ - start,
            [this](const char* data, qint64 n) { return Take(data, n); }, [this] { return !running_; });
        const int status = answer.status;
        qCDebug(lcDownload) << "attempt ended: error" << answer.error << "status" << status << "held" << held_
                            << (answer.foreign ? "(refused for its length)" : "");
        if (!running_ || held_ >= expected_ || error_ == 3)
            break;
        // A 3xx names the server that holds the file.
        if (status >= 300 && status <= 399 && ++redirects_ <= kRedirects) {
            server = status - 300;
            retry = 0;
            continue;
        }
        if (answer.error == 0 && status < 300)
            break;
        if (status < 400) {
            fails = held_ > start ? 0 : fails + 1;
            lastError_ = answer.error;
            lastForeign_ = answer.foreign;
            if (fails >= kAsideAfter) {
                // Kept as it is for the next go; the rows behind it start now.
                error_ = kAside;
                break;
            }
            // The user sees why nothing arrives: an answer that was not the file counts as
            // unknown content.
            Send(0, 0, answer.error);
            for (int i = 0; i < retrySteps_ && running_; ++i) QThread::msleep(kRetryStep);
            if (!running_)
                break;
            ++retry;
        } else if (status == 400 && !restarted && file_.resize(0) && file_.seek(0)) {
            // The server cannot continue this file: it starts again in format 0, once per
            // job, so a server that refuses everything cannot make us empty it in a loop.
            restarted = true;
            held_ = 0;
            expected_ = MediaFile::HeaderLength(0) + size_;
            format = 0;
            server = 0;
            retry = 0;
        } else {
            error_ = status;
            break;
        }
    }
    return held_ >= expected_ && error_ != 3 ? 0 : error_;
}
