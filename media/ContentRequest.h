#pragma once

#include <QNetworkRequest>
#include <QString>

class QNetworkReply;

// The one place that builds requests to the content servers and judges their answers, for the
// player's downloader and the download manager's worker alike.
class ContentRequest {
public:
    // A GET of url with nothing of ours in its headers: redirects are left to the caller (a 3xx
    // names the server to move to), the build's extra CA is trusted beside the system's, and a
    // transfer that receives nothing for timeoutMs ends with a network error.
    static QNetworkRequest Make(const QString& url, int timeoutMs);

    // The player's query and the download manager's: the same keys in their own orders.
    static QString PlayerQuery(qint64 bytes, int count, int format);
    static QString QueueQuery(int count, int format, qint64 bytes);

    // A 2xx answer is ours only when it announces exactly the missing range: a captive portal's
    // page, or a server that ignores the start position, must never be written into a file.
    static bool Fits(const QNetworkReply* reply, qint64 missing);
};
