#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QSet>
#include <QUrl>
#include <functional>

#include "Version.h"

class QNetworkAccessManager;
class QNetworkReply;

// The one place where requests to the publisher's application server are built and its
// answers read, and the queue of reports that must reach it at least once (table uploads).
// Main thread only: every request and reply runs on the main thread's network manager.
class Server : public QObject {
    Q_OBJECT
public:
    static constexpr int kVersion = Version::build;   // last component of the program version
    static constexpr int kTransferTimeoutMs = 60000;  // a stalled reply becomes a network error
    // The most of a course data or activation answer the program reads. A real course answer,
    // a content document of a thousand entries with their texts and exams, stays near 2 MiB.
    static constexpr qint64 kAnswerCap = 8 << 20;
    // The most of a picture answer the program reads; a larger one is not stored. The largest
    // picture shown (16 Mpx) stays under it even as a lossless PNG of a photograph.
    static constexpr qint64 kPictureCap = 16 << 20;
    // The version answer is "<minimum>-<latest>".
    static constexpr qint64 kVersionCap = 1 << 10;

    explicit Server(QObject* parent = nullptr);
    QNetworkAccessManager* Network() const { return network_; }

    // "https://" + application host + "/?p=1&v=" + kVersion + "&u=" + publisher identifier.
    static QString BaseAddress();
    // The base address with path inserted before the query ("player/", "img/x.png").
    static QUrl Url(const QString& path = QString());
    // Trusts the CA certificates in file besides the system's, for every TLS connection of the
    // process; false when the file holds none.
    static bool TrustCa(const QString& file);

    // Request bodies: kind byte, format byte 1, then the kind's fields.
    static QByteArray Identification();
    static QByteArray ActivationRequest(const QString& code);
    static QByteArray CourseRequest(const QByteArray& lid, const QByteArray& cid, qint64 sync);
    static QByteArray ExamRequest(const QByteArray& lid, const QByteArray& payload);
    // The kinds of report; the request kind is 109 minus the value.
    enum class ReportKind { Viewing = -1, ExamResult = -2 };
    // After the device id comes the report's own
    // identity, 16 random bytes made here, so that the publisher can take a report that
    // reaches it twice (two instances on one store, a reply lost at quit) only once.
    static QByteArray Report(ReportKind kind, const QByteArray& lid, const QByteArray& cid,
                             const QByteArray& payload);
    static constexpr int kReportIdSize = 16;
    // What a stored report is about, read back from its body; kind 0 for a body that is not a
    // report. item is the media item of a viewing report, the exam of an exam result.
    struct ReportHead {
        int kind = 0;  // the request kind: 110 viewing report, 111 exam result
        QByteArray lid, cid, item;
    };
    static ReportHead ReadReport(const QByteArray& body);
    // A body stored by the versions before reports carried an identity, with identity put in
    // after the device id; empty when body does not have that older form.
    static QByteArray WithIdentity(const QByteArray& body, const QByteArray& identity);
    // A viewing report's payload: the 12-byte media id, then each range as two big-endian int16.
    static QByteArray ViewingReport(const QByteArray& id, const QList<QPair<qint16, qint16>>& ranges);
    // An exam result's payload (uploaded as ReportKind::ExamResult when an attempt ends): the 12-byte exam
    // id, the count of right answers, then each answered question's 12-byte id and option index.
    // The count has one byte, read so by the publisher: more than 255 right answers say 255.
    static QByteArray ExamResult(const QByteArray& exam, int correct,
                                 const QList<QPair<QByteArray, quint8>>& answers);

    // Answers. Nothing in an answer is trusted beyond what these return.
    static int VersionNotice(const QByteArray& body);  // 0, NewVersion or VersionUnsupported
    struct CourseAnswer {
        // A JSON object with the package user document, and a whole course when it has "crs";
        // an answer that is not changes nothing stored.
        bool ok = false;
        bool hasCourse = false;  // "crs" with an info object and a content array
        QJsonObject info;
        QJsonArray data;
        bool hasSync = false;
        qint64 sync = 0;
        QJsonObject user;  // the package user document
        QString seg;       // a valid package access segment, or empty
        // info and data as the store keeps them, made with them so that storing a long course
        // serialises nothing more on the interface thread; empty: made when stored.
        QByteArray infoJson, dataJson;
    };
    static CourseAnswer ReadCourse(const QByteArray& body);
    struct Package {
        QByteArray lid;
        QString seg;
        QJsonObject data;
        QList<QPair<QByteArray, QJsonObject>> courses;  // course id, course info document
    };
    // Empty lid when the answer is not a well-formed package.
    static Package ReadActivation(const QByteArray& body);
    static int ReadWait(QNetworkReply* reply);
    // A picture name from the server is a plain file name, nothing that reaches another folder
    // or names a device: no "/", "\\", "..", ":", drive or absolute path, and none of the
    // Windows device names or a trailing dot or space, on every system alike.
    static bool SafePictureName(const QString& name);
    // The safe picture names of course documents: those of the entries (nested "items" first,
    // then "img", then "imgs"), in that order; unsafe ones are left out.
    static QStringList PictureNames(const QJsonArray& entries);

    // Collects the body of reply as it arrives, never more than cap bytes: a reply that
    // announces or sends more is aborted at once. done(body, whole) once the reply has finished;
    // whole is false (and body empty) for an answer over the cap.
    static void ReadBounded(QNetworkReply* reply, const std::function<void(const QByteArray&, bool)>& done,
                            qint64 cap = kAnswerCap);

    QNetworkReply* Get(const QString& path);
    QNetworkReply* Post(const QByteArray& body);

    // Asks for the newest version; done(NewVersion or VersionUnsupported) when there is
    // something to say, done(0) for anything else, including a network error.
    void CheckVersion(const std::function<void(int code)>& done);
    // Exam start: done(network error code, 0 for none; seconds to wait).
    void PostExam(const QByteArray& lid, const QByteArray& payload,
                  const std::function<void(int, int)>& done);
    // Stores the report, and sends it unless deferred. Returns the row id.
    qint64 Upload(ReportKind kind, const QByteArray& lid, const QByteArray& cid, const QByteArray& payload,
                  bool defer);
    // Queues one stored report; reports go out one at a time in the order queued, so the
    // publisher receives them in the order they were made.
    void Send(qint64 id, const QByteArray& body);
    // Queues every stored report that is not queued yet; none while the store still holds reports
    // without an identity (Store::ReportsIdentified), which the publisher would refuse.
    void Replay();
    // Exams of the package whose results wait in the queue, as 24 lower-case hex digits.
    static QSet<QString> PendingExamResults(const QByteArray& lid);
    // Reports queued or on their way to the publisher.
    int Sending() const { return queued_.size(); }
    // A status that says this very report can never be taken: a malformed or conflicting
    // report (400, 409, 422) or one about something gone for good (410). Any other answer,
    // a proxy's 401, 403, 404 or 407 among them, may change, and the report is kept.
    static bool RefusedForGood(int httpStatus);
    // A failure that would meet every report sent now (no answer, 5xx, 408, 429): the queue stops
    // at it, and what is left goes with the next report made or at the next start.
    static bool FailsEveryReport(int httpStatus);
    // Fetches a picture into folder unless it is there; done() in every case. An answer over
    // kPictureCap is not stored.
    void Image(const QString& folder, const QString& name, const std::function<void()>& done);
    // Every picture named by the entries, nested "items" first, fetched one after the other in
    // that order.
    void Images(const QString& folder, const QJsonArray& entries);

signals:
    // A report's answer was handled: delivered (its row deleted) or kept for a later try (the
    // next report made, or the next start); a report left unsent behind a failure that would
    // meet it too (FailsEveryReport) is kept as well.
    void Delivered(qint64 id);
    void Kept(qint64 id);
    // The publisher refused the report for good; its row is deleted.
    void Refused(qint64 id);
    // Besides Refused, for an exam result: the publisher will never count this attempt.
    void ExamResultRefused(const QByteArray& lid, const QByteArray& cid, const QByteArray& exam);

private:
    void SendNext();
    void ImagesInTurn(const QString& folder, QStringList names);
    // Deletes a report the publisher has answered for good; a row that cannot be deleted now
    // is remembered so that this session does not send it again.
    void Forget(qint64 id);

    QNetworkAccessManager* network_;
    QList<QPair<qint64, QByteArray>> outbox_;  // reports waiting to be sent, oldest first
    QList<qint64> queued_;                     // ids in the outbox or in flight
    QList<qint64> answered_;                   // answered for good, row not deleted yet
    // Reports not delivered at the last try, oldest first: they go again, ahead of the next
    // report made, rather than one after the other into the same answer.
    QList<QPair<qint64, QByteArray>> held_;
    bool sending_ = false;
};
