#include "Downloader.h"

#include <QFileInfo>
#include <QRandomGenerator>

#include "core/Bidi.h"
#include "core/ErrorCode.h"
#include "core/Log.h"
#include "core/Units.h"
#include "engine/ContentRequest.h"
#include "engine/Decoder.h"
#include "engine/MediaFile.h"
#include "platform/Platform.h"

namespace {
constexpr int kServers = 10;        // bits of a server mask
constexpr int kMaxTimeout = 20000;  // ms; a transfer time-out never grows beyond this
constexpr int kStopPoll = 100;      // ms between checks of a stop, in waits and retry pauses
constexpr int kNoticeSteps = 10;    // retry pauses longer than this many steps show the notice

// Set by tests only; read by every decoder thread's Start.
QMutex fixedMutex;
QList<int> fixedOrder;  // guarded by fixedMutex
}  // namespace

void Downloader::FixOrder(const QList<int>& servers) {
    QMutexLocker lock(&fixedMutex);
    fixedOrder = servers;
}

QList<int> Downloader::Servers(int mask) {
    QList<int> servers;
    const int m = std::max(mask, 1);
    for (int k = 0; k < kServers; ++k)
        if (m >> k & 1)
            servers.append(k);
    {
        QMutexLocker lock(&fixedMutex);
        if (!fixedOrder.isEmpty()) {
            QList<int> fixed;
            for (int k : fixedOrder)
                if (servers.contains(k))
                    fixed.append(k);
            return fixed;
        }
    }
    for (int position = servers.size() - 1; position >= 1; --position) {
        const quint64 t = QRandomGenerator::global()->generate();
        const int j = int(((position + 1) * t) >> 32);
        servers.swapItemsAt(position, j);
    }
    return servers;
}

int Downloader::Host(const QList<int>& servers, int count) {
    const int a = servers.size();
    return 2 * servers[count % a] + (count / a) % 2;
}

int Downloader::Timeout(int count, int a) {
    return std::min(kMaxTimeout, (count / (2 * a) + 1) * 1000);
}

Downloader::Downloader(Decoder* decoder, QFile* file) : decoder_(decoder), file_(file) {
    setObjectName("downloader");
    moveToThread(this);
}

Downloader::~Downloader() {
    stop_ = true;
    request_.Wake();
    quit();
    wait();
}

void Downloader::run() {
    exec();
}

void Downloader::SetPrefix(const QString& prefix) {
    QMutexLocker lock(&mutex_);
    prefix_ = prefix;
}

QString Downloader::Status() {
    QMutexLocker lock(&mutex_);
    return status_;
}

QString Downloader::ErrorText(int error, const QString& url) {
    return QObject::tr("Error %1 while downloading from %2").arg(Bidi::Isolate(error), Bidi::Isolate(url));
}

void Downloader::SetStatus(const QString& status) {
    QMutexLocker lock(&mutex_);
    status_ = status;
}

bool Downloader::Start(const QString& name, qint64 size, int mask) {
    error_ = 0;
    errorDetail_ = 0;
    errorMessage_.clear();
    count_ = 0;
    stop_ = false;
    dataReady_ = false;
    SetStatus({});

    MediaFile::Header header;
    {
        QMutexLocker lock(&mutex_);
        header = MediaFile::ReadHeader(*file_);
    }
    if (!header.read) {
        error_ = ErrorCode::FileRead;
        return false;
    }
    if (!header.Known()) {
        error_ = ErrorCode::FormatTooNew;
        return false;
    }
    const qint64 n = header.size;
    present_ = n;
    format_ = header.format;
    expected_ = header.Expected(size);
    if (n >= expected_) {
        dataReady_ = true;
        return true;
    }

    const QString where = QFileInfo(*file_).absoluteFilePath();
    if (const qint64 missing = MediaFile::Shortfall(where, expected_ - n)) {
        errorDetail_ = int(missing / kMiB);
        errorMessage_ = Platform::Get().VolumeName(where) + QChar(0x200E);
        error_ = ErrorCode::FileSpace;
        return false;
    }

    servers_ = Servers(mask);
    {
        QMutexLocker lock(&mutex_);
        path_ = prefix_ + name + ".dulk";
    }
    busy_ = true;
    QMetaObject::invokeMethod(
        this, [this] { Request(); }, Qt::QueuedConnection);
    // A file whose header is all there is read at once; the rest is waited for as it comes.
    if (header.Whole()) {
        dataReady_ = true;
        return true;
    }
    return false;
}

void Downloader::Stop() {
    stop_ = true;
    request_.Wake();
    QMutexLocker lock(&waitMutex_);
    while (busy_) changed_.wait(&waitMutex_, kStopPoll);
}

void Downloader::WaitForData(qint64 seen, int ms) {
    QMutexLocker lock(&waitMutex_);
    if (present_ == seen && busy_ && error_ == 0 && !stop_)
        changed_.wait(&waitMutex_, ms);
}

void Downloader::Wake() {
    QMutexLocker lock(&waitMutex_);
    changed_.wakeAll();
}

void Downloader::Idle() {
    busy_ = false;
    Wake();
}

void Downloader::Request() {
    for (;;) {
        if (servers_.isEmpty() && error_ == 0 && !stop_)
            error_ = ErrorCode::NotOnServers;
        if (stop_ || error_ != 0) {
            Idle();
            return;
        }
        busy_ = true;
        const int a = servers_.size();
        const int count = count_;
        const QString url = QString("http://dl%1").arg(Host(servers_, count)) + path_ +
                            ContentRequest::PlayerQuery(present_, count, format_);
        ++count_;
        const qint64 missing = expected_ - present_;
        qCDebug(lcDownload) << "request" << url << "time-out" << Timeout(count, a);
        const ContentRequest::Answer answer = request_.Get(
            url, Timeout(count, a), missing, [this](const char* data, qint64 n) { return Take(data, n); },
            [this] { return stop_.load(); });
        if (answer.foreign)
            qCDebug(lcDownload) << "an answer whose length is not the" << missing << "bytes missing";
        if (!Finished(answer, url, count % a, a))
            return;
    }
}

bool Downloader::Take(const char* data, qint64 n) {
    SetStatus({});
    bool ok;
    QString why;
    {
        // The decoder's reads under the lock clear the file's error string, so it is read here too.
        QMutexLocker lock(&mutex_);
        ok = MediaFile::Append(*file_, present_, data, n);
        if (!ok)
            why = file_->errorString();
    }
    if (!ok) {
        qCWarning(lcDownload) << "writing the media file failed:" << why;
        stop_ = true;
        error_ = ErrorCode::FileWrite;
        Wake();
        return false;
    }
    // Published per slice, so that the file is a prefix of the real one up to present_.
    present_ += n;
    // The header must be whole before the decoder reads it.
    if (present_ >= MediaFile::HeaderLength(format_))
        dataReady_ = true;
    Wake();
    decoder_->Available();
    return true;
}

bool Downloader::Finished(const ContentRequest::Answer& answer, const QString& url, int position, int a) {
    const int status = answer.status;
    qCDebug(lcDownload) << "finished" << url << "error" << answer.error << "status" << status << "present"
                        << present_;

    // A 2xx answer that ended before the file is complete is retried like a cut connection.
    if (stop_ || present_ >= expected_) {
        Idle();
        return false;
    }
    if (status >= 300 && status <= 399) {
        if (position >= 0 && position < servers_.size())
            servers_.removeAt(position);
        return true;
    }
    // A 500 keeps the bytes like every other failure: it says nothing of the file, and a file
    // emptied on it lost megabytes to one bad answer. An answer of another length cannot be told
    // from a padded or cut one, so it is no proof of another file either.
    if (status > 500) {
        error_ = status;
    } else {
        const int passes = count_ / (2 * a);
        const int steps = std::min(passes, 9) * 2 + 2;
        if (steps > kNoticeSteps)
            SetStatus(ErrorText(answer.error, url));
        for (int i = 0; i < steps && !stop_; ++i) QThread::msleep(kStopPoll);
        return true;
    }
    Idle();
    return false;
}
