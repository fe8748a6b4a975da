#include "CourseSync.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QJsonDocument>
#include <QPointer>
#include <QThreadPool>
#include <memory>

#include "core/BuildSettings.h"
#include "core/CourseJson.h"
#include "core/Log.h"
#include "core/Server.h"

CourseSync::CourseSync(Server* server, QObject* parent) : QObject(parent), server_(server) {}

void CourseSync::Open(const CourseStore::Course& stored, const std::function<void(const Result&)>& done) {
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // A result delivered after the publisher made its answer is not in that answer either.
    const QSet<QString> pending = Server::PendingExamResults(stored.lid);
    QNetworkReply* reply = server_->Post(Server::CourseRequest(stored.lid, stored.cid, stored.sync));
    Server::ReadBounded(reply, [this, reply, stored, now, pending, done](const QByteArray& body, bool whole) {
        reply->deleteLater();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QNetworkReply::NetworkError network =
            whole ? reply->error() : QNetworkReply::UnknownServerError;
        const bool answered = status < 300 && network == QNetworkReply::NoError;
        QPointer<CourseSync> self(this);
        QThreadPool::globalInstance()->start([=] {
            auto read = std::make_shared<const Read>(ReadDocuments(stored, body, answered));
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [=] {
                    if (self)
                        done(self->Answer(*read, status, network, stored, now, pending));
                },
                Qt::QueuedConnection);
        });
    });
}

CourseSync::Read CourseSync::ReadDocuments(const CourseStore::Course& stored, const QByteArray& body,
                                           bool answered) {
    Read read;
    // Names are cut here too: an older program stored them whole.
    read.info = CourseJson::CutNames(QJsonDocument::fromJson(stored.info).object());
    read.data = CourseJson::CutNames(QJsonDocument::fromJson(stored.data).array());
    read.user = QJsonDocument::fromJson(stored.user).object();
    if (answered)
        read.answer = Server::ReadCourse(body);
    return read;
}

CourseSync::Result CourseSync::Answer(const Read& read, int status, QNetworkReply::NetworkError network,
                                      const CourseStore::Course& stored, qint64 now,
                                      const QSet<QString>& pending) {
    Result r;
    r.lid = stored.lid;
    r.cid = stored.cid;
    r.info = read.info;
    r.data = read.data;
    r.user = read.user;
    r.seg = stored.seg;
    QString path = stored.path;
    if (path.isEmpty()) {
        // A row without a folder (an old store's) must not write into whatever folder the
        // program happens to run in: it gets the default one, kept from now on.
        path = CourseStore::DefaultFolder(stored.lid) + "/" + CourseJson::Hex(stored.cid) + "/";
        CourseStore::SetFolder(stored.lid, stored.cid, path);
    }
    r.folder = QDir(path);
    r.folder.mkpath("data");

    // A refusal, an answer too large to be real, or one that cannot be read is the server's
    // fault, like one it failed to make: the stored course opens as it is.
    if (status >= 300)
        r.status = status;
    else
        r.network = network;
    if (!r.status && r.network == QNetworkReply::NoError) {
        Server::CourseAnswer answer = read.answer;
        if (!answer.ok) {
            qCWarning(lcNet) << "course answer refused: not a readable course answer";
            r.network = QNetworkReply::UnknownServerError;
        } else {
            // The one place where the publisher's document meets the local passes. The stored
            // document as it is now: a refusal while the answer was on its way took its pass out.
            answer.user = WithPendingPasses(answer.user, CourseStore::User(r.lid),
                                            pending + Server::PendingExamResults(r.lid));
            const QString seg = answer.seg.isEmpty() ? r.seg : answer.seg;
            r.store = CourseStore::SaveAnswer(r.lid, r.cid, answer,
                                              answer.hasSync ? answer.sync : stored.sync, seg);
            // What could not be stored (a full disk) still shows: the answer in hand is good.
            if (answer.hasCourse) {
                r.info = answer.info;
                r.data = answer.data;
            }
            r.user = answer.user;
            r.seg = seg;
        }
    }
    // Without an answer, a course never synchronised has nothing to show.
    r.open = (!r.status && r.network == QNetworkReply::NoError) || !r.data.isEmpty();
    if (r.open)
        CourseStore::Touch(r.lid, r.cid, now);
    return r;
}

QJsonObject CourseSync::WithPendingPasses(QJsonObject answered, const QJsonObject& local,
                                          const QSet<QString>& pending) {
    QSet<QByteArray> shown;
    QJsonArray exams = answered.value("exams").toArray();
    for (const QJsonValue& exam : exams) shown.insert(CourseJson::Id(exam));
    bool added = false;
    for (const QJsonValue& exam : local.value("exams").toArray()) {
        const QByteArray id = CourseJson::Id(exam);
        if (id.isEmpty() || shown.contains(id) || !pending.contains(CourseJson::Hex(id)))
            continue;
        exams.append(exam);
        shown.insert(id);
        added = true;
    }
    if (added)
        answered.insert("exams", exams);
    return answered;
}

void CourseSync::FetchPictures(const Result& course,
                               const std::function<void(const QString&, const QDir&)>& cover) {
    const QDir pictures(course.folder.filePath("data"));
    const QString picture = course.info.value("img").toString();
    server_->Image(pictures.path(), picture, [cover, picture, pictures] { cover(picture, pictures); });
    server_->Images(pictures.path(), course.data);
}

QString CourseSync::ContentPrefix(const QByteArray& lid, const QString& seg, const QByteArray& cid) {
    return "." + BuildSettings::Get().content + "/" + CourseJson::Hex(lid) + "/" + seg + "/" +
           CourseJson::Hex(cid) + "/";
}
