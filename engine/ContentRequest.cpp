#include "ContentRequest.h"

#include <curl/curl.h>

#include <QElapsedTimer>
#include <QFileInfo>
#include <QNetworkReply>
#include <algorithm>
#include <cstring>
#include <mutex>

#include "Version.h"
#include "core/BuildSettings.h"

namespace {
// Bytes are handed on in slices of this size: a TLS answer arrives in 16 KiB records, whose
// one write each cost more than the copy; a full disk is still found within one slice.
constexpr qint64 kSlice = 256 * 1024;
// A chunk at least this long goes on without the copy when nothing is gathered before it.
constexpr qint64 kDirect = 64 * 1024;
// The socket buffer curl reads into: large reads over plain HTTP, within curl's 512 KiB cap.
constexpr long kReceiveBuffer = 256 * 1024;
// ms a wait on the sockets lasts at most, so time-outs are seen this soon; stops are woken.
constexpr int kPoll = 100;

std::once_flag curlReady;

int NetworkError(CURLcode code) {
    switch (code) {
        case CURLE_OK:
            return QNetworkReply::NoError;
        case CURLE_COULDNT_CONNECT:
            return QNetworkReply::ConnectionRefusedError;
        case CURLE_COULDNT_RESOLVE_HOST:
            return QNetworkReply::HostNotFoundError;
        case CURLE_OPERATION_TIMEDOUT:
            return QNetworkReply::TimeoutError;
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_ISSUER_ERROR:
            return QNetworkReply::SslHandshakeFailedError;
        case CURLE_PARTIAL_FILE:
        case CURLE_GOT_NOTHING:
        case CURLE_RECV_ERROR:
        case CURLE_SEND_ERROR:
            return QNetworkReply::RemoteHostClosedError;
        case CURLE_UNSUPPORTED_PROTOCOL:
            return QNetworkReply::ProtocolUnknownError;
        case CURLE_WEIRD_SERVER_REPLY:
        case CURLE_HTTP2:
        case CURLE_BAD_CONTENT_ENCODING:
            return QNetworkReply::ProtocolFailure;
        case CURLE_WRITE_ERROR:
        case CURLE_ABORTED_BY_CALLBACK:
            return QNetworkReply::OperationCanceledError;
        default:
            return QNetworkReply::UnknownNetworkError;
    }
}
}  // namespace

// One Get's state, reached by curl's callbacks.
struct ContentRequest::Transfer {
    Transfer(ContentRequest* owner, const Take& taker, qint64 missing)
        : self(owner), take(taker), left(missing) {}

    ContentRequest* self;
    const Take& take;
    qint64 left;           // body bytes still ours to take
    bool checked = false;  // the 2xx head announced the missing range
    bool foreign = false;
    bool refused = false;
    QElapsedTimer quiet;  // since the last bytes arrived

    // Hands on n bytes; false when take said no.
    bool Give(const char* data, qint64 n) {
        if (n > 0 && !take(data, n))
            refused = true;
        return !refused;
    }
    bool Flush() {
        const qint64 n = self->pending_;
        self->pending_ = 0;
        return Give(self->slice_.data(), n);
    }
};

void ContentRequest::EasyFree::operator()(void* easy) const {
    curl_easy_cleanup(easy);
}

void ContentRequest::MultiFree::operator()(void* multi) const {
    curl_multi_cleanup(multi);
}

ContentRequest::ContentRequest() {
    std::call_once(curlReady, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    multi_.reset(curl_multi_init());
    easy_.reset(curl_easy_init());
    slice_.resize(size_t(kSlice));
    CURL* e = easy_.get();
    char* ca = nullptr;
    if (curl_easy_getinfo(e, CURLINFO_CAINFO, &ca) == CURLE_OK && ca)
        defaultCa_ = ca;
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    // A stop during a name look-up leaves the resolver thread behind instead of waiting for it.
    curl_easy_setopt(e, CURLOPT_QUICK_EXIT, 1L);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_1));
    // No proxy from the environment: content goes straight to the servers, as everything else.
    curl_easy_setopt(e, CURLOPT_PROXY, "");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(e, CURLOPT_BUFFERSIZE, kReceiveBuffer);
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &ContentRequest::OnHeader);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &ContentRequest::OnBody);
}

ContentRequest::~ContentRequest() = default;

void ContentRequest::Wake() {
    curl_multi_wakeup(multi_.get());
}

size_t ContentRequest::OnHeader(char*, size_t size, size_t count, void* transfer) {
    static_cast<Transfer*>(transfer)->quiet.start();
    return size * count;
}

size_t ContentRequest::OnBody(char* data, size_t size, size_t count, void* transfer) {
    auto* t = static_cast<Transfer*>(transfer);
    ContentRequest* self = t->self;
    const size_t all = size * count;
    t->quiet.start();
    if (!t->checked) {
        long status = 0;
        curl_easy_getinfo(self->easy_.get(), CURLINFO_RESPONSE_CODE, &status);
        if (status < 200 || status > 299)
            return all;  // not the file: read on to the end, the status says what to do
        curl_off_t announced = -1;
        curl_easy_getinfo(self->easy_.get(), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
        if (!Fits(announced, t->left)) {
            t->foreign = true;
            return 0;  // ends the transfer before a byte of it is taken
        }
        t->checked = true;
    }
    // A server that sends more than the file holds must not grow the file past its end.
    qint64 n = std::min<qint64>(qint64(all), t->left);
    t->left -= n;
    if (self->pending_ == 0 && n >= kDirect)
        return t->Give(data, n) ? all : 0;
    while (n > 0) {
        const qint64 part = std::min(n, kSlice - self->pending_);
        std::memcpy(self->slice_.data() + self->pending_, data, size_t(part));
        self->pending_ += part;
        data += part;
        n -= part;
        if (self->pending_ == kSlice && !t->Flush())
            return 0;
    }
    return all;
}

ContentRequest::Answer ContentRequest::Get(const QString& url, int timeoutMs, qint64 missing,
                                           const Take& take, const Stopped& stopped) {
    Answer a;
    Transfer t(this, take, missing);
    pending_ = 0;
    CURL* e = easy_.get();
    CURLM* m = multi_.get();
    const QByteArray address = url.toUtf8();
    curl_easy_setopt(e, CURLOPT_URL, address.constData());
    // The build's extra CA file; the system's folder of CAs stays trusted beside it.
    const QString extra = BuildSettings::Get().extraCa;
    const QByteArray ca = !extra.isEmpty() && QFileInfo::exists(extra) ? QFile::encodeName(extra)
                                                                       : QByteArray(defaultCa_.c_str());
    curl_easy_setopt(e, CURLOPT_CAINFO, ca.isEmpty() ? nullptr : ca.constData());
    curl_easy_setopt(e, CURLOPT_HEADERDATA, &t);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);

    // Added for this request only, so the handle is never left in the multi between requests.
    struct Attached {
        CURLM* m;
        CURL* e;
        ~Attached() { curl_multi_remove_handle(m, e); }
    };
    curl_multi_add_handle(m, e);
    const Attached attached{m, e};

    CURLcode result = CURLE_OK;
    bool halted = false;
    bool timedOut = false;
    t.quiet.start();
    for (;;) {
        int running = 0;
        curl_multi_perform(m, &running);
        // What this round of reads gathered goes on now, so a slow transfer is not held back.
        if (!t.refused && !t.Flush())
            break;
        if (running == 0) {
            int queued = 0;
            while (CURLMsg* msg = curl_multi_info_read(m, &queued))
                if (msg->msg == CURLMSG_DONE)
                    result = msg->data.result;
            break;
        }
        if (stopped && stopped()) {
            halted = true;
            break;
        }
        if (t.quiet.elapsed() >= timeoutMs) {
            timedOut = true;
            break;
        }
        curl_multi_poll(m, nullptr, 0, kPoll, nullptr);
    }
    // Whatever arrived before a stop or a cut was checked as ours.
    if (!t.refused)
        t.Flush();

    long status = 0;
    curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &status);
    a.status = int(status);
    if (a.status >= 200 && a.status <= 299 && !t.checked && !t.foreign && missing > 0) {
        // A 2xx that ended before its body: ours only when its head announced the range.
        curl_off_t announced = -1;
        curl_easy_getinfo(e, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
        t.foreign = !Fits(announced, missing);
    }
    a.foreign = t.foreign;
    if (t.foreign)
        a.error = QNetworkReply::UnknownContentError;
    else if (halted || t.refused)
        a.error = QNetworkReply::OperationCanceledError;
    else if (timedOut)
        a.error = QNetworkReply::TimeoutError;
    else if (result != CURLE_OK)
        a.error = NetworkError(result);
    else
        a.error = StatusError(a.status);
    return a;
}

QString ContentRequest::PlayerQuery(qint64 bytes, int count, int format) {
    return QString("?bytes=%1&r=%2&f=%3&v=%4").arg(bytes).arg(count).arg(format).arg(Version::build);
}

QString ContentRequest::QueueQuery(int count, int format, qint64 bytes) {
    return QString("?r=%1&f=%2&v=%3&bytes=%4").arg(count).arg(format).arg(Version::build).arg(bytes);
}

bool ContentRequest::Fits(qint64 announced, qint64 missing) {
    return announced >= 0 && announced == missing;
}

int ContentRequest::StatusError(int status) {
    switch (status) {
        case 401:
            return QNetworkReply::AuthenticationRequiredError;
        case 403:
            return QNetworkReply::ContentAccessDenied;
        case 404:
            return QNetworkReply::ContentNotFoundError;
        case 405:
            return QNetworkReply::ContentOperationNotPermittedError;
        case 407:
            return QNetworkReply::ProxyAuthenticationRequiredError;
        case 409:
            return QNetworkReply::ContentConflictError;
        case 410:
            return QNetworkReply::ContentGoneError;
        case 418:
            return QNetworkReply::ProtocolInvalidOperationError;
        case 500:
            return QNetworkReply::InternalServerError;
        case 501:
            return QNetworkReply::OperationNotImplementedError;
        case 503:
            return QNetworkReply::ServiceUnavailableError;
        default:
            if (status >= 500)
                return QNetworkReply::UnknownServerError;
            if (status >= 400)
                return QNetworkReply::UnknownContentError;
            return QNetworkReply::NoError;
    }
}
