#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkReply>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>

#include "app/Win.h"
#include "common/FakeEngine.h"
#include "common/RecordingPlatform.h"
#include "common/StandInPublisher.h"
#include "common/TestMain.h"
#include "core/Bidi.h"
#include "core/BuildSettings.h"
#include "core/CourseJson.h"
#include "core/CourseStore.h"
#include "core/Server.h"
#include "core/Settings.h"
#include "core/Store.h"
#include "library/SCourse.h"
#include "library/WAddCourse.h"
#include "library/WExam.h"
#include "library/WMedia.h"
#include "library/WSide.h"
#include "overlays/MError.h"
#include "platform/Platform.h"
#include "player/MImage.h"
#include "player/MVideo.h"
#include "player/WMain.h"
#include "widgets/WDialog.h"

namespace {
QJsonObject StoredDoc(const QString& sql, const QByteArray& key) {
    QSqlQuery q;
    q.prepare(sql);
    q.addBindValue(key);
    return q.exec() && q.next() ? QJsonDocument::fromJson(q.value(0).toByteArray()).object() : QJsonObject();
}

// The older program's store "qx.db" in folder, holding one course with its info and folder.
void MakeOldStore(const QString& folder, const QByteArray& lid, const QByteArray& cid) {
    {
        QSqlDatabase old = QSqlDatabase::addDatabase("QSQLITE", "old");
        old.setDatabaseName(QDir(folder).filePath("qx.db"));
        QVERIFY(old.open());
        QSqlQuery q(old);
        QVERIFY(
            q.exec("CREATE TABLE courses (lid BLOB, cid BLOB, data BLOB, info TEXT, path TEXT, "
                   "PRIMARY KEY (lid, cid))"));
        q.prepare("INSERT INTO courses (lid, cid, info, path) VALUES (?, ?, ?, ?)");
        q.addBindValue(lid);
        q.addBindValue(cid);
        q.addBindValue(R"({"name":"Colour and Light"})");
        q.addBindValue(QDir(folder).filePath("course/"));
        QVERIFY(q.exec());
        old.close();
    }
    QSqlDatabase::removeDatabase("old");
}
}  // namespace

// Opening a course against the stand-in publisher: what is stored, what is shown, what is sent.
class TestCourseSync : public QObject {
    Q_OBJECT
    std::unique_ptr<StandInPublisher> pub_;
    std::unique_ptr<Settings> settings_;
    std::unique_ptr<Win> win_;
    QByteArray lid_, cid_;

    QVariant Column(const QString& column) {
        QSqlQuery q;
        q.prepare("SELECT " + column + " FROM courses WHERE lid = ? AND cid = ?");
        q.addBindValue(lid_);
        q.addBindValue(cid_);
        return q.exec() && q.next() ? q.value(0) : QVariant();
    }
    int Requests(int kind, int since) {
        int n = 0;
        for (const QJsonValue& e : pub_->Log(since))
            if (e.toObject().value("kind").toInt() == kind)
                ++n;
        return n;
    }
    int LastSeq() {
        const QJsonArray log = pub_->Log();
        return log.isEmpty() ? 0 : log.last().toObject().value("seq").toInt();
    }
    void Activate() {
        Server server;
        QNetworkReply* reply = server.Post(Server::ActivationRequest(
            pub_->Codes().value("packages").toArray().first().toObject().value("code").toString()));
        QSignalSpy done(reply, &QNetworkReply::finished);
        QVERIFY(done.wait(20000));
        QVERIFY(WAddCourse::Store(Server::ReadActivation(reply->readAll())));
        reply->deleteLater();
    }
    void NewWin() {
        win_.reset();
        win_ = std::make_unique<Win>();
    }
    void Open() {
        win_->Course(lid_, cid_);
        QTRY_VERIFY_WITH_TIMEOUT(!win_->Side()->isEnabled() || win_->Side()->Course(), 1000);
        QTRY_VERIFY_WITH_TIMEOUT(win_->Side()->isEnabled(), 20000);
    }
    bool CourseShown() { return win_->Side()->Course() && win_->Side()->Course()->isVisible(); }
    // After a first opening: stored documents, stamp and user document that no answer sends, so
    // any write of an answer shows.
    void StoreMarkers() {
        Open();
        win_->CloseCourse(0, 0, QString());
        QSqlQuery edit;
        edit.prepare("UPDATE packages SET data = '{\"exams\":[\"local\"]}', seg = ? WHERE lid = ?");
        edit.addBindValue(QString(32, '0'));
        edit.addBindValue(lid_);
        QVERIFY(edit.exec());
        QVERIFY(QSqlQuery().exec("UPDATE courses SET data = '[{\"type\":\"vid\"}]', sync = 1"));
    }
    void VerifyMarkersKept() {
        QCOMPARE(Column("data").toByteArray(), QByteArray("[{\"type\":\"vid\"}]"));
        QCOMPARE(Column("sync").toLongLong(), 1);
        QCOMPARE(StoredDoc("SELECT data FROM packages WHERE lid = ?", lid_),
                 (QJsonObject{{"exams", QJsonArray{"local"}}}));
        QSqlQuery seg;
        seg.prepare("SELECT seg FROM packages WHERE lid = ?");
        seg.addBindValue(lid_);
        QVERIFY(seg.exec() && seg.next());
        QCOMPARE(seg.value(0).toString(), QString(32, '0'));
    }
    // The checkpoint passed here and its result queued, not yet sent: what a kill while the
    // result was on its way leaves. The lecture and the final exam sit behind it.
    void PassCheckpointHere() {
        const QJsonObject checkpoint = pub_->Entry("colour/checkpoint");
        const QByteArray exam = QByteArray::fromHex(checkpoint.value("_id").toString().toLatin1());
        QList<QPair<QByteArray, quint8>> answers;
        for (const QJsonValue& q : checkpoint.value("items").toArray())
            answers.append({QByteArray::fromHex(q.toObject().value("_id").toString().toLatin1()), 0});
        win_->Client()->Upload(Server::ReportKind::ExamResult, lid_, cid_,
                               Server::ExamResult(exam, answers.size(), answers), true);
        CourseStore::AddPassedExam(lid_, CourseStore::User(lid_), exam);
    }
    // An item of the open course by its label in the demo.
    WContent* Item(const QString& label) {
        const QByteArray id = QByteArray::fromHex(pub_->Entry(label).value("_id").toString().toLatin1());
        if (SCourse* course = win_->Side()->Course())
            for (WContent* item : course->Items())
                if (item->id == id)
                    return item;
        return nullptr;
    }
    // The passes of the stored package user document.
    QStringList Passes() {
        QStringList passes;
        for (const QJsonValue& v : CourseStore::User(lid_).value("exams").toArray()) passes << v.toString();
        return passes;
    }
    WDialog* ShownDialog() {
        for (WDialog* d : win_->findChildren<WDialog*>())
            if (d->isVisible())
                return d;
        return nullptr;
    }
    static QString Texts(QWidget* dialog) {
        QStringList texts;
        for (QLabel* label : dialog->findChildren<QLabel*>()) texts << label->text();
        return texts.join('\n');
    }

    // The app server's log entry of the last course data request since seq.
    QJsonObject CourseRequestLog(int since) {
        QJsonObject last;
        for (const QJsonValue& e : pub_->Log(since))
            if (e.toObject().value("kind").toInt() == 11)
                last = e.toObject();
        return last;
    }

private slots:
    void initTestCase() {
        pub_ = std::make_unique<StandInPublisher>();
        QVERIFY2(pub_->Ok(), qPrintable(pub_->Error()));
        QVERIFY(pub_->Use());
        lid_ = pub_->SinglePackageId();
        cid_ = pub_->SingleCourseId();
    }
    void init() {
        TestEnv::FreshDataFolder();
        QVERIFY(Store::Open());
        settings_ = std::make_unique<Settings>();
        Platform::Install(new RecordingPlatform);
        pub_->Reset();
        Activate();
        NewWin();
    }
    void cleanup() {
        win_.reset();
        Platform::Install(nullptr);
        settings_.reset();
        Store::Close();
    }

    void firstOpeningStoresTheDocuments() {
        Open();
        QVERIFY(CourseShown());
        QVERIFY(win_->Session()->CourseOpen());
        QCOMPARE(win_->Session()->CourseName(), QString("Colour and Light"));
        const QJsonArray data = QJsonDocument::fromJson(Column("data").toByteArray()).array();
        QVERIFY(data.size() > 5);
        QVERIFY(Column("sync").toLongLong() > 0);
        QVERIFY(Column("last").toLongLong() > 0);
        QVERIFY(!win_->Side()->Course()->Items().isEmpty());
        // The cover picture arrives and the player area shows it; item pictures follow.
        const QString dataFolder = Column("path").toString() + "data/";
        const QString cover =
            StoredDoc("SELECT info FROM courses WHERE lid = ?", lid_).value("img").toString();
        QVERIFY(!cover.isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(dataFolder + cover), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(win_->Main()->Image()->isVisible(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(dataFolder + "talk-cover.jpg"), 20000);
    }

    void currentStampKeepsDocumentsButReplacesUserDocument() {
        Open();
        const QByteArray data = Column("data").toByteArray();
        const qint64 sync = Column("sync").toLongLong();
        win_->CloseCourse(0, 0, QString());
        // Something the server does not know of: the answer's user document wins.
        QSqlQuery edit;
        edit.prepare("UPDATE packages SET data = '{\"exams\":[\"local\"]}' WHERE lid = ?");
        edit.addBindValue(lid_);
        QVERIFY(edit.exec());
        QVERIFY(QSqlQuery().exec("UPDATE courses SET data = '[{\"type\":\"vid\"}]'"));
        Open();
        QVERIFY(CourseShown());
        QCOMPARE(Column("data").toByteArray(), QByteArray("[{\"type\":\"vid\"}]"));  // no "crs": kept
        QCOMPARE(Column("sync").toLongLong(), sync);
        QCOMPARE(StoredDoc("SELECT data FROM packages WHERE lid = ?", lid_),
                 (QJsonObject{{"exams", QJsonArray()}}));
        Q_UNUSED(data);
    }

    void changedCourseIsReplaced() {
        Open();
        const qint64 sync = Column("sync").toLongLong();
        win_->CloseCourse(0, 0, QString());
        const QJsonObject changed =
            pub_->Control("POST", "/course-changed", {{"cid", QString(cid_.toHex())}});
        QVERIFY(changed.value("sync").toDouble() > sync);
        Open();
        QCOMPARE(Column("sync").toLongLong(), qint64(changed.value("sync").toDouble()));
    }

    void migratedCourseSendsZeroAndIsFilled() {
        QVERIFY(QSqlQuery().exec("DELETE FROM packages"));
        QVERIFY(QSqlQuery().exec("UPDATE courses SET data = NULL, sync = NULL, last = NULL"));
        Open();
        QVERIFY(CourseShown());
        QVERIFY(QJsonDocument::fromJson(Column("data").toByteArray()).array().size() > 5);
        QSqlQuery seg;
        seg.prepare("SELECT seg FROM packages WHERE lid = ?");
        seg.addBindValue(lid_);
        QVERIFY(seg.exec() && seg.next());
        QCOMPARE(seg.value(0).toString(),
                 pub_->Codes().value("packages").toArray().first().toObject().value("seg").toString());
    }

    void secondOpeningWhileBusyDoesNothing() {
        // Headers then silence: the client cannot retry it as a dropped connection.
        QVERIFY(pub_->AddFault({{"host", "app"}, {"kind", 11}, {"stall", "headers"}, {"seconds", 1}}));
        const int since = LastSeq();
        win_->Course(lid_, cid_);
        win_->Course(lid_, cid_);
        QVERIFY(!win_->Side()->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(win_->Side()->isEnabled(), 20000);
        // Every request the two calls made has ended (the publisher logs one before it closes
        // the connection); a later opening, marked by a fault of its own, then comes after all of
        // them in the log, and once it is there the count is final.
        QTRY_VERIFY_WITH_TIMEOUT(win_->Network()->findChildren<QNetworkReply*>().isEmpty(), 20000);
        QVERIFY(pub_->AddFault({{"host", "app"}, {"kind", 11}, {"status", 503}}));
        win_->Course(lid_, cid_);
        QTRY_VERIFY_WITH_TIMEOUT(win_->Side()->isEnabled(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(CourseRequestLog(since).value("fault").toString() == "status", 20000);
        QCOMPARE(Requests(11, since), 2);
    }

    // A refusal opens what is stored; a course never synchronised has nothing to open.
    void errorStatusOpensStoredCourse_data() {
        QTest::addColumn<bool>("synchronised");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::newRow("stored course")
            << true << 500 << QString::fromUtf8("Unknown Error \u2066500-0\u2069.");
        QTest::newRow("never synchronised")
            << false << 500 << QString::fromUtf8("Unknown Error \u2066500-0\u2069.");
        QTest::newRow("not activated here") << true << 403 << "App Activate.";
    }
    void errorStatusOpensStoredCourse() {
        QFETCH(bool, synchronised);
        QFETCH(int, status);
        QFETCH(QString, message);
        if (synchronised)
            StoreMarkers();
        QVERIFY(pub_->AddFault({{"host", "app"}, {"kind", 11}, {"status", status}}));
        Open();
        QCOMPARE(CourseShown(), synchronised);
        QCOMPARE(win_->Session()->CourseOpen(), synchronised);
        QVERIFY(win_->Main()->ErrorOverlay()->isVisible());
        QCOMPARE(win_->Main()->ErrorOverlay()->Message()->text(), message);
        if (synchronised)
            VerifyMarkersKept();
        else
            QVERIFY(Column("data").isNull());
    }

    // A course migrated from the older store belongs to a device that never activated its
    // package: the publisher refuses it, the learner is told why, and the Add Course dialog is
    // one click away; once the code is in, the course opens.
    void migratedCourseAsksForActivation() {
        win_.reset();
        Store::Close();
        TestEnv::FreshDataFolder();
        QVERIFY(QDir().mkpath(Store::Folder()));
        MakeOldStore(Store::Folder(), lid_, cid_);
        QVERIFY(Store::Open());
        QVERIFY(Column("info").isValid());
        NewWin();
        Open();
        QVERIFY(!CourseShown());
        QVERIFY(!win_->Session()->CourseOpen());
        MError* error = win_->Main()->ErrorOverlay();
        QVERIFY(error->isVisible());
        QCOMPARE(error->Message()->text(), QString("App Activate."));
        QVERIFY(error->AddCourseButton()->isVisible());
        QVERIFY(Column("data").isNull());

        error->AddCourseButton()->click();
        auto* add = win_->findChild<WAddCourse*>();
        QVERIFY(add);
        add->Code()->setText(
            pub_->Codes().value("packages").toArray().first().toObject().value("code").toString());
        add->Submit();
        QTRY_VERIFY_WITH_TIMEOUT(CourseShown(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(win_->Side()->isEnabled(), 20000);
        QVERIFY(!error->isVisible());
        QVERIFY(QJsonDocument::fromJson(Column("data").toByteArray()).array().size() > 5);
        QCOMPARE(Column("path").toString(), QDir(Store::Folder()).filePath("course/"));
    }

    // An answer larger than any real one is refused as it arrives and the stored course opens.
    void oversizedAnswerChangesNothing_data() {
        QTest::addColumn<int>("pad");
        QTest::newRow("announced length") << int(20 * Server::kAnswerCap);
        QTest::newRow("without end") << -1;
    }
    void oversizedAnswerChangesNothing() {
        QFETCH(int, pad);
        StoreMarkers();
        const int since = LastSeq();
        QVERIFY(pub_->AddFault({{"host", "app"}, {"kind", 11}, {"pad", pad}}));
        Open();
        QVERIFY(CourseShown());
        VerifyMarkersKept();
        QCOMPARE(win_->Main()->ErrorOverlay()->Message()->text(),
                 QString("App Net %1.").arg(Bidi::Isolate(499)));
        // The reply was dropped long before the publisher had sent it all.
        QTRY_VERIFY_WITH_TIMEOUT(CourseRequestLog(since).value("aborted").toBool(), 20000);
        const double sent = CourseRequestLog(since).value("bytes").toDouble();
        // Socket buffers and a busy machine let some megabytes more through; reading it all
        // would take the stand-in's whole gigabyte.
        QVERIFY2(sent < 32 * Server::kAnswerCap, qPrintable(QString::number(sent)));
    }

    // A 200 answer the program cannot read must not forget the exams passed.
    void malformedAnswerChangesNothing_data() {
        QTest::addColumn<QString>("body");
        QTest::newRow("html page") << "<html><body><h1>Service busy</h1></body></html>";
        // A plain literal: moc trips over unbalanced braces in a raw string.
        QTest::newRow("cut body")
            << "{\"sync\": 99, \"lcn\": {\"data\": {\"exams\": []}}, \"crs\": {\"info\": {\"na";
        QTest::newRow("no user document") << R"({"sync": 99, "crs": {"info": {}, "data": []}})";
        QTest::newRow("half a course") << R"({"sync": 99, "lcn": {"data": {}}, "crs": {"info": {}}})";
    }
    void malformedAnswerChangesNothing() {
        QFETCH(QString, body);
        StoreMarkers();
        QVERIFY(pub_->AddFault({{"host", "app"}, {"kind", 11}, {"body", body}}));
        Open();
        QVERIFY(CourseShown());
        VerifyMarkersKept();
        QCOMPARE(win_->Main()->ErrorOverlay()->Message()->text(),
                 QString("App Net %1.").arg(Bidi::Isolate(499)));
    }

    // The course documents are not kept when the package's row cannot be written.
    void storingAnAnswerIsAllOrNothing() {
        StoreMarkers();
        QVERIFY(
            QSqlQuery().exec("CREATE TRIGGER refuse BEFORE UPDATE ON packages "
                             "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        Open();
        // The store error is shown, nothing is stored, and the course still opens from the
        // answer in hand.
        WDialog* dialog = nullptr;
        for (WDialog* d : win_->findChildren<WDialog*>())
            if (d->isVisible())
                dialog = d;
        QVERIFY(dialog);
        QVERIFY(CourseShown());
        QVERIFY(QSqlQuery().exec("DROP TRIGGER refuse"));
        VerifyMarkersKept();
    }

    // A row without a folder gets the default one, never the folder the program runs in.
    void emptyFolderFallsBackToTheDefault() {
        QSqlQuery clear;
        clear.prepare("UPDATE courses SET path = '' WHERE lid = ? AND cid = ?");
        clear.addBindValue(lid_);
        clear.addBindValue(cid_);
        QVERIFY(clear.exec());
        Open();
        QVERIFY(CourseShown());
        const QString expected = Platform::Get().DocumentsFolder() + "/Quorvex/" + CourseJson::Hex(lid_) +
                                 "/" + CourseJson::Hex(cid_) + "/";
        QCOMPARE(Column("path").toString(), expected);
        QCOMPARE(win_->Session()->Folder().absolutePath(), QDir(expected).absolutePath());
        QVERIFY(QDir(expected).exists("data"));
        QVERIFY(!QDir::current().exists("data"));
    }

    void unreachableServerOpensStoredCourse() {
        Open();
        win_->CloseCourse(0, 0, QString());
        const qint64 sync = Column("sync").toLongLong();
        QVERIFY(pub_->AddFault({{"host", "app"}, {"kind", 11}, {"stall", "accept"}, {"seconds", 5}}));
        win_->Network()->setTransferTimeout(300);
        Open();
        QVERIFY(CourseShown());
        QCOMPARE(Column("sync").toLongLong(), sync);
        QVERIFY(win_->Main()->ErrorOverlay()->isVisible());
        QVERIFY(win_->Main()->ErrorOverlay()->Message()->text().startsWith("App Net "));
    }

    void closeDefersTheLastViewingReport() {
        Open();
        auto* media = qobject_cast<WMedia*>(win_->Side()->Course()->Items().first());
        QVERIFY(media);
        const QString mid = CourseJson::Hex(media->id);
        const QByteArray mediaId = media->id;
        // The positions come from the test alone: a real run's own first report, let in by any
        // event loop (the stand-in's log is read through one), would rightly start the stretch anew.
        win_->SetEngine(std::make_unique<FakeEngine>());
        const int since = LastSeq();
        win_->OpenItem(media);
        for (int s = 0; s <= 40; ++s) win_->Playback()->OnPlaying(s, false);
        win_->close();
        // The close ends the event loop; a test goes on, so let the application run again.
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
        QCoreApplication::exec();
        // Stored, not sent: a report sent at close is cut off by the quit.
        QSqlQuery rows("SELECT count(*) FROM uploads");
        QVERIFY(rows.next());
        QCOMPARE(rows.value(0).toInt(), 1);
        QCOMPARE(win_->Client()->Sending(), 0);

        NewWin();  // the next start sends it, once: it was not sent before
        QSignalSpy delivered(win_->Client(), &Server::Delivered);
        QVERIFY(delivered.wait(20000));
        // Reports go one at a time in order: once a later one is delivered, any second sending
        // of the first has gone before it.
        const qint64 later = win_->Client()->Upload(Server::ReportKind::Viewing, lid_, cid_,
                                                    Server::ViewingReport(mediaId, {{20, 21}}), false);
        QTRY_VERIFY_WITH_TIMEOUT(delivered.last().at(0).toLongLong() == later, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(Requests(110, since), 2, 20000);
        const QJsonArray reports = pub_->Control("GET", "/reports").value("reports").toArray();
        QCOMPARE(reports.size(), 2);
        QCOMPARE(reports.first().toObject().value("mid").toString(), mid);
        QCOMPARE(reports.first().toObject().value("ranges").toArray().first().toArray().first().toInt(), 0);
        QCOMPARE(reports.last().toObject().value("ranges").toArray().first().toArray().first().toInt(), 20);
    }

    // The whole road: the opened course hands its content address to the decoder, which
    // fetches the file from the content servers while it plays it.
    void mediaItemPlaysWhileItDownloads() {
        Open();
        auto* media = qobject_cast<WMedia*>(win_->Side()->Course()->Items().first());
        QVERIFY(media);
        const QString file = media->FilePath(false);
        win_->OpenItem(media);
        QTRY_VERIFY_WITH_TIMEOUT(win_->Session()->Position() >= 1, 30000);
        QVERIFY(!win_->Main()->ErrorOverlay()->isVisible());
        QVERIFY(QFileInfo(file).size() > 0);
        // The pictures reach the window's surface, fitted to the area.
        auto* surface = dynamic_cast<QWidget*>(win_->Main()->Surface());
        QVERIFY(surface);
        QTRY_VERIFY_WITH_TIMEOUT(win_->Main()->Surface()->Frame(), 10000);
        QVERIFY(surface->isVisible());
        QVERIFY(win_->Main()->rect().contains(surface->geometry()));
        win_->Session()->CloseItem(false, false);
    }

    // A pass whose result has not reached the publisher is kept until the publisher's own
    // document shows it, whichever answer comes first after a restart.
    void passKeptUntilThePublisherShowsIt_data() {
        QTest::addColumn<bool>("answerFirst");
        // The result is still on its way (a kill left it queued) when the course answer comes.
        QTest::newRow("answer overtakes the result") << false;
        // The answer was made before the result arrived, and comes after its delivery.
        QTest::newRow("result delivered behind the answer") << true;
    }
    void passKeptUntilThePublisherShowsIt() {
        QFETCH(bool, answerFirst);
        QSignalSpy delivered(win_->Client(), &Server::Delivered);
        PassCheckpointHere();
        if (answerFirst) {
            QVERIFY(pub_->AddFault({{"host", "app"}, {"kind", 11}, {"hold_at", 0}}));
            win_->Course(lid_, cid_);
            QTRY_COMPARE_WITH_TIMEOUT(pub_->Held(), 1, 20000);
            win_->Client()->Replay();
            QVERIFY(delivered.wait(20000));
            QVERIFY(pub_->Release());
            QTRY_VERIFY_WITH_TIMEOUT(win_->Side()->isEnabled(), 20000);
        } else {
            QVERIFY(pub_->AddFault({{"host", "app"}, {"kind", 111}, {"stall", "accept"}, {"seconds", 20}}));
            win_->Client()->Replay();
            Open();
            QCOMPARE(win_->Client()->Sending(), 1);  // still on its way
        }
        QVERIFY(CourseShown());
        QVERIFY(Item("colour/checkpoint")->Done());
        QVERIFY(Item("colour/lecture")->Unlocked());
        QVERIFY(Passes().contains(pub_->Entry("colour/checkpoint").value("_id").toString()));
        QVERIFY(win_->Session()->UserDocument().value("exams").toArray().contains(
            pub_->Entry("colour/checkpoint").value("_id").toString()));
    }

    // A result the publisher will never take: the learner is told, the pass goes, and the items
    // behind the exam lock again, now and at the next opening.
    void refusedResultIsToldAndLocksAgain() {
        PassCheckpointHere();
        QVERIFY(pub_->AddFault({{"host", "app"}, {"kind", 111}, {"status", 400}}));
        Open();
        QVERIFY(Item("colour/lecture")->Unlocked());  // while the result waits in the queue
        QVERIFY(!ShownDialog());

        QSignalSpy refused(win_->Client(), &Server::Refused);
        win_->Client()->Replay();
        QVERIFY(refused.wait(20000));
        WDialog* told = ShownDialog();
        QVERIFY(told);
        QVERIFY2(Texts(told).contains("Result Refused") && Texts(told).contains("Checkpoint"),
                 qPrintable(Texts(told)));
        QVERIFY(!Item("colour/checkpoint")->Done());
        QVERIFY(!Item("colour/lecture")->Unlocked());
        QVERIFY(Passes().isEmpty());
        told->close();

        win_->CloseCourse(0, 0, QString());
        Open();
        QVERIFY(!Item("colour/lecture")->Unlocked());
        QVERIFY(Passes().isEmpty());
    }

    void versionNotices_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<bool>("sidebar");
        const int v = Server::kVersion;
        auto answer = [](int minimum, int latest) {
            return QString(StandInPublisher::VersionAnswer(minimum, latest));
        };
        QTest::newRow("new") << answer(v - 3, v + 1) << true << true;
        QTest::newRow("unsupported") << answer(v + 1, v + 2) << true << false;
        QTest::newRow("current") << answer(v - 3, v) << false << true;
    }
    void versionNotices() {
        QFETCH(QString, answer);
        QFETCH(bool, shown);
        QFETCH(bool, sidebar);
        pub_->Control("POST", "/version", {{"answer", answer}});
        win_.reset();
        win_ = std::make_unique<Win>();
        // The window's callback runs within the same finished signal of the reply, so it has
        // run once that signal has returned to the event loop.
        bool versionAnswered = false;
        QObject guard;
        connect(win_->Network(), &QNetworkAccessManager::finished, &guard, [&](QNetworkReply* reply) {
            if (reply->url().path() == "/player/")
                versionAnswered = true;
        });
        QTRY_VERIFY_WITH_TIMEOUT(versionAnswered, 20000);
        QCOMPARE(win_->Main()->ErrorOverlay()->isVisible(), shown);
        QCOMPARE(win_->Side()->isVisible(), sidebar);
    }
};

QX_TEST_MAIN(TestCourseSync)
#include "tst_course_sync.moc"
