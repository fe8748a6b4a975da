/*
 * Builds content-server requests and query strings and checks a reply's announced length; every
 * function is static and keeps no state.
 */
#include "ContentRequest.h"

#include <QFileInfo>
#include <QNetworkReply>
#include <QSslConfiguration>
#include <QUrl>

#include "Version.h"
#include "app/core/BuildSettings.h"

QNetworkRequest ContentRequest::Make(const QString& url, int timeoutMs) {
    QNetworkRequest request{QUrl(url)};
    request.setTransferTimeout(timeoutMs);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    const QString ca = BuildSettings::Get().extraCa;
    // Added only when the build names a CA file that exists; otherwise the request keeps its
    // default SSL configuration.
    if (!ca.isEmpty() && QFileInfo::exists(ca)) {
        QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
        ssl.addCaCertificates(ca);
        request.setSslConfiguration(ssl);
    }
    return request;
}

QString ContentRequest::PlayerQuery(qint64 bytes, int count, int format) {
    // Example: bytes 500, count 2, format 1 give "?bytes=500&r=2&f=1&v=" followed by the build
    // number.
    return QString("?bytes=%1&r=%2&f=%3&v=%4").arg(bytes).arg(count).arg(format).arg(Version::build);
}

QString ContentRequest::QueueQuery(int count, int format, qint64 bytes) {
    return QString("?r=%1&f=%2&v=%3&bytes=%4").arg(count).arg(format).arg(Version::build).arg(bytes);
}

bool ContentRequest::Fits(const QNetworkReply* reply, qint64 missing) {
    bool known = false;
    const qint64 length = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
    // A missing or unreadable Content-Length fails, as does any length other than missing.
    return known && length == missing;
}
