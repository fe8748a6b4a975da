#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QSqlQuery>
#include <QUrlQuery>
#include <csignal>
#include <cstdio>

#include "common/RecordingPlatform.h"
#include "common/StandInPublisher.h"
#include "common/TestMain.h"
#include "core/Bidi.h"
#include "core/BuildSettings.h"
#include "core/CourseJson.h"
#include "core/DownloadStore.h"
#include "core/ErrorCode.h"
#include "core/Settings.h"
#include "core/Store.h"
#include "engine/MediaFile.h"
#include "library/MediaFiles.h"
#include "library/WCourse.h"
#include "library/WMedia.h"
#include "overlays/SDownloads.h"
#include "overlays/WDownload.h"
#include "widgets/BButton.h"
#include "widgets/WDialog.h"
#include "widgets/WLoad.h"

namespace {
constexpr int kWait = 60000;              // ms; generous for a loaded machine and the sanitizer build
const QString kSmall = "colour/welcome";  // about 390 kB
const QString kLarge = "colour/lecture";  // about 6 MB
const QString kOther = "colour/talk";     // about 80 kB

QUrlQuery Query(const QJsonValue& entry) {
    return QUrlQuery(entry.toObject().value("query").toString());
}
int Host(const QJsonValue& entry) {
    return entry.toObject().value("host").toString().section('.', 0, 0).mid(2).toInt();
}
QString Scheme(const QJsonValue& entry) {
    return entry.toObject().value("scheme").toString();
}
int Status(const QJsonValue& entry) {
    return entry.toObject().value("status").toInt();
}
QByteArray Hex(const QString& hex) {
    return QByteArray::fromHex(hex.toLatin1());
}

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The child of the kill and full-disk tests: fetches the queue of the store in the data folder
// it inherits, inside an always-open window, then prints the first remaining row's code and
// system code and exits.
int Child(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Quorvex");
    InitResources();
    const QStringList args = app.arguments();
    const auto value = [&args](const QString& key) { return args.value(args.indexOf(key) + 1); };
    if (args.contains("--fsize")) {
        // Files cannot grow past this many bytes: the disk is full for them.
        const rlim_t limit = value("--fsize").toULongLong();
        const rlimit r{limit, limit};
        std::signal(SIGXFSZ, SIG_IGN);
        setrlimit(RLIMIT_FSIZE, &r);
    }
    Platform::Install(new RecordingPlatform);
    if (!Store::Open())
        return 2;
    Settings settings;
    BuildSettings b = BuildSettings::Get();
    b.content = value("--content");
    b.extraCa = value("--ca");
    BuildSettings::Set(b);
    SDownloads d;
    d.SetClock([] { return QDateTime(QDate(2026, 3, 10), QTime(12, 0)); });
    d.SetSchedule(0, 24);
    QTimer idle;
    QObject::connect(&idle, &QTimer::timeout, [&d] {
        if (d.Worker()->Busy())
            return;
        for (const WDownload* row : d.Rows())
            if (row->error <= 0)
                return;
        const WDownload* row = d.Rows().value(0);
        printf("%d %d\n", row ? row->error : 0, row ? row->system : 0);
        fflush(stdout);
        QCoreApplication::exit(0);
    });
    idle.start(20);
    return app.exec();
}
}  // namespace

// The download manager against the stand-in publisher over real sockets, with a clock of
// the test's own for the daily window.
class TestDownloads : public QObject {
    Q_OBJECT
    std::unique_ptr<StandInPublisher> pub_;
    std::unique_ptr<Settings> settings_;
    RecordingPlatform* platform_ = nullptr;
    QDir folder_;
    int folders_ = 0;
    int logStart_ = 0;
    QDateTime now_;

    QJsonObject Item(const QString& label) const {
        return pub_->Codes().value("items").toObject().value(label).toObject();
    }
    QByteArray Lid() const {
        return Hex(pub_->Codes().value("packages").toArray().first().toObject().value("lid").toString());
    }
    QString Seg() const {
        return pub_->Codes().value("packages").toArray().first().toObject().value("seg").toString();
    }
    QByteArray Cid(const QString& label) const { return Hex(Item(label).value("cid").toString()); }
    QByteArray Mid(const QString& label) const { return Hex(Item(label).value("id").toString()); }
    qint64 Size(const QString& label, bool low = false) const {
        return qint64(pub_->Entry(label).value("size").toArray().at(low ? 1 : 0).toDouble());
    }
    QString Path(const QString& label, bool low = false) const {
        return folder_.filePath(Item(label).value("id").toString() + (low ? "L.dulk" : ".dulk"));
    }

    // The whole file as the servers deliver it in a format.
    QByteArray ServerFile(const QString& label, int format) {
        const QString url = "http://dl0" + pub_->Prefix(Item(label).value("cid").toString()) +
                            Item(label).value("id").toString() +
                            QString(".dulk?bytes=0&r=0&f=%1&v=33").arg(format);
        QNetworkAccessManager manager;
        QNetworkReply* reply = manager.get(QNetworkRequest(QUrl(url)));
        QSignalSpy done(reply, &QNetworkReply::finished);
        done.wait(kWait);
        const QByteArray body = reply->readAll();
        delete reply;
        logStart_ = LastSeq();
        return body;
    }
    int LastSeq() {
        const QJsonArray log = pub_->Log(logStart_);
        return log.isEmpty() ? logStart_ : log.last().toObject().value("seq").toInt();
    }
    // Requests the manager sent since the test began.
    QJsonArray Requests() { return pub_->Log(logStart_); }

    void WriteFile(const QString& path, const QByteArray& bytes) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(bytes), qint64(bytes.size()));
    }

    // A manager inside a window that is open now, with the test's clock.
    std::unique_ptr<SDownloads> Manager(int from = 0, int till = 24) {
        auto d = std::make_unique<SDownloads>();
        d->SetClock([this] { return now_; });
        d->Worker()->SetRetrySteps(1);
        d->SetSchedule(from, till);
        return d;
    }
    void Add(SDownloads* d, const QString& label, bool low = false) {
        d->Add(Lid(), Cid(label), Mid(label), low, Size(label, low), label);
    }
    int Entries() {
        QSqlQuery q("SELECT COUNT(*) FROM downloads");
        return q.next() ? q.value(0).toInt() : -1;
    }

private slots:
    void initTestCase() {
        QVERIFY(Store::Open());
        settings_ = std::make_unique<Settings>();
        platform_ = new RecordingPlatform;
        Platform::Install(platform_);
        pub_ = std::make_unique<StandInPublisher>();
        QVERIFY2(pub_->Ok(), qPrintable(pub_->Error()));
        BuildSettings b = BuildSettings::Get();
        b.content = pub_->ContentDomain();
        b.extraCa = pub_->CaPath();
        BuildSettings::Set(b);
    }
    void init() {
        QVERIFY(pub_->Reset());
        platform_->freeSpace = qint64(1) << 40;
        QSqlQuery("DELETE FROM downloads").exec();
        QSqlQuery("DELETE FROM courses").exec();
        QSqlQuery("DELETE FROM packages").exec();
        folder_ = QDir(TestEnv::Root() + QString("/course%1").arg(++folders_));
        QVERIFY(QDir().mkpath(folder_.path()));
        QSqlQuery q;
        q.prepare("INSERT INTO packages (lid, seg, data) VALUES (?, ?, '{}')");
        q.addBindValue(Lid());
        q.addBindValue(Seg());
        QVERIFY(q.exec());
        q.prepare("INSERT INTO courses (lid, cid, info, path, last) VALUES (?, ?, '{}', ?, 0)");
        q.addBindValue(Lid());
        q.addBindValue(Cid(kSmall));
        q.addBindValue(folder_.path() + "/");
        QVERIFY(q.exec());
        now_ = QDateTime(QDate(2026, 3, 10), QTime(12, 0));
        logStart_ = LastSeq();
    }
    void cleanupTestCase() {
        pub_.reset();
        settings_.reset();
        Store::Close();
    }

    void window_data() {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("till");
        QTest::addColumn<QTime>("at");
        QTest::addColumn<bool>("inside");
        QTest::addColumn<QTime>("next");  // when the timer fires, a day later when earlier than at
        QTest::newRow("before the window") << 22 << 24 << QTime(21, 59, 30) << false << QTime(22, 0, 1);
        QTest::newRow("on its first edge") << 22 << 24 << QTime(22, 0) << false << QTime(22, 0, 1);
        QTest::newRow("inside") << 22 << 24 << QTime(23, 0) << true << QTime(0, 0, 1);
        QTest::newRow("just past midnight") << 22 << 24 << QTime(0, 0, 1) << false << QTime(22, 0, 1);
        QTest::newRow("after a morning window") << 8 << 10 << QTime(11, 0) << false << QTime(8, 0, 1);
        QTest::newRow("the whole day") << 0 << 24 << QTime(12, 0) << true << QTime(0, 0, 1);
    }
    void window() {
        QFETCH(int, from);
        QFETCH(int, till);
        QFETCH(QTime, at);
        QFETCH(bool, inside);
        QFETCH(QTime, next);
        now_ = QDateTime(QDate(2026, 3, 10), at);
        auto d = Manager(from, till);
        QCOMPARE(d->InWindow(), inside);
        QVERIFY(d->Timer().isActive());
        const QDateTime fires = now_.addMSecs(d->Timer().interval());
        QCOMPARE(fires.time(), next);
        QVERIFY(fires > now_ && fires <= now_.addDays(1).addSecs(1));
        QCOMPARE(d->PauseIcon(), QString(inside ? "pause_on" : "pause"));
    }

    // At 23:00 a file runs; the timer's look at 00:00:01 stops it and keeps what it wrote.
    void windowEdgeStopsTheFile() {
        QVERIFY(pub_->SetLimit(500000));
        now_ = QDateTime(QDate(2026, 3, 10), QTime(23, 0));
        auto d = Manager(22, 24);
        Add(d.get(), kLarge);
        QVERIFY(d->Worker()->Busy());
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(Path(kLarge)).size() > 0, kWait);
        now_ = QDateTime(QDate(2026, 3, 11), QTime(0, 0, 1));
        QMetaObject::invokeMethod(const_cast<QTimer*>(&d->Timer()), "timeout");
        QVERIFY(!d->InWindow());
        QTRY_VERIFY_WITH_TIMEOUT(!d->Worker()->Busy(), kWait);
        QTRY_COMPARE_WITH_TIMEOUT(d->Rows().first()->error, -1, kWait);
        QCOMPARE(d->Timer().interval(), 22 * 3600 * 1000);
        QCOMPARE(Entries(), 1);
        // The stopped transfer is closed: the server ends the request (and logs it, so it does
        // not land in the next case's log).
        QTRY_VERIFY_WITH_TIMEOUT(!Requests().isEmpty(), kWait);
    }

    void offFetchesNothing() {
        auto d = Manager(-1, 0);
        Add(d.get(), kSmall);
        QCOMPARE(Entries(), 1);
        QVERIFY(!d->Worker()->Busy());
        QVERIFY(!d->OffNotice()->isHidden());
        QVERIFY(d->PauseButton()->isHidden());
        QVERIFY(d->EmptyNotice()->isHidden());
        QCOMPARE(Requests().size(), 0);
        d->HelpButton()->click();
        QVERIFY(platform_->urls.last().startsWith("https://"));
        QVERIFY(platform_->urls.last().endsWith("/player/help/downloads"));
    }

    void addingTwiceKeepsOneEntry() {
        auto d = Manager(-1, 0);
        QVERIFY(!d->EmptyNotice()->isHidden());
        Add(d.get(), kSmall);
        Add(d.get(), kSmall);
        QCOMPARE(Entries(), 1);
        QCOMPARE(d->Rows().size(), 1);
        Add(d.get(), kSmall, true);
        QCOMPARE(Entries(), 2);
        QCOMPARE(d->Rows().size(), 2);
        // A new start reads the queue back in order.
        auto again = Manager(-1, 0);
        QCOMPARE(again->Rows().size(), 2);
        QVERIFY(!again->Rows()[0]->entry.low);
        QVERIFY(again->Rows()[1]->entry.low);
    }

    // A course entry's size, read as 64 bits from the JSON number, is what the queued row holds
    // and counts as left, also after a new start: lessons of 2 GiB and more are real.
    void sizesReachTheQueue_data() {
        QTest::addColumn<QJsonValue>("size");
        QTest::addColumn<qint64>("read");
        const qint64 gib = qint64(1) << 30;
        QTest::newRow("2^31") << QJsonValue(double(qint64(1) << 31)) << (qint64(1) << 31);
        QTest::newRow("3 GiB") << QJsonValue(double(3 * gib)) << 3 * gib;
        QTest::newRow("5 GiB") << QJsonValue(double(5 * gib)) << 5 * gib;
        QTest::newRow("2^53") << QJsonValue(double(qint64(1) << 53)) << (qint64(1) << 53);
        QTest::newRow("2^54, past exact") << QJsonValue(double(qint64(1) << 54)) << qint64(0);
        QTest::newRow("-1") << QJsonValue(-1) << qint64(0);
        QTest::newRow("a text") << QJsonValue("12") << qint64(0);
        QTest::newRow("1e300") << QJsonValue(1e300) << qint64(0);
        QTest::newRow("1.5") << QJsonValue(1.5) << qint64(0);
    }
    void sizesReachTheQueue() {
        QFETCH(QJsonValue, size);
        QFETCH(qint64, read);
        QCOMPARE(CourseJson::Int64(size), read);
        QJsonObject entry = pub_->Entry(kSmall);
        entry["size"] = QJsonArray{size, size};
        const WMedia media(1, entry, nullptr, nullptr, folder_, nullptr);
        QCOMPARE(media.Size(false), read);
        QCOMPARE(media.Item().size[1], read);
        auto d = Manager(-1, 0);  // off: nothing is fetched
        d->Add(Lid(), Cid(kSmall), media.id, false, media.Size(false), kSmall);
        auto again = Manager(-1, 0);
        QCOMPARE(again->Rows().size(), 1);
        QCOMPARE(again->Rows().first()->entry.size, read);
        QCOMPARE(again->Rows().first()->left, MediaFile::HeaderLength(3) + read);
        QCOMPARE(Requests().size(), 0);
    }

    // A new file is asked for in format 3; a partial one in the format of its first byte, from
    // its length. Either ends byte-identical to the server's file and leaves the queue.
    void resumes_data() {
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("held");  // bytes on disk at the start; -1 no file
        QTest::newRow("no file") << 3 << -1;
        QTest::newRow("empty file") << 3 << 0;
        QTest::newRow("format 3, inside the header") << 3 << 100;
        QTest::newRow("format 3, past the header") << 3 << 50000;
        QTest::newRow("format 0") << 0 << 50000;
        QTest::newRow("format 1") << 1 << 3000;
    }
    void resumes() {
        QFETCH(int, format);
        QFETCH(int, held);
        const QByteArray whole = ServerFile(kSmall, format);
        QCOMPARE(whole.size(), MediaFile::HeaderLength(format) + Size(kSmall));
        if (held >= 0)
            WriteFile(Path(kSmall), whole.left(held));
        auto d = Manager();
        Add(d.get(), kSmall);
        QTRY_COMPARE_WITH_TIMEOUT(d->Rows().size(), 0, kWait);
        QCOMPARE(Entries(), 0);
        QVERIFY(!d->EmptyNotice()->isHidden());
        QVERIFY(ReadAll(Path(kSmall)) == whole);
        const QJsonArray log = Requests();
        QCOMPARE(log.size(), 1);
        QCOMPARE(Query(log[0]).queryItemValue("f").toInt(), format);
        QCOMPARE(Query(log[0]).queryItemValue("bytes").toInt(), std::max(held, 0));
        QCOMPARE(Query(log[0]).queryItemValue("r").toInt(), 0);
        QCOMPARE(Query(log[0]).queryItemValue("v").toInt(), 33);
        QCOMPARE(Scheme(log[0]), QString("http"));
        QCOMPARE(Host(log[0]), 0);
    }

    void completeFileLeavesWithoutRequest() {
        WriteFile(Path(kSmall), ServerFile(kSmall, 3));
        auto d = Manager();
        Add(d.get(), kSmall);
        QTRY_COMPARE_WITH_TIMEOUT(d->Rows().size(), 0, kWait);
        QCOMPARE(Entries(), 0);
        QCOMPARE(Requests().size(), 0);
    }

    // A 302 moves the next attempt to server 2 at once; there the stand-in points back at the
    // server that holds the file. (Faults act on every request: the network layer may send one
    // again on its own.)
    void redirectMovesServer() {
        QVERIFY(pub_->AddFault({{"host", "dl0"}, {"status", 302}, {"count", -1}}));
        auto d = Manager();
        Add(d.get(), kSmall);
        QTRY_VERIFY_WITH_TIMEOUT(Requests().size() >= 3, kWait);
        QVERIFY(pub_->ClearFaults());
        QTRY_COMPARE_WITH_TIMEOUT(d->Rows().size(), 0, kWait);
        // The log lists requests as they end, not as they were asked, so it is read as a set:
        // server 0 answered 302, and every attempt at server 2 came at once (no retry, plain
        // HTTP, as the first attempt of a job).
        bool redirected = false;
        int atTwo = 0;
        for (const QJsonValue& e : Requests()) {
            redirected = redirected || (Host(e) == 0 && Status(e) == 302);
            if (Host(e) != 2)
                continue;
            ++atTwo;
            QCOMPARE(Query(e).queryItemValue("r").toInt(), 0);
            QCOMPARE(Scheme(e), QString("http"));
        }
        QVERIFY(redirected);
        QVERIFY(atTwo > 0);
        QVERIFY(ReadAll(Path(kSmall)) == ServerFile(kSmall, 3));
    }

    // 404 fails the row with its icon and the next row starts; Reset Errors gives it another go.
    void notFoundFailsTheRow() {
        // Every request for the item: the network layer may send one again on its own.
        QVERIFY(pub_->AddFault(
            {{"host", "*"}, {"item", Item(kSmall).value("id")}, {"status", 404}, {"count", -1}}));
        auto d = Manager();
        Add(d.get(), kSmall);
        Add(d.get(), kOther);
        WDownload* failed = d->Rows().first();
        QTRY_COMPARE_WITH_TIMEOUT(d->Rows().size(), 1, kWait);
        QCOMPARE(d->Rows().first(), failed);
        QCOMPARE(failed->error, 404);
        QVERIFY(failed->ErrorIcon() && !failed->ErrorIcon()->isHidden());
        QVERIFY(failed->Ring()->isHidden());
        QVERIFY(!d->ResetButton()->isHidden());
        QVERIFY(ReadAll(Path(kOther)) == ServerFile(kOther, 3));
        QCOMPARE(Entries(), 1);

        QVERIFY(pub_->ClearFaults());
        d->ResetErrors();
        QCOMPARE(failed->error, 0);
        QVERIFY(failed->ErrorIcon()->isHidden());
        QVERIFY(d->ResetButton()->isHidden());
        QTRY_COMPARE_WITH_TIMEOUT(d->Rows().size(), 0, kWait);
    }

    // A file the servers keep answering with another length (the course's size disagrees) gives
    // way after a few tries: the next row completes, the first keeps its bytes and says why, and
    // its Try Again fetches it once the server is right again.
    void failingRowGivesWay() {
        const QByteArray whole = ServerFile(kSmall, 3);
        const QByteArray prefix = whole.left(30000);
        WriteFile(Path(kSmall), prefix);
        const QString id = Item(kSmall).value("id").toString();
        QVERIFY(pub_->AddFault({{"host", "*"}, {"item", id}, {"pad", 1000}, {"count", -1}}));
        auto d = Manager();
        Add(d.get(), kSmall);
        Add(d.get(), kOther);
        WDownload* first = d->Rows().first();
        QTRY_COMPARE_WITH_TIMEOUT(d->Rows().size(), 1, kWait);
        QCOMPARE(d->Rows().first(), first);
        QCOMPARE(first->error, SDownloader::kAside);
        QVERIFY(first->Reason()->isVisibleTo(d.get()));
        QCOMPARE(first->Reason()->text(), WDownload::AsideText(QNetworkReply::UnknownContentError, true));
        QVERIFY(first->RetryButton()->isVisibleTo(d.get()));
        QVERIFY(!d->Worker()->Busy());
        QVERIFY(d->AsideTimer().isActive());  // it gets another go later by itself
        QVERIFY(ReadAll(Path(kSmall)) == prefix);
        int tries = 0;
        for (const QJsonValue& e : Requests())
            if (e.toObject().value("path").toString().contains(id)) {
                ++tries;
                QCOMPARE(Query(e).queryItemValue("bytes").toInt(), prefix.size());
            }
        QCOMPARE(tries, SDownloader::kAsideAfter);
        QVERIFY(ReadAll(Path(kOther)) == ServerFile(kOther, 3));  // resets the log's start

        QVERIFY(pub_->ClearFaults());
        first->RetryButton()->click();
        QVERIFY(!first->Reason()->isVisibleTo(d.get()));
        QTRY_COMPARE_WITH_TIMEOUT(d->Rows().size(), 0, kWait);
        QVERIFY(ReadAll(Path(kSmall)) == whole);
        QCOMPARE(Entries(), 0);
    }

    // A 400 empties the file and asks again in format 0 from server 0; a second one in the same
    // job fails the row. Reset, the emptied file is asked for like a new one.
    void badRequestRestartsInFormatZero() {
        WriteFile(Path(kSmall), ServerFile(kSmall, 3).left(20000));
        QVERIFY(pub_->AddFault({{"host", "dl0"}, {"status", 400}, {"count", -1}}));
        auto d = Manager();
        Add(d.get(), kSmall);
        QTRY_COMPARE_WITH_TIMEOUT(d->Rows().first()->error, 400, kWait);
        QCOMPARE(QFileInfo(Path(kSmall)).size(), 0);
        bool first = false, restarted = false;
        for (const QJsonValue& e : Requests()) {
            first = first || Query(e).queryItemValue("bytes").toInt() == 20000;
            restarted = restarted || (Query(e).queryItemValue("f").toInt() == 0 &&
                                      Query(e).queryItemValue("bytes").toInt() == 0 && Host(e) == 0);
        }
        QVERIFY(first);
        QVERIFY(restarted);

        QVERIFY(pub_->ClearFaults());
        d->ResetErrors();
        QTRY_COMPARE_WITH_TIMEOUT(d->Rows().size(), 0, kWait);
        QVERIFY(ReadAll(Path(kSmall)) == ServerFile(kSmall, 3));
    }

    // Answers that are not the missing range never reach the file: they are retried, alternating
    // plain HTTP and HTTPS, until the row gives way to the others. A 500 for ever fails it.
    void foreignAnswersNeverWritten_data() {
        QTest::addColumn<QJsonObject>("fault");
        QTest::addColumn<int>("code");  // the row's code once the attempts are seen
        QTest::newRow("portal page") << QJsonObject{{"host", "*"},
                                                    {"body", "<html>Sign in</html>"},
                                                    {"count", -1}}
                                     << 0;
        QTest::newRow("from byte 0") << QJsonObject{{"host", "*"}, {"ignore_bytes", true}, {"count", -1}}
                                     << 0;
        QTest::newRow("500 for ever") << QJsonObject{{"host", "*"}, {"status", 500}, {"count", -1}} << 500;
    }
    void foreignAnswersNeverWritten() {
        QFETCH(QJsonObject, fault);
        QFETCH(int, code);
        const QByteArray prefix = ServerFile(kSmall, 3).left(30000);
        WriteFile(Path(kSmall), prefix);
        QVERIFY(pub_->AddFault(fault));
        auto d = Manager();
        d->Worker()->SetRetrySteps(10);  // a second's pause, for the row's line to be seen
        Add(d.get(), kSmall);
        if (code > 0) {
            QTRY_COMPARE_WITH_TIMEOUT(d->Rows().first()->error, code, kWait);
            QVERIFY(!d->ResetButton()->isHidden());
            QVERIFY(d->Rows().first()->ErrorIcon()->isVisibleTo(d.get()));
        } else {
            // Between attempts the row says why nothing arrives; after a few it gives way.
            QTRY_VERIFY_WITH_TIMEOUT(d->Rows().first()->Detail()->isVisibleTo(d.get()), kWait);
            QCOMPARE(d->Rows().first()->Detail()->text(),
                     QString("Retry %1.").arg(Bidi::Isolate(QNetworkReply::UnknownContentError)));
            QTRY_COMPARE_WITH_TIMEOUT(d->Rows().first()->error, SDownloader::kAside, kWait);
            QVERIFY(!d->Worker()->Busy());
            const QJsonArray log = Requests();
            QCOMPARE(log.size(), SDownloader::kAsideAfter);
            for (int i = 0; i < log.size(); ++i) {
                QCOMPARE(Query(log[i]).queryItemValue("r").toInt(), i);
                QCOMPARE(Scheme(log[i]), QString(i % 2 ? "https" : "http"));
                QCOMPARE(Query(log[i]).queryItemValue("bytes").toInt(), prefix.size());
            }
        }
        QVERIFY(ReadAll(Path(kSmall)) == prefix);
    }

    // The free-space check, a file of an unknown format and a course that is gone fail the row
    // before any request, each with its own tooltip.
    void refusedBeforeAsking_data() {
        QTest::addColumn<int>("cause");
        QTest::addColumn<int>("code");
        QTest::newRow("no space") << 0 << 1;
        QTest::newRow("unknown format") << 1 << int(ErrorCode::FormatTooNew);
        QTest::newRow("course gone") << 2 << 2;
        QTest::newRow("folder gone") << 3 << 2;
    }
    void refusedBeforeAsking() {
        QFETCH(int, cause);
        QFETCH(int, code);
        if (cause == 0)
            platform_->freeSpace = 1000;
        if (cause == 1)
            WriteFile(Path(kSmall), QByteArray(500, '\x07'));
        if (cause == 2)
            QSqlQuery("DELETE FROM courses").exec();
        if (cause == 3)
            QVERIFY(folder_.removeRecursively());
        auto d = Manager();
        Add(d.get(), kSmall);
        QTRY_COMPARE_WITH_TIMEOUT(d->Rows().first()->error, code, kWait);
        QCOMPARE(d->Rows().first()->ErrorIcon()->toolTip(), WDownload::ErrorText(code, 0));
        QVERIFY(!WDownload::ErrorText(code, 0).isEmpty());
        QCOMPARE(Requests().size(), 0);
        QVERIFY(!d->Worker()->Busy());
    }

    // Opening the item being fetched stops the worker and returns only once it has left the
    // file; closing the player resumes the file from its length.
    void playbackPausesTheQueue() {
        QVERIFY(pub_->SetLimit(300000));
        auto d = Manager();
        Add(d.get(), kLarge);
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(Path(kLarge)).size() > 1000, kWait);
        QVERIFY(d->Rows().first()->Ring()->Running());
        d->SetPaused(true, Mid(kLarge));
        QVERIFY(!d->Worker()->Busy());
        QCOMPARE(d->PauseIcon(), QString("play_on"));
        const qint64 held = QFileInfo(Path(kLarge)).size();
        QTRY_COMPARE_WITH_TIMEOUT(d->Rows().first()->error, -1, kWait);
        QCOMPARE(QFileInfo(Path(kLarge)).size(), held);  // nobody writes while the player reads

        QVERIFY(pub_->SetLimit(0));
        d->SetPaused(false, {});
        QCOMPARE(d->PauseIcon(), QString("pause_on"));
        QVERIFY(d->Worker()->Busy());
        QTRY_COMPARE_WITH_TIMEOUT(d->Rows().size(), 0, kWait);
        // The log lists requests as they end, and the stopped one may end last.
        bool resumed = false;
        for (const QJsonValue& e : Requests())
            resumed = resumed || Query(e).queryItemValue("bytes").toLongLong() == held;
        QVERIFY(resumed);
        QVERIFY(ReadAll(Path(kLarge)) == ServerFile(kLarge, 3));
    }

    // A pause reaches a transfer that receives nothing at once, not at its time-out: the player
    // waits on the user-interface thread for the worker to leave the file.
    void pauseReachesASilentTransfer() {
        QVERIFY(pub_->AddFault({{"host", "*"}, {"hold_at", 1000}, {"count", -1}}));
        auto d = Manager();
        d->Worker()->SetTransferTimeout(24 * 3600 * 1000);  // only the pause can end it
        Add(d.get(), kLarge);
        QTRY_VERIFY_WITH_TIMEOUT(pub_->Held() >= 1, kWait);
        d->SetPaused(true, Mid(kLarge));
        QVERIFY(!d->Worker()->Busy());
        QVERIFY(pub_->Release());
    }

    // Deleting the running row stops its transfer; the next row starts once that attempt ended.
    void deletingTheCurrentRow() {
        QVERIFY(pub_->SetLimit(300000));
        auto d = Manager();
        Add(d.get(), kLarge);
        Add(d.get(), kSmall);
        WDownload* first = d->Rows().first();
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(Path(kLarge)).size() > 1000, kWait);
        first->DeleteButton()->click();
        QCOMPARE(Entries(), 1);
        QVERIFY(first->isHidden());
        QCOMPARE(d->Current(), first);  // nothing else starts while its attempt lasts
        QVERIFY(pub_->SetLimit(0));
        QTRY_COMPARE_WITH_TIMEOUT(d->Rows().size(), 0, kWait);
        QVERIFY(ReadAll(Path(kSmall)) == ServerFile(kSmall, 3));
        // The stopped file stays as it was, a prefix of the server's.
        const QByteArray partial = ReadAll(Path(kLarge));
        QVERIFY(partial.size() > 0);
        QVERIFY(ServerFile(kLarge, 3).startsWith(partial));
    }

    // The learner deletes a file the worker is writing, alone (Delete File) or with the rest of
    // its course (Delete Files): the manager lets go of it before the delete, so the rows go at
    // once instead of finishing "done" into a deleted file, and a new download starts from 0.
    void deletingAFileBeingWritten_data() {
        QTest::addColumn<bool>("course");
        QTest::newRow("the item's files") << false;
        QTest::newRow("the course's files") << true;
    }
    void deletingAFileBeingWritten() {
        QFETCH(bool, course);
        QVERIFY(pub_->SetLimit(300000));
        auto d = Manager();
        Add(d.get(), kLarge);
        Add(d.get(), kLarge, true);
        Add(d.get(), kOther);
        WDownload* other = d->Rows().last();
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(Path(kLarge)).size() > 1000, kWait);
        d->Drop(Lid(), Cid(kLarge), course ? QByteArray() : Mid(kLarge));
        QVERIFY(d->Current()->entry.mid != Mid(kLarge) || !d->Worker()->Busy());
        QVERIFY(MediaFiles::Remove({Path(kLarge), Path(kLarge, true)}).isEmpty());
        QCOMPARE(d->Rows(), course ? QList<WDownload*>{} : QList<WDownload*>{other});
        QCOMPARE(Entries(), course ? 0 : 1);

        // Queued again, the file is fetched whole from its first byte.
        QVERIFY(pub_->SetLimit(0));
        Add(d.get(), kLarge);
        // The other file may have finished meanwhile (the limit's change waits for an answer).
        QCOMPARE(d->Rows().last()->entry.mid, Mid(kLarge));
        QTRY_COMPARE_WITH_TIMEOUT(d->Rows().size(), 0, kWait);
        QVERIFY(ReadAll(Path(kLarge)) == ServerFile(kLarge, 3));
        QVERIFY(!QFile::exists(Path(kLarge, true)));
        for (const QJsonValue& e : Requests())
            if (e.toObject().value("path").toString().contains(Item(kLarge).value("id").toString()))
                QCOMPARE(Query(e).queryItemValue("bytes").toInt(), 0);
    }

    // A file that stays is named, never passed over, in the one dialog both ways of deleting
    // use. As root a read-only folder stops nothing, but a folder in the file's place does.
    void failedDeleteIsReported_data() {
        QTest::addColumn<bool>("readOnly");
        QTest::newRow("a folder in the file's place") << false;
        QTest::newRow("a read-only folder") << true;
    }
    void failedDeleteIsReported() {
        QFETCH(bool, readOnly);
        if (readOnly && geteuid() == 0)
            QSKIP("root deletes in a read-only folder");
        if (readOnly) {
            WriteFile(Path(kSmall), "partial");
            QVERIFY(QFile::setPermissions(folder_.path(), QFile::ReadOwner | QFile::ExeOwner));
        } else {
            QVERIFY(QDir().mkpath(Path(kSmall) + "/inside"));
        }
        const QJsonArray content{QJsonObject{{"_id", Item(kSmall).value("id")}}};
        const QStringList kept = WCourse::RemoveFiles(folder_.path(), content, "{}");
        const QStringList alone = MediaFiles::Remove({Path(kSmall), Path(kSmall, true)});
        QVERIFY(
            QFile::setPermissions(folder_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QCOMPARE(kept, QStringList{Path(kSmall)});
        QCOMPARE(alone, QStringList{Path(kSmall)});
        QVERIFY(QFileInfo::exists(Path(kSmall)));

        QWidget window;
        MediaFiles::Report(&window, {});
        QVERIFY(window.findChildren<WDialog*>().isEmpty());
        MediaFiles::Report(&window, kept);
        const QList<WDialog*> dialogs = window.findChildren<WDialog*>();
        QCOMPARE(dialogs.size(), 1);
        QVERIFY(dialogs[0]->isVisible());
        auto* message = qobject_cast<QLabel*>(dialogs[0]->Content());
        QVERIFY(message);
        QVERIFY2(message->text().contains(QDir::toNativeSeparators(folder_.path())),
                 qPrintable(message->text()));
    }

    // The running row shows its percentage, its rate and time left, and the list what is left.
    void runningRowShowsProgress() {
        QVERIFY(pub_->SetLimit(1000000));
        auto d = Manager();
        Add(d.get(), kLarge);
        WDownload* row = d->Rows().first();
        QTRY_VERIFY_WITH_TIMEOUT(row->Detail()->isVisibleTo(row), kWait);
        QVERIFY(row->ProgressLabel()->text().endsWith('%'));
        QVERIFY(!row->Detail()->text().isEmpty());
        QVERIFY(d->Total()->isVisibleTo(d.get()));
        d->SetPaused(true, {});
        QTRY_VERIFY_WITH_TIMEOUT(!d->Worker()->Busy(), kWait);
        QTRY_VERIFY_WITH_TIMEOUT(!row->Detail()->isVisibleTo(row), kWait);
    }

    // A file that cannot be written any further (a full disk) marks the row and stays a prefix.
    void fullDisk() {
        DownloadStore::Add({0, Lid(), Cid(kSmall), Mid(kSmall), false, Size(kSmall), kSmall});
        QStringList args{"--child", "--fsize", "150000"};
        QProcess child;
        StartChild(child, args);
        QVERIFY(child.waitForFinished(kWait));
        QCOMPARE(child.exitCode(), 0);
        // Queued in the child: the row's code and its system code.
        const QList<QByteArray> out = child.readAllStandardOutput().trimmed().split(' ');
        QCOMPARE(out.value(0).toInt(), 3);
        QVERIFY(out.value(1).toInt() != 0);
        const QByteArray partial = ReadAll(Path(kSmall));
        QVERIFY(partial.size() > 0 && partial.size() <= 150000);
        QVERIFY(ServerFile(kSmall, 3).startsWith(partial));
        QCOMPARE(Entries(), 1);
    }

    // Killed at ten random moments and started again inside the window, the program resumes from
    // the file's length each time, and the finished file is the server's to the byte.
    void killAndResume() {
        QVERIFY(pub_->SetLimit(1500000));
        const QByteArray whole = ServerFile(kLarge, 3);
        QList<qint64> marks;
        // Within the first three quarters: a kill meant for the last bytes can come after the file
        // ended, when there is nothing left to resume.
        for (int i = 0; i < 10; ++i)
            marks.append(QRandomGenerator::global()->bounded(1, whole.size() * 3 / 4));
        std::sort(marks.begin(), marks.end());
        DownloadStore::Add({0, Lid(), Cid(kLarge), Mid(kLarge), false, Size(kLarge), kLarge});
        QSet<qint64> held{0};  // the file's length at each start
        for (qint64 mark : marks) {
            QProcess child;
            StartChild(child, {"--child", "--label", kLarge});
            QTRY_VERIFY_WITH_TIMEOUT(
                QFileInfo(Path(kLarge)).size() >= mark || child.state() == QProcess::NotRunning, kWait);
            ::kill(pid_t(child.processId()), SIGKILL);
            QVERIFY(child.waitForFinished(kWait));
            QCOMPARE(Entries(), 1);
            QVERIFY(whole.startsWith(ReadAll(Path(kLarge))));
            held.insert(QFileInfo(Path(kLarge)).size());
        }
        QVERIFY(pub_->SetLimit(0));
        QProcess child;
        StartChild(child, {"--child", "--label", kLarge});
        QVERIFY(child.waitForFinished(kWait));
        QCOMPARE(child.exitCode(), 0);
        QCOMPARE(Entries(), 0);
        QVERIFY(ReadAll(Path(kLarge)) == whole);
        // Every start asked from where the file ended at the kill before it, and from nowhere
        // else; a start killed before its request left the same length to the next.
        const QJsonArray log = Requests();
        QVERIFY(log.size() >= 2);
        QSet<qint64> asked;
        for (const QJsonValue& e : log) {
            QCOMPARE(Query(e).queryItemValue("f").toInt(), 3);
            asked.insert(Query(e).queryItemValue("bytes").toLongLong());
        }
        QCOMPARE(asked, held);
    }

private:
    void StartChild(QProcess& child, QStringList args) {
        if (!args.contains("--label"))
            args << "--label" << kSmall;
        args << "--content" << pub_->ContentDomain() << "--ca" << pub_->CaPath();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::SeparateChannels);
        child.start(QCoreApplication::applicationFilePath(), args);
        QVERIFY(child.waitForStarted(kWait));
    }
};

int main(int argc, char** argv) {
    if (argc > 1 && QByteArray(argv[1]) == "--child")
        return Child(argc, argv);
    TestEnv::Isolate();
    QApplication app(argc, argv);
    QApplication::setApplicationName("Quorvex");
    InitResources();
    TestDownloads test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_downloads.moc"
