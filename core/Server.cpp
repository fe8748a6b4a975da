#include "Server.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QVariant>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "core/BuildSettings.h"
#include "core/CourseJson.h"
#include "core/ErrorCode.h"
#include "core/Log.h"
#include "core/Store.h"

namespace {
// Kind and format byte, the device id, then (since reports carry one) the report's identity.
constexpr int kHeadSize = 2 + 16;
constexpr int kIdSize = 12;
constexpr int kViewingKind = 109 - int(Server::ReportKind::Viewing);
constexpr int kResultKind = 109 - int(Server::ReportKind::ExamResult);
// What an answer is read in at most per turn of the event loop.
constexpr qint64 kReadPart = 256 << 10;

QByteArray Head(int kind) {
    QByteArray body;
    body.append(char(kind));
    body.append(char(1));
    return body;
}

// A whole number a qint64 holds. The range is checked before any conversion, since converting
// a double outside it is undefined; 2^63 itself is one past the top.
bool IsWholeNumber(const QJsonValue& v) {
    if (!v.isDouble())
        return false;
    const double d = v.toDouble();
    constexpr double kTop = 9223372036854775808.0;  // 2^63
    return d >= -kTop && d < kTop && d == std::trunc(d);
}
}  // namespace

Server::Server(QObject* parent) : QObject(parent), network_(new QNetworkAccessManager(this)) {
    network_->setTransferTimeout(kTransferTimeoutMs);
}

QString Server::BaseAddress() {
    const BuildSettings& b = BuildSettings::Get();
    return QString("https://%1/?p=%2&v=%3&u=%4").arg(b.app).arg(1).arg(kVersion).arg(b.publisher);
}

QUrl Server::Url(const QString& path) {
    QString address = BaseAddress();
    address.replace(address.indexOf('?'), 1, path + "?");
    return QUrl(address, QUrl::TolerantMode);
}

bool Server::TrustCa(const QString& file) {
    const QList<QSslCertificate> certificates = QSslCertificate::fromPath(file, QSsl::Pem);
    if (certificates.isEmpty())
        return false;
    QSslConfiguration conf = QSslConfiguration::defaultConfiguration();
    conf.addCaCertificates(certificates);
    QSslConfiguration::setDefaultConfiguration(conf);
    return true;
}

QByteArray Server::Identification() {
    return Store::DeviceId();
}

QByteArray Server::ActivationRequest(const QString& code) {
    return Head(10) + Identification() + code.toUtf8();
}

QByteArray Server::CourseRequest(const QByteArray& lid, const QByteArray& cid, qint64 sync) {
    QByteArray stamp(8, '\0');
    qToBigEndian<qint64>(sync, stamp.data());
    return Head(11) + Identification() + lid + cid + stamp;
}

QByteArray Server::ExamRequest(const QByteArray& lid, const QByteArray& payload) {
    return Head(50) + lid + payload;
}

QByteArray Server::Report(ReportKind kind, const QByteArray& lid, const QByteArray& cid,
                          const QByteArray& payload) {
    QByteArray identity(kReportIdSize, '\0');
    QRandomGenerator::system()->generate(reinterpret_cast<quint32*>(identity.data()),
                                         reinterpret_cast<quint32*>(identity.data() + identity.size()));
    return Head(109 - int(kind)) + Identification() + identity + lid + cid + payload;
}

Server::ReportHead Server::ReadReport(const QByteArray& body) {
    ReportHead head;
    const int kind = body.isEmpty() ? 0 : quint8(body[0]);
    const int ids = kHeadSize + kReportIdSize;
    if ((kind != kViewingKind && kind != kResultKind) || body.size() < ids + 3 * kIdSize)
        return head;
    head.kind = kind;
    head.lid = body.mid(ids, kIdSize);
    head.cid = body.mid(ids + kIdSize, kIdSize);
    head.item = body.mid(ids + 2 * kIdSize, kIdSize);
    return head;
}

QByteArray Server::WithIdentity(const QByteArray& body, const QByteArray& identity) {
    // The older bodies: head, package, course and item ids, then ranges of 4 bytes (viewing) or
    // the count and answers of 13 bytes (exam result). An exam result with an identity can never
    // have that length; a viewing report can, and is told by the marker in the store.
    const int fixed = kHeadSize + 3 * kIdSize;
    const int kind = body.isEmpty() ? 0 : quint8(body[0]);
    const bool old = (kind == kViewingKind && body.size() >= fixed && (body.size() - fixed) % 4 == 0) ||
                     (kind == kResultKind && body.size() > fixed && (body.size() - fixed - 1) % 13 == 0);
    if (!old || identity.size() != kReportIdSize)
        return {};
    return body.left(kHeadSize) + identity + body.mid(kHeadSize);
}

int Server::VersionNotice(const QByteArray& body) {
    const QList<QByteArray> parts = body.trimmed().split('-');
    if (parts.size() != 2)
        return 0;
    bool minOk = false, latestOk = false;
    const int minimum = parts[0].toInt(&minOk);
    const int latest = parts[1].toInt(&latestOk);
    if (!minOk || !latestOk || latest <= kVersion)
        return 0;
    return minimum > kVersion ? ErrorCode::VersionUnsupported : ErrorCode::NewVersion;
}

Server::CourseAnswer Server::ReadCourse(const QByteArray& body) {
    CourseAnswer answer;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return answer;
    const QJsonObject root = document.object();
    const QJsonObject crs = root.value("crs").toObject();
    // Half a course is worse than the stored one: take it only when both documents are there.
    if (crs.value("info").isObject() && crs.value("data").isArray()) {
        answer.hasCourse = true;
        answer.info = CourseJson::CutNames(crs.value("info").toObject());
        answer.data = CourseJson::CutNames(crs.value("data").toArray());
        answer.infoJson = QJsonDocument(answer.info).toJson(QJsonDocument::Compact);
        answer.dataJson = QJsonDocument(answer.data).toJson(QJsonDocument::Compact);
    } else if (root.contains("crs")) {
        return {};
    }
    if (IsWholeNumber(root.value("sync"))) {
        answer.hasSync = true;
        answer.sync = qint64(root.value("sync").toDouble());
    }
    // An answer without the user document would forget the exams passed.
    const QJsonObject lcn = root.value("lcn").toObject();
    if (!lcn.value("data").isObject())
        return {};
    answer.user = lcn.value("data").toObject();
    const QString seg = lcn.value("seg").toString();
    if (CourseJson::IsHex(seg, 32))
        answer.seg = seg.toLower();
    answer.ok = true;
    return answer;
}

Server::Package Server::ReadActivation(const QByteArray& body) {
    Package p;
    const QJsonObject root = QJsonDocument::fromJson(body).object();
    const QString lid = root.value("lid").toString();
    const QString seg = root.value("seg").toString();
    const QJsonValue courses = root.value("crs");
    if (!CourseJson::IsHex(lid, 24) || !CourseJson::IsHex(seg, 32) || !root.value("data").isObject() ||
        !courses.isArray() || courses.toArray().isEmpty())
        return {};
    for (const QJsonValue& c : courses.toArray()) {
        const QJsonObject course = c.toObject();
        const QByteArray cid = CourseJson::Id(course.value("_id"));
        if (cid.isEmpty() || !course.value("info").isObject())
            return {};
        p.courses.append({cid, CourseJson::CutNames(course.value("info").toObject())});
    }
    p.lid = QByteArray::fromHex(lid.toLatin1());
    p.seg = seg.toLower();
    p.data = root.value("data").toObject();
    return p;
}

int Server::ReadWait(QNetworkReply* reply) {
    bool ok = false;
    const int wait = reply->rawHeader("x-wait").trimmed().toInt(&ok);
    return ok && wait > 0 ? wait : 0;
}

bool Server::SafePictureName(const QString& name) {
    if (name.isEmpty() || name.contains('/') || name.contains('\\') || name.contains(':') ||
        name.contains(QChar(0)) || name.contains("..") || QDir::isAbsolutePath(name))
        return false;
    // Windows drops a trailing dot or space and maps these names to devices in any folder, so a
    // store moved between systems must never hold them.
    if (name.endsWith('.') || name.endsWith(' '))
        return false;
    static const QRegularExpression device("^(con|prn|aux|nul|com[0-9]|lpt[0-9])(\\..*)?$",
                                           QRegularExpression::CaseInsensitiveOption);
    return !device.match(name).hasMatch();
}

QStringList Server::PictureNames(const QJsonArray& entries) {
    QStringList names;
    const auto take = [&names](const QJsonValue& v) {
        const QString name = v.toString();
        if (SafePictureName(name))
            names.append(name);
        else if (!name.isEmpty())
            qCWarning(lcNet) << "picture name refused:" << name;
    };
    for (const QJsonValue& v : entries) {
        const QJsonObject entry = v.toObject();
        names += PictureNames(entry.value("items").toArray());
        take(entry.value("img"));
        for (const QJsonValue& name : entry.value("imgs").toArray()) take(name);
    }
    return names;
}

QByteArray Server::ViewingReport(const QByteArray& id, const QList<QPair<qint16, qint16>>& ranges) {
    QByteArray report = id;
    for (const auto& [from, to] : ranges) {
        char be[4];
        qToBigEndian<qint16>(from, be);
        qToBigEndian<qint16>(to, be + 2);
        report.append(be, 4);
    }
    return report;
}

void Server::ReadBounded(QNetworkReply* reply, const std::function<void(const QByteArray&, bool)>& done,
                         qint64 cap) {
    struct Read {
        QByteArray body;
        bool over = false;
    };
    auto read = std::make_shared<Read>();
    // Qt's network thread stops reading the socket once this much waits for us, so memory stays
    // bounded however slowly the window gets round to reading, and a fast sender is read a
    // small part per turn instead of megabytes at once.
    reply->setReadBufferSize(qMin(cap + 1, kReadPart));
    const auto take = [reply, read, cap] {
        if (read->over)
            return;
        read->body += reply->read(cap + 1 - read->body.size());
        if (read->body.size() > cap ||
            reply->header(QNetworkRequest::ContentLengthHeader).toLongLong() > cap) {
            read->over = true;
            read->body.clear();
            qCWarning(lcNet) << "answer over" << cap << "bytes refused";
            reply->abort();  // finishes the reply
        }
    };
    connect(reply, &QNetworkReply::metaDataChanged, reply, take);
    connect(reply, &QNetworkReply::readyRead, reply, take);
    connect(reply, &QNetworkReply::finished, reply, [read, take, done] {
        take();
        done(read->body, !read->over);
    });
}

QByteArray Server::ExamResult(const QByteArray& exam, int correct,
                              const QList<QPair<QByteArray, quint8>>& answers) {
    QByteArray result = exam;
    // Capped, never wrapped: 500 right answers must not read as 244.
    result.append(char(quint8(qBound(0, correct, 255))));
    for (const auto& [question, option] : answers) {
        result.append(question);
        result.append(char(option));
    }
    return result;
}

QNetworkReply* Server::Get(const QString& path) {
    return network_->get(QNetworkRequest(Url(path)));
}

QNetworkReply* Server::Post(const QByteArray& body) {
    QNetworkRequest request(Url());
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/octet-stream");
    return network_->post(request, body);
}

void Server::CheckVersion(const std::function<void(int)>& done) {
    QNetworkReply* reply = Get("player/");
    ReadBounded(
        reply,
        [reply, done](const QByteArray& body, bool whole) {
            reply->deleteLater();
            done(whole && reply->error() == QNetworkReply::NoError ? VersionNotice(body) : 0);
        },
        kVersionCap);
}

void Server::PostExam(const QByteArray& lid, const QByteArray& payload,
                      const std::function<void(int, int)>& done) {
    QNetworkReply* reply = Post(ExamRequest(lid, payload));
    connect(reply, &QNetworkReply::finished, this, [reply, done] {
        reply->deleteLater();
        done(int(reply->error()), ReadWait(reply));
    });
}

qint64 Server::Upload(ReportKind kind, const QByteArray& lid, const QByteArray& cid,
                      const QByteArray& payload, bool defer) {
    const QByteArray body = Report(kind, lid, cid, payload);
    QSqlQuery insert;
    insert.prepare("INSERT INTO uploads (body) VALUES (?)");
    insert.addBindValue(body);
    insert.exec();
    const qint64 id = insert.lastInsertId().isValid() ? insert.lastInsertId().toLongLong() : -1;
    if (!defer)
        Send(id, body);
    return id;
}

void Server::Send(qint64 id, const QByteArray& body) {
    if (id >= 0 && answered_.contains(id))
        return Forget(id);
    if (id >= 0 && queued_.contains(id))
        return;
    // What the last try left goes first, so the publisher still gets the reports in order.
    for (const auto& held : std::exchange(held_, {}))
        if (held.first != id && (held.first < 0 || !queued_.contains(held.first))) {
            queued_.append(held.first);
            outbox_.append(held);
        }
    queued_.append(id);
    outbox_.append({id, body});
    if (!sending_)
        SendNext();
}

void Server::SendNext() {
    if (outbox_.isEmpty()) {
        sending_ = false;
        return;
    }
    sending_ = true;
    const auto [id, body] = outbox_.takeFirst();
    QNetworkReply* reply = Post(body);
    connect(reply, &QNetworkReply::finished, this, [this, reply, id = id, body = body] {
        reply->deleteLater();
        queued_.removeOne(id);
        // HTTP error statuses arrive as network errors too: only a success removes the report.
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (reply->error() != QNetworkReply::NoError && RefusedForGood(status)) {
            // Sent again it would be refused at every start for ever.
            qCWarning(lcNet) << "report refused with status" << status << "and dropped";
            Forget(id);
            emit Refused(id);
            const ReportHead head = ReadReport(body);
            if (head.kind == kResultKind)
                emit ExamResultRefused(head.lid, head.cid, head.item);
        } else if (reply->error() != QNetworkReply::NoError) {
            qCInfo(lcNet) << "report kept, status" << status << reply->error();
            held_.append({id, body});
            if (FailsEveryReport(status)) {
                // The rest would meet the same answer: they wait with this one for the next
                // report made or the next start, rather than one request each now.
                QList<qint64> kept{id};
                for (const auto& waiting : std::exchange(outbox_, {})) {
                    queued_.removeOne(waiting.first);
                    held_.append(waiting);
                    kept.append(waiting.first);
                }
                sending_ = false;
                for (qint64 k : kept) emit Kept(k);
                return;
            }
            emit Kept(id);
        } else {
            Forget(id);
            emit Delivered(id);
        }
        SendNext();
    });
}

bool Server::FailsEveryReport(int httpStatus) {
    // No answer at all, the server's own failure, a time-out or a request to slow down. A 4xx may
    // be about this report alone (a package no longer activated here), so it holds nothing back.
    return httpStatus == 0 || httpStatus >= 500 || httpStatus == 408 || httpStatus == 429;
}

bool Server::RefusedForGood(int httpStatus) {
    return httpStatus == 400 || httpStatus == 409 || httpStatus == 410 || httpStatus == 422;
}

void Server::Forget(qint64 id) {
    if (id < 0)
        return;
    QSqlQuery remove;
    remove.prepare("DELETE FROM uploads WHERE id = ?");
    remove.addBindValue(id);
    if (remove.exec()) {
        answered_.removeOne(id);
        return;
    }
    // Sending it again would only repeat what the publisher has; the next replay tries the
    // delete again, and a later start that sends it is taken once by its identity.
    qCWarning(lcNet) << "answered report not deleted:" << remove.lastError().text();
    if (!answered_.contains(id))
        answered_.append(id);
}

void Server::Replay() {
    if (!Store::ReportsIdentified()) {
        // Sent as they are they would be refused and dropped; the next start gives them one.
        qCWarning(lcNet) << "stored reports still lack their identity; not sent";
        return;
    }
    QSqlQuery rows;
    if (!rows.exec("SELECT * FROM uploads"))
        return;
    const int idCol = rows.record().indexOf("id");
    const int bodyCol = rows.record().indexOf("body");
    // The id order is the order the reports were made.
    QList<QPair<qint64, QByteArray>> stored;
    while (rows.next()) stored.append({rows.value(idCol).toLongLong(), rows.value(bodyCol).toByteArray()});
    std::sort(stored.begin(), stored.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [id, body] : stored) Send(id, body);
}

QSet<QString> Server::PendingExamResults(const QByteArray& lid) {
    QSet<QString> exams;
    QSqlQuery rows;
    rows.setForwardOnly(true);
    if (!rows.exec("SELECT body FROM uploads"))
        return exams;
    while (rows.next()) {
        const ReportHead head = ReadReport(rows.value(0).toByteArray());
        if (head.kind == kResultKind && head.lid == lid)
            exams.insert(CourseJson::Hex(head.item));
    }
    return exams;
}

void Server::Image(const QString& folder, const QString& name, const std::function<void()>& done) {
    auto finish = [done] {
        if (done)
            done();
    };
    if (name.isEmpty())
        return finish();
    if (!SafePictureName(name)) {
        qCWarning(lcNet) << "picture name refused:" << name;
        return finish();
    }
    const QString target = QDir(folder).filePath(name);
    if (QFileInfo::exists(target))
        return finish();
    QNetworkReply* reply = Get("img/" + QString::fromLatin1(QUrl::toPercentEncoding(name)));
    ReadBounded(
        reply,
        [reply, target, finish](const QByteArray& body, bool whole) {
            reply->deleteLater();
            if (whole && reply->error() == QNetworkReply::NoError) {
                // Written whole or not at all, so a cut reply never leaves half a picture.
                QSaveFile file(target);
                if (file.open(QIODevice::WriteOnly)) {
                    file.write(body);
                    file.commit();
                }
            }
            finish();
        },
        kPictureCap);
}

void Server::Images(const QString& folder, const QJsonArray& entries) {
    ImagesInTurn(folder, PictureNames(entries));
}

void Server::ImagesInTurn(const QString& folder, QStringList names) {
    // One at a time, in the walk's order: a course of hundreds of pictures would otherwise
    // hold every connection to the application server, and an exam start or a report queued
    // behind them would wait. A picture already there answers at once; the loop takes it.
    while (!names.isEmpty()) {
        const QString name = names.takeFirst();
        auto answered = std::make_shared<bool>(false);
        auto later = std::make_shared<bool>(false);
        QPointer<Server> self(this);
        Image(folder, name, [self, folder, names, answered, later] {
            *answered = true;
            if (*later && self)
                self->ImagesInTurn(folder, names);
        });
        if (!*answered) {
            *later = true;
            return;
        }
    }
}
