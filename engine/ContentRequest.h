#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// The one place that builds and runs requests to the content servers and judges their answers,
// for the player's downloader and the download manager's worker alike. Each owner keeps one
// object on its own thread, so connections are reused from one request to the next; the
// transfer runs blocking in that thread, without an event per received chunk.
class ContentRequest {
public:
    // Takes the next bytes of the body, in order; false ends the request (a refused write).
    using Take = std::function<bool(const char* data, qint64 n)>;
    // Polled while the request runs: true ends it.
    using Stopped = std::function<bool()>;

    struct Answer {
        int status = 0;  // the HTTP status; 0 when no head arrived
        // The network error in QNetworkReply::NetworkError's numbering, which the rows and the
        // notices show; 0 when the answer arrived whole. A 4xx or 5xx counts as one.
        int error = 0;
        bool foreign = false;  // a 2xx refused for its length: none of it was taken
    };

    ContentRequest();
    ~ContentRequest();
    ContentRequest(const ContentRequest&) = delete;
    ContentRequest& operator=(const ContentRequest&) = delete;

    // Owner's thread: a GET of url with nothing of ours in its headers. Redirects are left to
    // the caller (a 3xx names the server to move to), the build's extra CA is trusted beside
    // the system's, and an answer that brings nothing for timeoutMs ends with a time-out. A 2xx
    // body reaches take only when its length is exactly missing, and never more than that;
    // bytes are handed on in slices gathered from the network, the last one however the
    // transfer ends, since what arrived was checked as ours.
    Answer Get(const QString& url, int timeoutMs, qint64 missing, const Take& take, const Stopped& stopped);
    // Any thread: makes a running Get look at its Stopped at once.
    void Wake();

    // The player's query and the download manager's: the same keys in their own orders.
    static QString PlayerQuery(qint64 bytes, int count, int format);
    static QString QueueQuery(int count, int format, qint64 bytes);

    // A 2xx answer is ours only when it announces exactly the missing range: a captive portal's
    // page, or a server that ignores the start position, must never be written into a file.
    static bool Fits(qint64 announced, qint64 missing);
    // The network error an HTTP status stands for (0 for those below 400).
    static int StatusError(int status);

private:
    struct Transfer;
    static size_t OnHeader(char* data, size_t size, size_t count, void* transfer);
    static size_t OnBody(char* data, size_t size, size_t count, void* transfer);

    struct EasyFree {
        void operator()(void* easy) const;
    };
    struct MultiFree {
        void operator()(void* multi) const;
    };
    // Made in the constructor and freed in the destructor; Wake may use multi_ from any thread
    // in between, everything else is the owner's thread's.
    std::unique_ptr<void, MultiFree> multi_;
    std::unique_ptr<void, EasyFree> easy_;
    std::string defaultCa_;  // the system's bundle, trusted when the build names no extra CA
    // Owner's thread: the body gathered before it is handed on.
    std::vector<char> slice_;
    qint64 pending_ = 0;
};
