#include <QDir>
#include <QFile>
#include <QMap>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtEndian>
#include <csignal>

#include "common/StandInPublisher.h"
#include "common/TestMain.h"
#include "core/BuildSettings.h"
#include "core/CourseStore.h"
#include "core/Server.h"
#include "core/Store.h"

namespace {
int Rows() {
    QSqlQuery q;
    return q.exec("SELECT count(*) FROM uploads") && q.next() ? q.value(0).toInt() : -1;
}

// A viewing report payload: item id, then one range.
QByteArray ViewPayload(const QByteArray& mid, qint16 start, qint16 end) {
    QByteArray p = mid;
    char range[4];
    qToBigEndian<qint16>(start, range);
    qToBigEndian<qint16>(end, range + 2);
    return p + QByteArray(range, 4);
}

// The bodies of the queued reports, oldest first.
QList<QByteArray> StoredBodies() {
    QList<QByteArray> bodies;
    QSqlQuery q;
    if (q.exec("SELECT body FROM uploads ORDER BY id"))
        while (q.next()) bodies << q.value(0).toByteArray();
    return bodies;
}

// A store as the version before report identities left it, with reports queued.
void MakePreviousStore(const QString& path, const QByteArray& device, const QList<QByteArray>& bodies) {
    for (const char* part : {"", "-wal", "-shm"}) QFile::remove(path + part);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "previous");
        db.setDatabaseName(path);
        QVERIFY(db.open());
        QSqlQuery q(db);
        for (const char* statement :
             {"CREATE TABLE courses (lid BLOB, cid BLOB, data BLOB, info TEXT, path TEXT, sync INTEGER, "
              "star INTEGER, last INTEGER, PRIMARY KEY (lid, cid))",
              "CREATE TABLE downloads (id INTEGER PRIMARY KEY AUTOINCREMENT, lid BLOB, cid BLOB, mid BLOB, "
              "low INTEGER, size INTEGER, name TEXT)",
              "CREATE UNIQUE INDEX uniq ON downloads (lid, cid, mid, low)",
              "CREATE TABLE uploads (id INTEGER PRIMARY KEY AUTOINCREMENT, body BLOB)",
              "CREATE TABLE metas (id BLOB, key INTEGER, num INTEGER, buf BLOB, PRIMARY KEY (id, key))",
              "CREATE TABLE configs (key TEXT PRIMARY KEY, val BLOB)",
              "INSERT INTO configs (key, val) VALUES ('ver', '1')",
              "CREATE TABLE packages (lid BLOB PRIMARY KEY, seg TEXT, data TEXT)"})
            QVERIFY2(q.exec(statement), statement);
        q.prepare("INSERT INTO configs (key, val) VALUES ('devid', ?)");
        q.addBindValue(device);
        QVERIFY(q.exec());
        for (const QByteArray& body : bodies) {
            q.prepare("INSERT INTO uploads (body) VALUES (?)");
            q.addBindValue(body);
            QVERIFY(q.exec());
        }
        db.close();
    }
    QSqlDatabase::removeDatabase("previous");
}

void PointAt(int appPort) {
    BuildSettings b = BuildSettings::Compiled();
    b.app = QString("app.localhost:%1").arg(appPort);
    BuildSettings::Set(b);
}

}  // namespace

class TestServerNet : public QObject {
    Q_OBJECT
    std::unique_ptr<StandInPublisher> pub_;
    QByteArray lid_, cid_, mid_;
    QString code_;

    QJsonArray Reports() { return pub_->Control("GET", "/reports").value("reports").toArray(); }
    int LastSeq() {
        const QJsonArray log = pub_->Log();
        return log.isEmpty() ? 0 : log.last().toObject().value("seq").toInt();
    }
    // Posts of one request kind that reached the publisher after the log entry since.
    int Posts(int kind, int since) {
        int n = 0;
        for (const QJsonValue& e : pub_->Log(since))
            if (e.toObject().value("kind").toInt() == kind)
                ++n;
        return n;
    }
    static int FirstStart(const QJsonValue& report) {
        return report.toObject().value("ranges").toArray().first().toArray().first().toInt();
    }

    void Activate(Server& server) {
        QNetworkReply* reply = server.Post(Server::ActivationRequest(code_));
        QSignalSpy done(reply, &QNetworkReply::finished);
        QVERIFY(done.wait(20000));
        QCOMPARE(reply->error(), QNetworkReply::NoError);
        const Server::Package p = Server::ReadActivation(reply->readAll());
        reply->deleteLater();
        QCOMPARE(p.lid, lid_);
    }

private slots:
    void initTestCase() {
        pub_ = std::make_unique<StandInPublisher>();
        QVERIFY2(pub_->Ok(), qPrintable(pub_->Error()));
        PointAt(pub_->AppPort());
        QVERIFY(Store::Open());
        const QJsonObject single = pub_->Codes().value("packages").toArray().first().toObject();
        lid_ = QByteArray::fromHex(single.value("lid").toString().toLatin1());
        code_ = single.value("code").toString();
        cid_ = QByteArray::fromHex(
            single.value("courses").toArray().first().toObject().value("cid").toString().toLatin1());
        mid_ = QByteArray::fromHex(pub_->Entry("colour/welcome").value("_id").toString().toLatin1());
        QCOMPARE(lid_.size(), 12);
        QCOMPARE(cid_.size(), 12);
        QCOMPARE(mid_.size(), 12);
    }
    void cleanupTestCase() {
        Store::Close();
        pub_.reset();
    }

    // Runs before the stand-in's CA is trusted: an unknown CA fails like a network error.
    void unknownCertificateAuthorityKeepsReports() {
        Server server;
        QSignalSpy kept(&server, &Server::Kept);
        const qint64 id =
            server.Upload(Server::ReportKind::Viewing, lid_, cid_, ViewPayload(mid_, 0, 2), false);
        QVERIFY(id > 0);
        QVERIFY(kept.wait(20000));
        QCOMPARE(Rows(), 1);
        QVERIFY(QSqlQuery().exec("DELETE FROM uploads"));
        QVERIFY(Server::TrustCa(pub_->CaPath()));
    }

    void activation() {
        Server server;
        Activate(server);
        QNetworkReply* reply = server.Post(Server::ActivationRequest("QX-WRONG-CODE"));
        QSignalSpy done(reply, &QNetworkReply::finished);
        QVERIFY(done.wait(20000));
        QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 404);
        reply->deleteLater();
    }

    void versionAnswers_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("code");
        const int v = Server::kVersion;
        auto answer = [](int minimum, int latest) {
            return QString(StandInPublisher::VersionAnswer(minimum, latest));
        };
        QTest::newRow("new") << answer(v - 3, v + 1) << 1;
        QTest::newRow("unsupported") << answer(v + 1, v + 2) << 550;
        QTest::newRow("current") << answer(v - 3, v) << 0;
        QTest::newRow("1-2-3") << "1-2-3" << 0;
        QTest::newRow("garbage") << "\x01\x02zz" << 0;
    }
    void versionAnswers() {
        QFETCH(QString, answer);
        QFETCH(int, code);
        QVERIFY(!pub_->Control("POST", "/version", {{"answer", answer}}).contains("error"));
        Server server;
        int got = -1;
        server.CheckVersion([&got](int c) { got = c; });
        QTRY_VERIFY_WITH_TIMEOUT(got != -1, 20000);
        QCOMPARE(got, code);
    }

    void offlineReportsArriveOnceInOrder() {
        Server server;
        Activate(server);
        pub_->Control("POST", "/reset", {{"keep", QJsonArray{"activations"}}});
        QVERIFY(pub_->AddFault({{"host", "app"}, {"kind", 110}, {"status", 503}, {"count", -1}}));
        QSignalSpy kept(&server, &Server::Kept);
        for (qint16 i = 0; i < 3; ++i)
            server.Upload(Server::ReportKind::Viewing, lid_, cid_, ViewPayload(mid_, i, qint16(i + 1)),
                          false);
        // Every answer is in before the faults go, so this instance sends nothing later.
        QTRY_COMPARE_WITH_TIMEOUT(kept.count(), 3, 20000);
        QCOMPARE(Rows(), 3);
        QCOMPARE(Reports().size(), 0);

        QVERIFY(pub_->ClearFaults());
        const int since = LastSeq();
        Server next;  // the next start
        QSignalSpy delivered(&next, &Server::Delivered);
        next.Replay();
        next.Replay();  // a second replay while the first runs sends nothing twice
        // Reports go out in order, so anything sent twice goes out before this last one.
        const qint64 last =
            next.Upload(Server::ReportKind::Viewing, lid_, cid_, ViewPayload(mid_, 3, 4), false);
        QTRY_VERIFY_WITH_TIMEOUT(!delivered.isEmpty() && delivered.last().at(0).toLongLong() == last, 20000);
        QCOMPARE(delivered.count(), 4);
        QCOMPARE(Rows(), 0);
        // Counted on the wire: the publisher would take a repeated report once and hide it.
        QCOMPARE(Posts(110, since), 4);
        const QJsonArray reports = Reports();
        QCOMPARE(reports.size(), 4);
        for (int i = 0; i < 4; ++i) QCOMPARE(FirstStart(reports[i]), i);
    }

    void deferredReportWaitsForNextStart() {
        pub_->Control("POST", "/reset", {{"keep", QJsonArray{"activations"}}});
        Server server;
        QSignalSpy delivered(&server, &Server::Delivered);
        server.Upload(Server::ReportKind::Viewing, lid_, cid_, ViewPayload(mid_, 4, 6), true);
        // Reports go out in order: had the deferred one been sent, it would arrive first.
        server.Upload(Server::ReportKind::Viewing, lid_, cid_, ViewPayload(mid_, 7, 8), false);
        QVERIFY(delivered.wait(20000));
        QCOMPARE(Rows(), 1);
        QCOMPARE(Reports().size(), 1);
        QCOMPARE(FirstStart(Reports()[0]), 7);
        server.Replay();
        QTRY_COMPARE_WITH_TIMEOUT(delivered.count(), 2, 20000);
        QCOMPARE(Rows(), 0);
        QCOMPARE(FirstStart(Reports()[1]), 4);
    }

    // Two instances on one store replay the same reports: each is sent by both, and the
    // publisher takes each once by its identity.
    void twoInstancesOnOneStoreDeliverEachReportOnce() {
        pub_->Control("POST", "/reset", {{"keep", QJsonArray{"activations"}}});
        Server first, second;
        for (qint16 i = 0; i < 3; ++i)
            first.Upload(Server::ReportKind::Viewing, lid_, cid_, ViewPayload(mid_, i, qint16(i + 1)), true);
        const int since = LastSeq();
        QSignalSpy firstDone(&first, &Server::Delivered), secondDone(&second, &Server::Delivered);
        first.Replay();
        second.Replay();
        QTRY_COMPARE_WITH_TIMEOUT(firstDone.count(), 3, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(secondDone.count(), 3, 20000);
        QCOMPARE(Posts(110, since), 6);
        const QJsonArray reports = Reports();
        QCOMPARE(reports.size(), 3);
        for (int i = 0; i < 3; ++i) QCOMPARE(FirstStart(reports[i]), i);
        QCOMPARE(Rows(), 0);
    }

    // A delivered report whose row cannot be deleted is not sent again in the same session;
    // the next replay deletes it without sending.
    void undeletableReportIsNotSentAgain() {
        pub_->Control("POST", "/reset", {{"keep", QJsonArray{"activations"}}});
        QVERIFY(
            QSqlQuery().exec("CREATE TEMP TRIGGER keep_uploads BEFORE DELETE ON uploads "
                             "BEGIN SELECT RAISE(ABORT, 'store busy'); END"));
        Server server;
        QSignalSpy delivered(&server, &Server::Delivered);
        const int since = LastSeq();
        server.Upload(Server::ReportKind::Viewing, lid_, cid_, ViewPayload(mid_, 1, 2), false);
        QVERIFY(delivered.wait(20000));
        QCOMPARE(Rows(), 1);
        server.Replay();
        // Reports go out in order, so a resent first report would reach the publisher before
        // this one is answered.
        server.Upload(Server::ReportKind::Viewing, lid_, cid_, ViewPayload(mid_, 3, 4), false);
        QTRY_COMPARE_WITH_TIMEOUT(delivered.count(), 2, 20000);
        QCOMPARE(Posts(110, since), 2);
        QCOMPARE(Rows(), 2);

        QVERIFY(QSqlQuery().exec("DROP TRIGGER keep_uploads"));
        server.Replay();
        QCOMPARE(Rows(), 0);
        QCOMPARE(Posts(110, since), 2);
        QCOMPARE(Reports().size(), 2);
    }

    // A report is dropped only on an answer that says it can never be taken. Whatever a proxy, a
    // portal or a maintenance page may answer (401, 403, 404, 407) keeps it, as do a time-out, a
    // request to slow down and a server error.
    void refusedReportIsDropped_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("kept");
        QTest::newRow("400 bad request") << 400 << false;
        QTest::newRow("409 conflict") << 409 << false;
        QTest::newRow("410 gone") << 410 << false;
        QTest::newRow("422 unprocessable") << 422 << false;
        QTest::newRow("401 portal login") << 401 << true;
        QTest::newRow("403 proxy forbids") << 403 << true;
        QTest::newRow("404 maintenance page") << 404 << true;
        QTest::newRow("407 proxy login") << 407 << true;
        QTest::newRow("408 time-out") << 408 << true;
        QTest::newRow("429 slow down") << 429 << true;
        QTest::newRow("500 server error") << 500 << true;
        QTest::newRow("503 unavailable") << 503 << true;
    }
    void refusedReportIsDropped() {
        QFETCH(int, status);
        QFETCH(bool, kept);
        QVERIFY(QSqlQuery().exec("DELETE FROM uploads"));
        QVERIFY(pub_->AddFault({{"host", "app"}, {"kind", 110}, {"status", status}}));
        Server server;
        QSignalSpy keptSpy(&server, &Server::Kept), refusedSpy(&server, &Server::Refused);
        server.Upload(Server::ReportKind::Viewing, lid_, cid_, ViewPayload(mid_, 1, 2), false);
        QTRY_COMPARE_WITH_TIMEOUT(keptSpy.count() + refusedSpy.count(), 1, 20000);
        QCOMPARE(keptSpy.count(), int(kept));
        QCOMPARE(Rows(), int(kept));
        // A refused report does not come back at the next start.
        QSignalSpy delivered(&server, &Server::Delivered);
        server.Replay();
        QTRY_COMPARE_WITH_TIMEOUT(delivered.count(), int(kept), 20000);
        QCOMPARE(Rows(), 0);
        QVERIFY(pub_->ClearFaults());
    }

    // A failure that would meet every report stops the queue: the reports behind it are not sent
    // into it one request each. A 4xx may concern one report alone, so the others go on past it.
    // Either way what was kept goes again, in the order made, ahead of the next report.
    void keptReportHoldsTheRestBack_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("tries");  // requests that met the fault
        QTest::newRow("503 holds the rest") << 503 << 1;
        QTest::newRow("403 lets the rest try") << 403 << 3;
    }
    void keptReportHoldsTheRestBack() {
        QFETCH(int, status);
        QFETCH(int, tries);
        pub_->Control("POST", "/reset", {{"keep", QJsonArray{"activations"}}});
        QVERIFY(QSqlQuery().exec("DELETE FROM uploads"));
        QVERIFY(pub_->AddFault({{"host", "app"}, {"kind", 110}, {"status", status}, {"count", -1}}));
        Server server;
        QSignalSpy kept(&server, &Server::Kept), delivered(&server, &Server::Delivered);
        const int since = LastSeq();
        for (qint16 i = 0; i < 3; ++i)
            server.Upload(Server::ReportKind::Viewing, lid_, cid_, ViewPayload(mid_, i, qint16(i + 1)),
                          false);
        QTRY_COMPARE_WITH_TIMEOUT(kept.count(), 3, 20000);
        QCOMPARE(server.Sending(), 0);
        QCOMPARE(Rows(), 3);
        QTRY_COMPARE_WITH_TIMEOUT(Posts(110, since), tries, 20000);

        QVERIFY(pub_->ClearFaults());
        const qint64 last =
            server.Upload(Server::ReportKind::Viewing, lid_, cid_, ViewPayload(mid_, 3, 4), false);
        QTRY_VERIFY_WITH_TIMEOUT(!delivered.isEmpty() && delivered.last().at(0).toLongLong() == last, 20000);
        QCOMPARE(delivered.count(), 4);
        QCOMPARE(Rows(), 0);
        // The tries that met the fault, then each report once.
        QTRY_COMPARE_WITH_TIMEOUT(Posts(110, since), tries + 4, 20000);
        const QJsonArray reports = Reports();
        QCOMPARE(reports.size(), 4);
        for (int i = 0; i < 4; ++i) QCOMPARE(FirstStart(reports[i]), i);
    }

    // An ended exam: the result goes through the report queue, the publisher marks it, and the
    // pass kept in the package user document is the one the publisher's next answer carries.
    void passedExamIsUploadedAndKept() {
        Server server;
        QNetworkReply* reply = server.Post(Server::ActivationRequest(code_));
        QSignalSpy activated(reply, &QNetworkReply::finished);
        QVERIFY(activated.wait(20000));
        const Server::Package package = Server::ReadActivation(reply->readAll());
        reply->deleteLater();
        QVERIFY(CourseStore::AddPackage(package, TestEnv::Root() + "/courses"));

        const QJsonObject final = pub_->Entry("colour/final");
        const QByteArray exam = QByteArray::fromHex(final.value("_id").toString().toLatin1());
        QList<QPair<QByteArray, quint8>> answers;
        for (const QJsonValue& q : final.value("items").toArray())
            answers.append({QByteArray::fromHex(q.toObject().value("_id").toString().toLatin1()), 0});
        QVERIFY(answers.size() >= 5);
        answers.last().second = 1;  // one wrong answer of five still reaches the mark of 60
        QSignalSpy delivered(&server, &Server::Delivered);
        server.Upload(Server::ReportKind::ExamResult, lid_, cid_,
                      Server::ExamResult(exam, quint8(answers.size() - 1), answers), false);
        QVERIFY(delivered.wait(20000));
        QCOMPARE(Rows(), 0);
        const QJsonObject report = Reports().last().toObject();
        QCOMPARE(report.value("kind").toInt(), 111);
        QCOMPARE(report.value("exam").toString(), QString(exam.toHex()));
        QCOMPARE(report.value("correct").toInt(), answers.size() - 1);
        QCOMPARE(report.value("counted").toInt(), answers.size() - 1);
        QCOMPARE(report.value("answers").toArray().last().toObject().value("opt").toInt(), 1);
        QVERIFY(report.value("passed").toBool());

        CourseStore::Course course;
        QVERIFY(CourseStore::Read(lid_, cid_, &course));
        const QJsonObject user =
            CourseStore::AddPassedExam(lid_, QJsonDocument::fromJson(course.user).object(), exam);
        QCOMPARE(user.value("exams").toArray(), QJsonArray{QString(exam.toHex())});
        QVERIFY(CourseStore::Read(lid_, cid_, &course));
        QCOMPARE(QJsonDocument::fromJson(course.user).object(), user);

        reply = server.Post(Server::CourseRequest(lid_, cid_, 0));
        QSignalSpy answered(reply, &QNetworkReply::finished);
        QVERIFY(answered.wait(20000));
        QCOMPARE(Server::ReadCourse(reply->readAll()).user, user);
        reply->deleteLater();
    }

    // The process is killed (not closed) between making reports and their delivery.
    void killedProcessLosesNoReport() {
        pub_->Control("POST", "/reset", {{"keep", QJsonArray{"activations"}}});
        QVERIFY(pub_->AddFault({{"host", "app"}, {"stall", "accept"}, {"seconds", 30}, {"count", -1}}));
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QX_REPORT_CHILD", QString::number(pub_->AppPort()));
        env.insert("QX_CHILD_LID", lid_.toHex());
        env.insert("QX_CHILD_CID", cid_.toHex());
        env.insert("QX_CHILD_MID", mid_.toHex());
        env.insert("QX_CHILD_CA", pub_->CaPath());
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(child.waitForReadyRead(30000));
        QCOMPARE(child.readLine().trimmed(), QByteArray("made"));
        ::kill(pid_t(child.processId()), SIGKILL);
        QVERIFY(child.waitForFinished(10000));
        QVERIFY(pub_->ClearFaults());

        QCOMPARE(Rows(), 2);  // both reports survived in the store
        Server next;
        QSignalSpy delivered(&next, &Server::Delivered);
        next.Replay();
        QTRY_COMPARE_WITH_TIMEOUT(delivered.count(), 2, 20000);
        QCOMPARE(Rows(), 0);
        const QJsonArray reports = Reports();
        QCOMPARE(reports.size(), 2);
        QCOMPARE(FirstStart(reports[0]), 10);
        QCOMPARE(FirstStart(reports[1]), 20);
    }

    // A server that takes the request and never answers: the transfer time-out ends the
    // report's and the version check's replies long before the stall would.
    void stalledServerTimesOut() {
        for (const QJsonValue& kind : {QJsonValue(110), QJsonValue("version")})
            QVERIFY(pub_->AddFault(
                {{"host", "app"}, {"kind", kind}, {"stall", "accept"}, {"seconds", 60}, {"count", -1}}));
        Server server;
        server.Network()->setTransferTimeout(500);
        QSignalSpy kept(&server, &Server::Kept);
        server.Upload(Server::ReportKind::Viewing, lid_, cid_, ViewPayload(mid_, 1, 2), false);
        int got = -1;
        server.CheckVersion([&got](int c) { got = c; });
        QVERIFY(kept.wait(15000));
        QCOMPARE(Rows(), 1);  // kept for the next start
        QTRY_COMPARE_WITH_TIMEOUT(got, 0, 15000);
        QVERIFY(pub_->ClearFaults());
        QVERIFY(QSqlQuery().exec("DELETE FROM uploads"));
    }

    void examWait_data() {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<int>("wait");
        QTest::newRow("120") << QJsonValue(120) << 120;
        QTest::newRow("none") << QJsonValue(QJsonValue::Null) << 0;
        QTest::newRow("not a number") << QJsonValue("soon") << 0;
    }
    void examWait() {
        QFETCH(QJsonValue, value);
        QFETCH(int, wait);
        pub_->Control("POST", "/x-wait", {{"value", value}});
        Server server;
        const QByteArray exam =
            QByteArray::fromHex(pub_->Entry("colour/final").value("_id").toString().toLatin1());
        int error = -1, got = -1;
        server.PostExam(lid_, exam, [&](int e, int w) {
            error = e;
            got = w;
        });
        QTRY_VERIFY_WITH_TIMEOUT(error != -1, 20000);
        QCOMPARE(error, 0);
        QCOMPARE(got, wait);
    }

    void pictures() {
        Server server;
        const QString folder = TestEnv::Root() + "/course/data";
        QVERIFY(QDir().mkpath(folder));
        const int since = pub_->Log().isEmpty() ? 0 : pub_->Log().last().toObject().value("seq").toInt();
        bool done = false;
        server.Image(folder, "talk-cover.jpg", [&done] { done = true; });
        QTRY_VERIFY_WITH_TIMEOUT(done, 20000);
        QVERIFY(QFileInfo(folder + "/talk-cover.jpg").size() > 100);

        // Present pictures are not fetched again; hostile names are never asked for nor written.
        for (const QString& name : {QString("talk-cover.jpg"), QString("../evil.png"), QString("a/b.png"),
                                    QString("..\\evil.png"), QString("/etc/passwd"), QString("C:evil.png")}) {
            done = false;
            server.Image(folder, name, [&done] { done = true; });
            QVERIFY(done);
        }
        done = false;
        server.Image(folder, "no-such-picture.png", [&done] { done = true; });
        QTRY_VERIFY_WITH_TIMEOUT(done, 20000);
        QVERIFY(!QFile::exists(folder + "/no-such-picture.png"));
        QVERIFY(!QFile::exists(TestEnv::Root() + "/course/evil.png"));
        int imgRequests = 0;
        for (const QJsonValue& e : pub_->Log(since))
            if (e.toObject().value("path").toString().startsWith("/img/"))
                ++imgRequests;
        QCOMPARE(imgRequests, 2);  // the first fetch and the missing picture
    }

    // Reports the version before the identity queued: opening the store gives each one an
    // identity, once, and the publisher takes each once however often it is replayed.
    void previousVersionsReportsArriveOnce_data() {
        QTest::addColumn<QList<int>>("kinds");
        QTest::newRow("viewing report") << QList<int>{110};
        QTest::newRow("exam result") << QList<int>{111};
        QTest::newRow("both, twice each") << QList<int>{110, 111, 110, 111};
    }
    void previousVersionsReportsArriveOnce() {
        QFETCH(QList<int>, kinds);
        pub_->Control("POST", "/reset", {{"keep", QJsonArray{"activations"}}});
        const QByteArray device = Store::DeviceId();
        const QJsonObject checkpoint = pub_->Entry("colour/checkpoint");
        const QByteArray exam = QByteArray::fromHex(checkpoint.value("_id").toString().toLatin1());
        // Every answer wrong: recorded, and no pass that later tests would find.
        QList<QPair<QByteArray, quint8>> answers;
        for (const QJsonValue& q : checkpoint.value("items").toArray())
            answers.append({QByteArray::fromHex(q.toObject().value("_id").toString().toLatin1()), 1});
        QList<QByteArray> bodies;
        for (int i = 0; i < kinds.size(); ++i) {
            // Kind, format, device id, then straight on with the package: no identity.
            const QByteArray head = QByteArray(1, char(kinds[i])) + '\x01' + device + lid_ + cid_;
            bodies << head + (kinds[i] == 110 ? ViewPayload(mid_, qint16(10 * i), qint16(10 * i + 1))
                                              : Server::ExamResult(exam, 0, answers));
        }
        Store::Close();
        MakePreviousStore(Store::FilePath(), device, bodies);
        QVERIFY(Store::Open());
        const QList<QByteArray> identified = StoredBodies();
        QCOMPARE(identified.size(), bodies.size());
        for (int i = 0; i < bodies.size(); ++i) {
            QCOMPARE(identified[i].size(), bodies[i].size() + Server::kReportIdSize);
            QCOMPARE(identified[i].left(18) + identified[i].mid(34), bodies[i]);
        }
        // Given once: opening the store again changes nothing.
        Store::Close();
        QVERIFY(Store::Open());
        QCOMPARE(StoredBodies(), identified);

        // Two instances on the store both send every report; the publisher takes each once.
        const int since = LastSeq();
        Server first, second;
        QSignalSpy firstDone(&first, &Server::Delivered), secondDone(&second, &Server::Delivered);
        first.Replay();
        second.Replay();
        QTRY_COMPARE_WITH_TIMEOUT(firstDone.count(), bodies.size(), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(secondDone.count(), bodies.size(), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(Posts(110, since) + Posts(111, since), 2 * bodies.size(), 20000);
        const QJsonArray reports = Reports();
        QCOMPARE(reports.size(), bodies.size());
        for (int i = 0; i < bodies.size(); ++i) {
            const QJsonObject report = reports[i].toObject();
            QCOMPARE(report.value("kind").toInt(), kinds[i]);
            QCOMPARE(report.value("rid").toString(), QString(identified[i].mid(18, 16).toHex()));
            if (kinds[i] == 110)
                QCOMPARE(FirstStart(report), 10 * i);
            else
                QCOMPARE(report.value("exam").toString(), QString(exam.toHex()));
        }
        QCOMPARE(Rows(), 0);
    }

    void imagesWalksNestedItemsFirst() {
        Server server;
        const QString folder = TestEnv::Root() + "/nested/data";
        QVERIFY(QDir().mkpath(folder));
        const QJsonArray entries{QJsonObject{{"img", "welcome.jpg"},
                                             {"imgs", QJsonArray{"chart-1.png"}},
                                             {"items", QJsonArray{QJsonObject{{"img", "talk-cover.jpg"}}}}}};
        const QJsonArray log = pub_->Log();
        const int since = log.isEmpty() ? 0 : log.last().toObject().value("seq").toInt();
        server.Images(folder, entries);
        QTRY_COMPARE_WITH_TIMEOUT(pub_->Log(since).size(), 3, 20000);
        // The log lists requests as they end; the order they came in is what the walk decides.
        QMap<int, QString> arrived;
        for (const QJsonValue& e : pub_->Log(since))
            arrived.insert(e.toObject().value("arrival").toInt(), e.toObject().value("path").toString());
        QCOMPARE(arrived.values(),
                 QStringList({"/img/talk-cover.jpg", "/img/welcome.jpg", "/img/chart-1.png"}));
    }
};

namespace {
// The child of killedProcessLosesNoReport: makes two reports against a stalled server, says
// so, and waits to be killed.
int ReportChild() {
    QCoreApplication::setApplicationName("Quorvex");
    PointAt(qEnvironmentVariableIntValue("QX_REPORT_CHILD"));
    Server::TrustCa(qEnvironmentVariable("QX_CHILD_CA"));
    if (!Store::Open())
        return 2;
    Server server;
    const QByteArray lid = QByteArray::fromHex(qgetenv("QX_CHILD_LID"));
    const QByteArray cid = QByteArray::fromHex(qgetenv("QX_CHILD_CID"));
    const QByteArray mid = QByteArray::fromHex(qgetenv("QX_CHILD_MID"));
    server.Upload(Server::ReportKind::Viewing, lid, cid, ViewPayload(mid, 10, 11), false);
    server.Upload(Server::ReportKind::Viewing, lid, cid, ViewPayload(mid, 20, 21), false);
    printf("made\n");
    fflush(stdout);
    return QCoreApplication::exec();
}
}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsSet("QX_REPORT_CHILD")) {
        // Same HOME and data folder as the parent, which set them before starting it.
        QApplication app(argc, argv);
        return ReportChild();
    }
    TestEnv::Isolate();
    QApplication app(argc, argv);
    QApplication::setApplicationName("Quorvex");
    InitResources();
    TestServerNet test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_server_net.moc"
