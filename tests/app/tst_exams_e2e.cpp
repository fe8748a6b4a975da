#include <QButtonGroup>
#include <QLabel>
#include <QNetworkReply>
#include <QProcess>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSqlQuery>
#include <csignal>
#include <cstdio>

#include "app/Win.h"
#include "common/StandInPublisher.h"
#include "common/TestMain.h"
#include "core/BuildSettings.h"
#include "core/CourseStore.h"
#include "core/Server.h"
#include "core/Settings.h"
#include "core/Store.h"
#include "library/SCourse.h"
#include "library/WExam.h"
#include "library/WSide.h"
#include "overlays/MExam.h"
#include "overlays/WQuestion.h"
#include "player/WMain.h"
#include "widgets/BLoad.h"

// Exams in the real window against the stand-in publisher over real sockets: the start request
// with its wait, results that reach the publisher exactly once, also after a refusal and
// after the program is killed between marking and sending.
namespace {
void PointAt(int appPort) {
    BuildSettings b = BuildSettings::Compiled();
    b.app = QString("app.localhost:%1").arg(appPort);
    BuildSettings::Set(b);
}

QByteArray IdOf(const QJsonObject& entry) {
    return QByteArray::fromHex(entry.value("_id").toString().toLatin1());
}

int Rows() {
    QSqlQuery q;
    return q.exec("SELECT count(*) FROM uploads") && q.next() ? q.value(0).toInt() : -1;
}

bool OpenCourse(Win& win, const QByteArray& lid, const QByteArray& cid) {
    win.Course(lid, cid);
    return QTest::qWaitFor([&win] { return win.Side()->Course() && win.Side()->Course()->isVisible(); },
                           30000);
}

WContent* Find(Win& win, const QByteArray& id) {
    for (WContent* item : win.Side()->Course()->Items())
        if (item->id == id)
            return item;
    return nullptr;
}

// Starts an offline exam (or one whose start was granted) and ends it with option `option` of
// every question.
void Attempt(MExam* page, int option) {
    for (WQuestion* q : page->Questions()) q->group->button(option)->click();
    emit page->EndButton()->Clicked();
}
}  // namespace

class TestExamsE2e : public QObject {
    Q_OBJECT
    std::unique_ptr<StandInPublisher> pub_;
    std::unique_ptr<Settings> settings_;
    std::unique_ptr<Win> win_;
    QByteArray lid_, cid_;

    QJsonArray Reports(const QByteArray& exam) {
        QJsonArray found;
        for (const QJsonValue& r : pub_->Control("GET", "/reports").value("reports").toArray())
            if (r.toObject().value("kind").toInt() == 111 &&
                r.toObject().value("exam").toString() == exam.toHex())
                found.append(r);
        return found;
    }

private slots:
    void initTestCase() {
        pub_ = std::make_unique<StandInPublisher>();
        QVERIFY2(pub_->Ok(), qPrintable(pub_->Error()));
        PointAt(pub_->AppPort());
        QVERIFY(Server::TrustCa(pub_->CaPath()));
        QVERIFY(Store::Open());
        settings_ = std::make_unique<Settings>();
        const QJsonObject single = pub_->Codes().value("packages").toArray().first().toObject();
        Server server;
        QNetworkReply* reply = server.Post(Server::ActivationRequest(single.value("code").toString()));
        QSignalSpy done(reply, &QNetworkReply::finished);
        QVERIFY(done.wait(20000));
        const Server::Package package = Server::ReadActivation(reply->readAll());
        reply->deleteLater();
        QVERIFY(CourseStore::AddPackage(package, TestEnv::Root() + "/courses"));
        lid_ = package.lid;
        cid_ = package.courses.first().first;
    }
    void init() {
        win_ = std::make_unique<Win>();
        win_->SetEngine(nullptr);
        QVERIFY(OpenCourse(*win_, lid_, cid_));
    }
    void cleanup() { win_.reset(); }
    void cleanupTestCase() {
        settings_.reset();
        Store::Close();
        pub_.reset();
    }

    // Killed between marking and sending: the result waits in the store and the next start
    // delivers it once.
    void killedAfterMarking() {
        const QByteArray checkpoint = IdOf(pub_->Entry("colour/checkpoint"));
        QVERIFY(pub_->AddFault(
            {{"host", "app"}, {"kind", 111}, {"stall", "accept"}, {"seconds", 30}, {"count", -1}}));
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QX_EXAM_CHILD", QString::number(pub_->AppPort()));
        env.insert("QX_CHILD_CA", pub_->CaPath());
        env.insert("QX_CHILD_LID", lid_.toHex());
        env.insert("QX_CHILD_CID", cid_.toHex());
        env.insert("QX_CHILD_EXAM", checkpoint.toHex());
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(child.waitForReadyRead(60000));
        QCOMPARE(child.readLine().trimmed(), QByteArray("made"));
        ::kill(pid_t(child.processId()), SIGKILL);
        QVERIFY(child.waitForFinished(10000));
        QVERIFY(pub_->ClearFaults());
        QCOMPARE(Rows(), 1);

        QSignalSpy delivered(win_->Client(), &Server::Delivered);
        win_->Client()->Replay();
        QVERIFY(delivered.wait(20000));
        QCOMPARE(Rows(), 0);
        const QJsonArray reports = Reports(checkpoint);
        QCOMPARE(reports.size(), 1);
        QVERIFY(reports[0].toObject().value("passed").toBool());
    }

    // The online exam asks first: a wait from the publisher is shown and kept; a result the
    // publisher could not take is sent again and taken once; a pass reaches the publisher once and is
    // kept in the package user document.
    void onlineExam() {
        const QByteArray final = IdOf(pub_->Entry("colour/final"));
        auto* exam = qobject_cast<WExam*>(Find(*win_, final));
        QVERIFY(exam && exam->online && !exam->passed);
        MExam* page = win_->Main()->ExamPage();

        pub_->Control("POST", "/x-wait", {{"value", 600}});
        win_->OpenItem(exam);
        QVERIFY(page->isVisible());
        emit page->StartButton()->Clicked();
        QTRY_VERIFY_WITH_TIMEOUT(page->WaitLabel()->isVisibleTo(page), 20000);
        QCOMPARE(page->WaitLabel()->text(),
                 page->tr("› Retake Possible In: %1").arg(QString(QChar(0x2066)) + "10:00" + QChar(0x2069)));
        QSqlQuery retake;
        retake.prepare("SELECT wall FROM exam_attempts WHERE id=?");
        retake.addBindValue(final);
        QVERIFY(retake.exec() && retake.next());
        QVERIFY(qAbs(retake.value(0).toLongLong() / 1000 -
                     (QDateTime::currentSecsSinceEpoch() - (90 * 60 - 600))) <= 2);

        // Without the record, the page built again may start; the publisher lets it now.
        QVERIFY(QSqlQuery().exec("DELETE FROM exam_attempts"));
        const auto reopen = [&] {
            win_->OpenItem(Find(*win_, IdOf(pub_->Entry("colour/checkpoint"))));
            win_->OpenItem(exam);
        };
        reopen();
        pub_->Control("POST", "/x-wait", {{"value", QJsonValue()}});
        emit page->StartButton()->Clicked();
        QTRY_VERIFY_WITH_TIMEOUT(exam->running, 20000);

        // A failed online attempt is the publisher's record too; the publisher cannot take it
        // at first, and it is sent again.
        QVERIFY(pub_->AddFault({{"host", "app"}, {"kind", 111}, {"status", 503}, {"count", 1}}));
        QSignalSpy kept(win_->Client(), &Server::Kept);
        Attempt(page, 1);
        QVERIFY(!exam->passed);
        QVERIFY(kept.wait(20000));
        QCOMPARE(Rows(), 1);
        QSignalSpy delivered(win_->Client(), &Server::Delivered);
        win_->Client()->Replay();
        QVERIFY(delivered.wait(20000));
        QCOMPARE(Rows(), 0);
        QCOMPARE(Reports(final).size(), 1);

        QVERIFY(QSqlQuery().exec("DELETE FROM exam_attempts"));
        reopen();
        emit page->StartButton()->Clicked();
        QTRY_VERIFY_WITH_TIMEOUT(exam->running, 20000);
        Attempt(page, 0);
        QVERIFY(exam->passed);
        QVERIFY(delivered.wait(20000));
        const QJsonArray reports = Reports(final);
        QCOMPARE(reports.size(), 2);
        QVERIFY(!reports[0].toObject().value("passed").toBool());
        QVERIFY(reports[1].toObject().value("passed").toBool());
        QVERIFY(win_->Session()->UserDocument().value("exams").toArray().contains(QString(final.toHex())));

        // The next opening brings the publisher's document, which agrees.
        win_->CloseCourse(0, 0, QString());
        QVERIFY(OpenCourse(*win_, lid_, cid_));
        QVERIFY(qobject_cast<WExam*>(Find(*win_, final))->passed);
    }
};

namespace {
// The program up to the moment an exam is marked, then killed by the parent.
int ExamChild() {
    InitResources();
    PointAt(qEnvironmentVariableIntValue("QX_EXAM_CHILD"));
    Server::TrustCa(qEnvironmentVariable("QX_CHILD_CA"));
    if (!Store::Open())
        return 2;
    Settings settings;
    Win win;
    win.SetEngine(nullptr);
    if (!OpenCourse(win, QByteArray::fromHex(qgetenv("QX_CHILD_LID")),
                    QByteArray::fromHex(qgetenv("QX_CHILD_CID"))))
        return 3;
    WContent* exam = Find(win, QByteArray::fromHex(qgetenv("QX_CHILD_EXAM")));
    if (!exam)
        return 4;
    win.OpenItem(exam);
    MExam* page = win.Main()->ExamPage();
    emit page->StartButton()->Clicked();
    Attempt(page, 0);
    printf("made\n");
    fflush(stdout);
    return QCoreApplication::exec();
}
}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsSet("QX_EXAM_CHILD")) {
        // Same HOME and data folder as the parent, which set them before starting it.
        QApplication app(argc, argv);
        QApplication::setApplicationName("Quorvex");
        return ExamChild();
    }
    TestEnv::Isolate();
    QApplication app(argc, argv);
    QApplication::setApplicationName("Quorvex");
    InitResources();
    TestExamsE2e test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_exams_e2e.moc"
