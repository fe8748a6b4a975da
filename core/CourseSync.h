#pragma once

#include <QByteArray>
#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QNetworkReply>
#include <QObject>
#include <QSet>
#include <QSqlError>
#include <functional>

#include "core/CourseStore.h"
#include "core/Server.h"

class Server;

// Opening a course of the library, as far as the store and the publisher are concerned: the
// stored row, the course data request, storing what a good answer brings, and recording when
// the course was opened. The window keeps what the learner sees. Main thread only; the
// documents are parsed on a pool thread.
class CourseSync : public QObject {
    Q_OBJECT
public:
    // What an opening ended with.
    struct Result {
        // The course opens: with what a good answer brought, or else with the stored documents
        // when there are any. Not after a store failure.
        bool open = false;
        int status = 0;  // an HTTP status of 300 or more: the publisher refused
        QNetworkReply::NetworkError network = QNetworkReply::NoError;  // no usable answer
        QSqlError store;                                               // storing the answer failed
        QByteArray lid, cid;
        QDir folder;  // the storage folder, with its "data" folder made
        QJsonObject info;
        QJsonArray data;
        QJsonObject user;  // the package user document
        QString seg;       // the package access segment
    };

    CourseSync(Server* server, QObject* parent = nullptr);

    // Asks the publisher for the current documents of a stored course (CourseStore::Read) and stores what the
    // answer brings; done() once, with the documents to show. The opening time is recorded when it opens.
    void Open(const CourseStore::Course& stored, const std::function<void(const Result&)>& done);
    // Fetches the pictures the documents name into the data folder; cover(name, data folder)
    // once the course picture is there (or cannot be had).
    void FetchPictures(const Result& course, const std::function<void(const QString&, const QDir&)>& cover);
    // "." + content domain + "/" + package + "/" + access segment + "/" + course + "/": with
    // "dl" + a host number in front it is a content server's host and path.
    static QString ContentPrefix(const QByteArray& lid, const QString& seg, const QByteArray& cid);
    // The package user document to keep from a course answer: the publisher's, with the passes of
    // the local document whose exam is in pending (results not delivered yet), until the
    // publisher's own document shows them. Ids compare in either case.
    static QJsonObject WithPendingPasses(QJsonObject answered, const QJsonObject& local,
                                         const QSet<QString>& pending);

private:
    // The documents read from the store's bytes and from the answer's body: a long course takes
    // longer to parse than the window may wait, so this runs on a pool thread. answered: the
    // publisher answered with a body to read.
    struct Read {
        QJsonObject info;
        QJsonArray data;
        QJsonObject user;
        Server::CourseAnswer answer;
    };
    static Read ReadDocuments(const CourseStore::Course& stored, const QByteArray& body, bool answered);
    // status: the HTTP status; network: the reply's error, UnknownServerError for an answer over
    // the cap. pending: the exams whose results were queued when the request went out.
    Result Answer(const Read& read, int status, QNetworkReply::NetworkError network,
                  const CourseStore::Course& stored, qint64 now, const QSet<QString>& pending);

    Server* const server_;
};
