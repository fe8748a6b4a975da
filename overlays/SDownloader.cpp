#include "SDownloader.h"

#include <QDateTime>
#include <QNetworkAccessManager>
#include <QNetworkReply>

#include "app/core/ErrorCode.h"
#include "app/core/Log.h"
#include "media/ContentRequest.h"
#include "media/MediaFile.h"
#include "overlays/SDownloads.h"
#include "platform/Platform.h"

namespace {
constexpr int kFormat = 3;  // a new file is asked for in the current format
// Received bytes are gathered and written in slices of this size: a TLS reply arrives in
// 16 KiB records, whose one write each cost more than the copy; a full disk is still found
// within one slice.
constexpr qint64 kSlice = 256 * 1024;
// Step reports are spaced at least this far: the list redraws a few times a second, not once
// per network packet.
constexpr qint64 kReportGap = 100;  // ms
// The row code of a file that holds another format than the four this program knows.
constexpr int kUnknownFormat = ErrorCode::FormatTooNew;
}  // namespace

SDownloader::SDownloader(SDownloads* owner) : owner_(owner) {
    setObjectName("download-worker");
    moveToThread(this);
    start(QThread::InheritPriority);
}

SDownloader::~SDownloader() {
    running_ = false;
    quit();
    wait();
}

void SDownloader::run() {
    QNetworkAccessManager manager;
    manager.setAutoDeleteReplies(true);
    manager_ = &manager;
    exec();
    // A transfer under way at the end is cut off; its file is resumed at the next start.
    if (pending_ > 0)
        Flush();
    if (reply_) {
        reply_->disconnect(this);
        reply_->abort();
        reply_ = nullptr;
    }
    file_.close();
    manager_ = nullptr;
}

void SDownloader::Fetch(const QString& address, const QString& path, qint64 size, WDownload* row, int job) {
    busy_ = true;
    running_ = true;
    QMetaObject::invokeMethod(
        this, [=] { Job(address, path, size, row, job); }, Qt::QueuedConnection);
}

void SDownloader::Stop() {
    running_ = false;
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (reply_)
                reply_->abort();
        },
        Qt::QueuedConnection);
}

qint64 SDownloader::Held() const {
    return file_.size() + pending_;
}

bool SDownloader::Flush() {
    // A short write is tried on once: a disk that is really full then says why.
    qint64 done = 0;
    for (qint64 w = 0; done < pending_; done += w)
        if ((w = file_.write(slice_.constData() + done, pending_ - done)) <= 0)
            break;
    const bool ok = done == pending_;
    pending_ = 0;
    if (!ok) {
        qCWarning(lcDownload) << "writing a queued file failed:" << file_.errorString();
        error_ = 3;
    }
    return ok;
}

void SDownloader::Send(int code, int system, int retry) {
    Report r;
    r.bytes = Held();
    r.expected = expected_;
    r.fraction = expected_ > 0 ? double(r.bytes) / double(expected_) : 0;
    r.code = code;
    r.system = system;
    r.row = row_;
    r.job = job_;
    r.retry = retry;
    SDownloads* owner = owner_;
    QMetaObject::invokeMethod(
        owner, [owner, r] { owner->Progress(r); }, Qt::QueuedConnection);
}

void SDownloader::End(int code) {
    const int system = code > 0 ? int(file_.error()) : 0;
    Report r;
    r.bytes = file_.isOpen() ? Held() : 0;
    r.expected = expected_;
    r.fraction = expected_ > 0 ? double(r.bytes) / double(expected_) : 0;
    if (code == 0 && expected_ > 0 && r.bytes >= expected_)
        r.fraction = 1;
    r.code = code;
    r.system = system;
    r.row = row_;
    r.job = job_;
    file_.close();
    qCDebug(lcDownload) << "job" << job_ << "ended with" << code << "at" << r.bytes << "of" << expected_;
    // Free before the report: the manager's next start, and a player waiting for the file,
    // must find the worker idle.
    busy_ = false;
    SDownloads* owner = owner_;
    QMetaObject::invokeMethod(
        owner, [owner, r] { owner->Progress(r); }, Qt::QueuedConnection);
}

void SDownloader::Job(const QString& address, const QString& path, qint64 size, WDownload* row, int job) {
    error_ = -1;
    address_ = address;
    row_ = row;
    job_ = job;
    size_ = size;
    expected_ = 0;
    restarted_ = false;
    redirects_ = 0;
    pending_ = 0;
    file_.setFileName(path);
    // Unbuffered, so a write that the disk refuses fails at once and is never half-kept.
    if (!file_.open(QIODevice::ReadWrite | QIODevice::Unbuffered)) {
        End(2);
        return;
    }
    const qint64 n = file_.size();
    int format = kFormat;
    char first = 0;
    if (n > 0) {
        if (!file_.seek(0) || !file_.getChar(&first)) {
            End(2);
            return;
        }
        format = static_cast<unsigned char>(first);
    }
    if (!MediaFile::Known(format)) {
        // Not a file this program can continue: asking for more would only append to it.
        End(kUnknownFormat);
        return;
    }
    expected_ = MediaFile::HeaderLength(format) + size;
    if (n >= expected_) {
        End(0);
        return;
    }
    if (!file_.seek(n)) {
        End(2);
        return;
    }
    const qint64 free = Platform::Get().FreeSpace(path);
    if (free >= 0 && free < expected_ - n) {
        End(1);
        return;
    }
    reported_ = QDateTime::currentMSecsSinceEpoch();
    Send(0);
    Request(format, 0, 0);
}

void SDownloader::Request(int format, int server, int retry) {
    format_ = format;
    server_ = server;
    retry_ = retry;
    start_ = Held();
    checked_ = false;
    foreign_ = false;
    // Attempts alternate between plain HTTP and HTTPS, beginning with plain HTTP.
    const QString url = QString(retry % 2 ? "https" : "http") + "://dl" + QString::number(server) + address_ +
                        ContentRequest::QueueQuery(retry, format, start_);
    qCDebug(lcDownload) << "request" << url;
    reply_ = manager_->get(ContentRequest::Make(url, kTransferTimeout));
    connect(reply_, &QNetworkReply::readyRead, this, &SDownloader::OnData);
    connect(reply_, &QNetworkReply::finished, this, &SDownloader::OnFinished);
}

void SDownloader::OnData() {
    QNetworkReply* reply = reply_;
    if (!reply || !running_ || reply->error() != QNetworkReply::NoError)
        return;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status >= 300)
        return;
    if (!checked_) {
        if (!ContentRequest::Fits(reply, expected_ - start_)) {
            qCDebug(lcDownload) << "reply of" << reply->header(QNetworkRequest::ContentLengthHeader)
                                << "bytes for" << expected_ - start_ << "missing";
            foreign_ = true;
            reply->abort();  // ends as a network error: retried later, nothing written
            return;
        }
        checked_ = true;
    }
    if (slice_.size() != kSlice)
        slice_.resize(int(kSlice));
    qint64 held = Held();
    while (held < expected_) {
        const qint64 n = reply->read(slice_.data() + pending_, std::min(kSlice - pending_, expected_ - held));
        if (n <= 0)
            break;
        pending_ += n;
        held += n;
        redirects_ = 0;
        if ((pending_ == kSlice || held >= expected_) && !Flush()) {
            reply->abort();
            return;
        }
    }
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (now - reported_ >= kReportGap) {
        reported_ = now;
        Send(0);
    }
    if (held >= expected_)
        reply->abort();  // complete: whatever else the server sends is not ours
}

void SDownloader::OnFinished() {
    QNetworkReply* reply = reply_;
    if (!reply)
        return;
    // The gathered tail goes to the file however the attempt ended: it was checked as ours.
    if (pending_ > 0 && error_ != 3)
        Flush();
    const QNetworkReply::NetworkError error = reply->error();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    reply_ = nullptr;  // the manager deletes it
    qCDebug(lcDownload) << "attempt ended: error" << error << "status" << status << "held" << Held();

    if (running_ && Held() < expected_ && error_ != 3) {
        // A 3xx names the server that holds the file, whether or not the network layer calls
        // it an error (with redirects left to us it does not).
        if (status >= 300 && status <= 399 && ++redirects_ <= kRedirects) {
            Request(format_, status - 300, 0);
            return;
        }
        if (error != QNetworkReply::NoError || status >= 300) {
            if (status < 400) {
                // The user sees why nothing arrives: an answer that was not the file counts as
                // unknown content.
                Send(0, 0, foreign_ ? int(QNetworkReply::UnknownContentError) : int(error));
                for (int i = 0; i < retrySteps_ && running_; ++i) QThread::msleep(kRetryStep);
                if (running_) {
                    Request(format_, server_, retry_ + 1);
                    return;
                }
            } else if (status == 400) {
                // The server cannot continue this file: it starts again in format 0, once per
                // job, so a server that refuses everything cannot make us empty it in a loop.
                if (!restarted_ && file_.resize(0) && file_.seek(0)) {
                    restarted_ = true;
                    expected_ = MediaFile::HeaderLength(0) + size_;
                    Request(0, 0, 0);
                    return;
                }
                error_ = 400;
            } else {
                error_ = status;
            }
        }
    }
    End(Held() >= expected_ && error_ != 3 ? 0 : error_);
}
