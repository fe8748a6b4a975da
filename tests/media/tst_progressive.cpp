#include <sys/resource.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QUrlQuery>
#include <csignal>

#include "MediaTools.h"
#include "common/RecordingPlatform.h"
#include "common/StandInPublisher.h"
#include "common/TestMain.h"
#include "core/Bidi.h"
#include "core/BuildSettings.h"
#include "core/ErrorCode.h"
#include "core/Server.h"
#include "core/Settings.h"
#include "core/Store.h"
#include "core/Units.h"
#include "engine/Downloader.h"
#include "engine/MediaFile.h"
#include "library/WMedia.h"

using namespace MediaTools;

namespace {
constexpr int kWait = 60000;  // ms; generous for a loaded machine and the sanitizer build
// Files the downloader writes are in the current format.
constexpr int kHeader = MediaFile::HeaderLength(Downloader::kFormat);

QUrlQuery Query(const QJsonValue& entry) {
    return QUrlQuery(entry.toObject().value("query").toString());
}
int Host(const QJsonValue& entry) {
    return entry.toObject().value("host").toString().section('.', 0, 0).mid(2).toInt();
}
int Status(const QJsonValue& entry) {
    return entry.toObject().value("status").toInt();
}
}  // namespace

// Files that are missing or partial, fetched from the stand-in publisher while they play.
class TestProgressive : public QObject {
    Q_OBJECT
    std::unique_ptr<StandInPublisher> pub_;
    std::unique_ptr<Settings> settings_;
    std::unique_ptr<Warnings> warnings_;
    QDir course_;
    int folderCount_ = 0;

    // The item by its demo label, with its file (if any) in a fresh course folder.
    std::unique_ptr<WMedia> Item(const QString& label, int cdn = -1, qint64 size = -1) {
        course_ = QDir(TestEnv::Root() + QString("/course%1").arg(++folderCount_));
        QDir().mkpath(course_.path());
        QJsonObject e = pub_->Entry(label);
        if (cdn >= 0)
            e["cdn"] = QJsonArray{cdn, cdn};
        if (size >= 0)
            e["size"] = QJsonArray{double(size), 0};
        return std::make_unique<WMedia>(1, e, nullptr, nullptr, course_, nullptr);
    }
    QString Prefix(const QString& label) {
        return pub_->Prefix(
            pub_->Codes().value("items").toObject().value(label).toObject().value("cid").toString());
    }
    // The media data the servers hold.
    QByteArray Data(const QString& label) {
        QFile f(pub_->MediaPath(label));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The local file is a prefix of header + data: its data part matches the real data.
    // A format-3 partial file holding the first bytes of a demo file's media data.
    void WritePartial(const WMedia& item, const QString& label, int bytes) {
        QFile f(item.FilePath(false));
        QVERIFY(f.open(QIODevice::WriteOnly));
        QByteArray header(184, '\0');
        header[0] = 3;
        f.write(header + Data(label).left(bytes));
    }
    void VerifyPrefix(const WMedia& item, const QString& label) {
        QFile f(item.FilePath(false));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray local = f.readAll();
        QVERIFY(local.size() >= MediaFile::kShortestHeader);
        QVERIFY(MediaFile::Known(local.at(0)));
        const int header = MediaFile::HeaderLength(local.at(0));
        const QByteArray data = Data(label);
        QVERIFY(local.size() <= header + data.size());
        QVERIFY2(local.mid(header) == data.left(local.size() - header), "the partial file is a prefix");
    }
    static QByteArray ReadAll(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The whole file as the servers deliver it in a format.
    QByteArray ServerFile(const QString& label, int format) {
        const QString id =
            pub_->Codes().value("items").toObject().value(label).toObject().value("id").toString();
        const QUrl url("http://dl0" + Prefix(label) + id +
                       QString(".dulk?bytes=0&r=0&f=%1&v=33").arg(format));
        QNetworkAccessManager manager;
        std::unique_ptr<QNetworkReply> reply(manager.get(QNetworkRequest(url)));
        QSignalSpy done(reply.get(), &QNetworkReply::finished);
        done.wait(kWait);
        return reply->readAll();
    }
    std::unique_ptr<Decoder> Open(const QString& label) { return MakeDecoder(course_, Prefix(label)); }

private slots:
    void initTestCase() {
        QCoreApplication::setApplicationName("Quorvex");
        QVERIFY(Store::Open());
        settings_ = std::make_unique<Settings>();
        pub_ = std::make_unique<StandInPublisher>();
        QVERIFY2(pub_->Ok(), qPrintable(pub_->Error()));
        BuildSettings b = BuildSettings::Get();
        b.content = pub_->ContentDomain();
        b.extraCa = pub_->CaPath();
        BuildSettings::Set(b);
    }
    void init() {
        QVERIFY(pub_->Reset());
        settings_->pcache = 1;
        settings_->pcont = true;
        warnings_ = std::make_unique<Warnings>();
    }
    void cleanup() {
        const QStringList w = warnings_->Take();
        warnings_.reset();
        QVERIFY2(w.isEmpty(), qPrintable(w.join("\n")));
    }
    void cleanupTestCase() {
        pub_.reset();
        settings_.reset();
        Store::Close();
    }

    void completeFileMakesNoRequest() {
        auto item = Item("colour/welcome");
        QFile f(item->FilePath(false));
        QVERIFY(f.open(QIODevice::WriteOnly));
        QByteArray header(kHeader, '\0');
        header[0] = Downloader::kFormat;
        f.write(header + Data("colour/welcome"));
        f.close();
        auto d = Open("colour/welcome");
        Recorder r(d.get());
        d->Play(item->Item(), RunFor(item->Item()));
        QTRY_VERIFY_WITH_TIMEOUT(r.playing.contains(1), kWait);
        d->Stop(false);
        QTRY_COMPARE_WITH_TIMEOUT(d->Pending(), 0, kWait);
        QCOMPARE(pub_->Log().size(), 0);
    }

    void coldFilePlaysWhileItDownloads() {
        auto item = Item("colour/lecture");
        // About 6 MB. The servers stop at 300 kB until released, short of the start buffer
        // (1 MiB), and again at 2.5 MB, so that the file is still partial while it plays.
        QVERIFY(pub_->AddFault({{"host", "*"}, {"hold_at", QJsonArray{300000, 2500000}}, {"count", -1}}));
        auto d = Open("colour/lecture");
        auto first = std::make_unique<Recorder>(d.get());
        Recorder& r = *first;
        d->Play(item->Item(), RunFor(item->Item()));
        QTRY_VERIFY_WITH_TIMEOUT(pub_->Held() >= 1, kWait);
        // The reader waits for its buffer, telling how far it has come.
        const int reports = r.loading.size();
        QTRY_VERIFY_WITH_TIMEOUT(r.loading.size() >= reports + 3, kWait);
        for (double progress : r.loading.mid(reports)) QVERIFY(progress < 1.0);
        QVERIFY(r.loading.contains(0.0));
        QVERIFY(pub_->Release());
        QTRY_VERIFY_WITH_TIMEOUT(r.playing.contains(3), kWait);
        QVERIFY(r.loading.contains(1.0));
        QTRY_VERIFY_WITH_TIMEOUT(pub_->Held() >= 1, kWait);
        QVERIFY(!r.downloading.isEmpty());
        QVERIFY(r.downloading.last() < 60);
        QVERIFY(std::is_sorted(r.downloading.begin(), r.downloading.end()));
        QVERIFY(!r.pictures.isEmpty());

        // Beyond the downloaded part a seek is refused; within it, it is carried out.
        const int available = d->Available();
        QVERIFY(available < 40);
        QCOMPARE(d->Seek(available + 20, 16), 0);
        QVERIFY(d->Seek(1, 1) != 0);
        QTRY_VERIFY_WITH_TIMEOUT(r.seeked.contains(true), kWait);

        d->Stop(false);
        QTRY_COMPARE_WITH_TIMEOUT(d->Pending(), 0, kWait);
        QVERIFY(r.errors.isEmpty());
        VerifyPrefix(*item, "colour/lecture");
        QVERIFY(QFileInfo(item->FilePath(false)).size() < kHeader + item->size[0]);
        // The servers record a request when its answer has ended: the held ones end now.
        QVERIFY(pub_->Release());
        const auto from = [this](qint64 bytes) {
            for (const QJsonValue& entry : pub_->Log())
                if (Query(entry).queryItemValue("bytes").toLongLong() == bytes)
                    return Query(entry);
            return QUrlQuery();
        };
        QTRY_VERIFY_WITH_TIMEOUT(from(0).hasQueryItem("bytes"), kWait);
        const QUrlQuery q = from(0);
        QCOMPARE(q.queryItemValue("r"), QString("0"));
        QCOMPARE(q.queryItemValue("f"), QString("3"));
        QCOMPARE(q.queryItemValue("v"), QString::number(Server::kVersion));

        // The next run resumes from the end of the partial file.
        const qint64 had = QFileInfo(item->FilePath(false)).size();
        first.reset();  // one receiver of pictures at a time: each frees what it gets
        Recorder again(d.get());
        d->Play(item->Item(), RunFor(item->Item()));
        QTRY_VERIFY_WITH_TIMEOUT(again.downloading.contains(60) || again.downloading.contains(61), kWait);
        d->Stop(false);
        QTRY_COMPARE_WITH_TIMEOUT(d->Pending(), 0, kWait);
        QTRY_VERIFY_WITH_TIMEOUT(from(had).hasQueryItem("bytes"), kWait);
        VerifyPrefix(*item, "colour/lecture");
        QCOMPARE(QFileInfo(item->FilePath(false)).size(), kHeader + item->size[0]);
    }

    void savedPositionNotYetDownloadedStartsAtZero() {
        auto item = Item("colour/lecture");
        QSqlQuery q;
        q.prepare("REPLACE INTO metas (id, key, num) VALUES (?, 0, 25)");
        q.addBindValue(item->id);
        QVERIFY(q.exec());
        // Well short of 25 s of the lecture arrives until the end of the test.
        QVERIFY(pub_->AddFault({{"host", "*"}, {"hold_at", 2000000}, {"count", -1}}));
        auto d = Open("colour/lecture");
        Recorder r(d.get());
        d->Play(item->Item(), RunFor(item->Item()));
        QTRY_VERIFY_WITH_TIMEOUT(r.playing.contains(0) || r.playing.contains(25), kWait);
        QVERIFY(!r.playing.contains(25));
        QVERIFY(!r.seeked.contains(true));
        QVERIFY(d->Available() < 25);
        d->Stop(false);
        QTRY_COMPARE_WITH_TIMEOUT(d->Pending(), 0, kWait);
        // The held answers end here, not in a later case's request log.
        QVERIFY(pub_->Release());
        QTRY_COMPARE_WITH_TIMEOUT(pub_->Held(), 0, kWait);
    }

    void stopWhileLoadingIsSilent() {
        auto item = Item("colour/welcome");
        QVERIFY(pub_->AddFault({{"host", "*"}, {"stall", "accept"}, {"seconds", 20}, {"count", -1}}));
        auto d = Open("colour/welcome");
        Recorder r(d.get());
        d->Play(item->Item(), RunFor(item->Item()));
        QTRY_VERIFY_WITH_TIMEOUT(r.loading.size() >= 3, kWait);
        QCOMPARE(r.loading.first(), 0.0);
        d->Stop(false);
        QTRY_COMPARE_WITH_TIMEOUT(d->Pending(), 0, 5000);
        QVERIFY(r.errors.isEmpty());
        QCOMPARE(r.started, 0);
        QVERIFY(pub_->ClearFaults());
    }

    // The clip is held by server 1 only; asked of servers 0 and 1, server 0 refers to host 2
    // (302) and is dropped. The order the servers are asked in is fixed for the test.
    void serverFailOver_data() {
        QTest::addColumn<QList<int>>("order");
        QTest::addColumn<bool>("referred");
        QTest::newRow("referring server first") << QList<int>{0, 1} << true;
        QTest::newRow("holder first") << QList<int>{1, 0} << false;
    }
    void serverFailOver() {
        QFETCH(QList<int>, order);
        QFETCH(bool, referred);
        Downloader::FixOrder(order);
        auto shuffle = qScopeGuard([] { Downloader::FixOrder({}); });
        auto item = Item("patterns/clip", 0b11);
        auto d = Open("patterns/clip");
        Recorder r(d.get());
        d->Play(item->Item(), RunFor(item->Item()));
        QTRY_VERIFY_WITH_TIMEOUT(r.started == 1 && r.downloading.contains(4), kWait);
        d->Stop(false);
        QTRY_COMPARE_WITH_TIMEOUT(d->Pending(), 0, kWait);
        QVERIFY(r.errors.isEmpty());
        // An earlier case's held request may log late: only this item's requests count.
        const QString id = pub_->Entry("patterns/clip").value("_id").toString();
        const auto requests = [&] {
            QJsonArray mine;
            for (const QJsonValue& entry : pub_->Log())
                if (entry.toObject().value("item").toString().compare(id, Qt::CaseInsensitive) == 0)
                    mine.append(entry);
            return mine;
        };
        QTRY_VERIFY_WITH_TIMEOUT(requests().size() >= (referred ? 2 : 1), kWait);
        QJsonArray log = requests();
        // The log lists requests as they end: the referral may be logged after the transfer.
        if (referred && Status(log.first()) != 302 && Status(log.at(1)) == 302) {
            const QJsonValue first = log.at(0);
            log[0] = log.at(1);
            log[1] = first;
        }
        if (referred) {
            QCOMPARE(Status(log.first()), 302);
            QCOMPARE(Host(log.first()), 0);
            QCOMPARE(Status(log.at(1)), 200);
            QCOMPARE(Host(log.at(1)), 3);  // the second request goes to the odd host
            QCOMPARE(Query(log.at(1)).queryItemValue("r"), QString("1"));
        } else {
            QCOMPARE(Status(log.first()), 200);
            QCOMPARE(Host(log.first()), 2);
        }
    }

    void everyServerReferringGivesNotOnServers() {
        auto item = Item("patterns/clip", 0b101);
        auto d = Open("patterns/clip");
        Recorder r(d.get());
        d->Play(item->Item(), RunFor(item->Item()));
        QTRY_VERIFY_WITH_TIMEOUT(!r.errors.isEmpty(), kWait);
        QCOMPARE(r.errors.first(), int(ErrorCode::NotOnServers));
        const QJsonArray log = pub_->Log();
        QCOMPARE(log.size(), 2);
        QCOMPARE(Host(log.at(0)) / 2 + Host(log.at(1)) / 2, 2);  // servers 0 and 2, once each
    }

    // A 500 says nothing of the file: the partial file is kept, the next request asks from its
    // length in its own format, and the file ends as the server's to the byte.
    void status500KeepsThePartialFile_data() {
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("partial");  // media data bytes held
        QTest::newRow("3 MB of the lecture") << "colour/lecture" << 3 << 3000000;
        QTest::newRow("the older format 0") << "colour/welcome" << 0 << 1000;
    }
    void status500KeepsThePartialFile() {
        QFETCH(QString, label);
        QFETCH(int, format);
        QFETCH(int, partial);
        const QByteArray whole = ServerFile(label, format);
        const int held = MediaFile::HeaderLength(format) + partial;
        QVERIFY(whole.size() > held);
        auto item = Item(label);
        QFile f(item->FilePath(false));
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(whole.left(held)), qint64(held));
        f.close();
        const int before = pub_->Log().size();
        QVERIFY(pub_->AddFault({{"host", "*"}, {"status", 500}, {"count", 1}}));
        auto d = Open(label);
        Recorder r(d.get());
        d->Play(item->Item(), RunFor(item->Item()));
        QTRY_VERIFY_WITH_TIMEOUT(
            QFileInfo(item->FilePath(false)).size() == whole.size() || !r.errors.isEmpty(), kWait);
        d->Stop(false);
        QTRY_COMPARE_WITH_TIMEOUT(d->Pending(), 0, kWait);
        QVERIFY(r.errors.isEmpty());
        QVERIFY(ReadAll(item->FilePath(false)) == whole);
        QTRY_VERIFY_WITH_TIMEOUT(pub_->Log().size() >= before + 2, kWait);
        const QJsonArray log = pub_->Log();
        bool failed = false;
        for (int i = before; i < log.size(); ++i) {
            failed = failed || Status(log[i]) == 500;
            QCOMPARE(Query(log[i]).queryItemValue("bytes").toInt(), held);
            QCOMPARE(Query(log[i]).queryItemValue("f").toInt(), format);
        }
        QVERIFY(failed);
        warnings_->Take();  // FFmpeg may note a lecture cut off by the stop
    }

    void statusAbove500Ends() {
        auto item = Item("colour/welcome");
        QVERIFY(pub_->AddFault({{"host", "*"}, {"status", 503}, {"count", -1}}));
        auto d = Open("colour/welcome");
        Recorder r(d.get());
        d->Play(item->Item(), RunFor(item->Item()));
        QTRY_VERIFY_WITH_TIMEOUT(!r.errors.isEmpty(), kWait);
        QCOMPARE(r.errors.first(), 503);  // the HTTP status itself
        QCOMPARE(pub_->Log().size(), 1);
    }

    void freeSpaceShortfallGivesFileSpace() {
        auto item = Item("colour/lecture");
        auto* platform = new RecordingPlatform;
        platform->freeSpace = kMiB;
        platform->volumeName = "Course Disk";
        Platform::Install(platform);
        auto d = Open("colour/lecture");
        Recorder r(d.get());
        d->Play(item->Item(), RunFor(item->Item()));
        QTRY_VERIFY_WITH_TIMEOUT(!r.errors.isEmpty(), kWait);
        d->Stop(false);
        QTRY_COMPARE_WITH_TIMEOUT(d->Pending(), 0, kWait);
        Platform::Install(nullptr);
        QCOMPARE(r.errors.at(0), int(ErrorCode::FileSpace));
        QCOMPARE(r.errors.at(1), int((kHeader + item->size[0] - kMiB) / kMiB));
        QCOMPARE(r.errorTexts.first(), QString("Course Disk") + QChar(0x200E));
        QCOMPARE(pub_->Log().size(), 0);
    }

    // Cut connections, a stalled server and a server that sends too much: the file stays a
    // prefix of the real one and playback goes on.
    void faultyServers_data() {
        QTest::addColumn<QJsonObject>("fault");
        QTest::addColumn<qint64>("shorter");  // the document's size is this much below the real one
        QTest::newRow("cut after 100 kB")
            << QJsonObject{{"host", "*"}, {"cut_after", 100000}, {"count", 2}} << qint64(0);
        QTest::newRow("stalls after the headers")
            << QJsonObject{{"host", "*"}, {"stall", "headers"}, {"seconds", 8}, {"count", 1}} << qint64(0);
        QTest::newRow("not found once")
            << QJsonObject{{"host", "*"}, {"status", 404}, {"count", 1}} << qint64(0);
    }
    void faultyServers() {
        QFETCH(QJsonObject, fault);
        QFETCH(qint64, shorter);
        const qint64 real = Data("colour/welcome").size();
        auto item = Item("colour/welcome", -1, real - shorter);
        if (!fault.isEmpty())
            QVERIFY(pub_->AddFault(fault));
        auto d = Open("colour/welcome");
        Recorder r(d.get());
        d->Play(item->Item(), RunFor(item->Item()));
        QTRY_VERIFY_WITH_TIMEOUT(r.playing.contains(1) || !r.errors.isEmpty(), kWait);
        QVERIFY(r.errors.isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(item->FilePath(false)).size() == kHeader + item->size[0], kWait);
        d->Stop(false);
        QTRY_COMPARE_WITH_TIMEOUT(d->Pending(), 0, kWait);
        VerifyPrefix(*item, "colour/welcome");
        QCOMPARE(QFileInfo(item->FilePath(false)).size(), kHeader + item->size[0]);
        warnings_->Take();  // FFmpeg may note the missing end of a shortened file
    }

    // Content servers whose 2xx replies are not the missing range: nothing of them is written,
    // the reply counts as a network error, and once the server behaves the file completes.
    // A first chunk shorter than the header is waited on, not read.
    void hostileServers_data() {
        QTest::addColumn<QJsonObject>("fault");
        QTest::addColumn<int>("partial");   // data bytes of the partial file; 0: none
        QTest::addColumn<int>("requests");  // how many the file takes at least
        QTest::newRow("HTML page") << QJsonObject{{"host", "*"},
                                                  {"body", "<html><body>Sign in</body></html>"},
                                                  {"count", 2}}
                                   << 1000 << 3;
        QTest::newRow("empty 200") << QJsonObject{{"host", "*"}, {"body", ""}, {"count", 2}} << 1000 << 3;
        QTest::newRow("ignores bytes")
            << QJsonObject{{"host", "*"}, {"ignore_bytes", true}, {"count", 2}} << 1000 << 3;
        QTest::newRow("longer than the range")
            << QJsonObject{{"host", "*"}, {"pad", 1000}, {"count", 2}} << 1000 << 3;
        QTest::newRow("ends early") << QJsonObject{{"host", "*"}, {"cut_after", 100}, {"count", 2}} << 1000
                                    << 3;
        QTest::newRow("first chunk of 100 bytes")
            << QJsonObject{{"host", "*"}, {"hold_at", 100}, {"count", -1}} << 0 << 2;
    }
    void hostileServers() {
        QFETCH(QJsonObject, fault);
        QFETCH(int, partial);
        QFETCH(int, requests);
        auto item = Item("colour/welcome");
        // A partial file, so that a reply from byte 0 is the wrong one.
        if (partial)
            WritePartial(*item, "colour/welcome", partial);
        const int before = pub_->Log().size();  // the log holds the earlier cases' requests too
        QVERIFY(pub_->AddFault(fault));
        auto d = Open("colour/welcome");
        Recorder r(d.get());
        d->Play(item->Item(), RunFor(item->Item()));
        if (fault.contains("hold_at")) {
            // Held past the client's time-out, the first request was given up and retried:
            // the 100 bytes were there all along, and the run still waits for its header.
            QTRY_VERIFY_WITH_TIMEOUT(pub_->Held() >= 2 || !r.errors.isEmpty(), kWait);
            QVERIFY2(r.errors.isEmpty(),
                     qPrintable(QString("%1/%2").arg(r.errors.value(0)).arg(r.errors.value(1))));
            QCOMPARE(r.started, 0);
            QVERIFY(pub_->Release());
        }
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(item->FilePath(false)).size() == 184 + item->size[0], kWait);
        QTRY_VERIFY_WITH_TIMEOUT(r.playing.contains(1), kWait);
        d->Stop(false);
        QTRY_COMPARE_WITH_TIMEOUT(d->Pending(), 0, kWait);
        QVERIFY(r.errors.isEmpty());
        VerifyPrefix(*item, "colour/welcome");
        QTRY_VERIFY_WITH_TIMEOUT(pub_->Log().size() >= before + requests, kWait);
        // Nothing was thrown away: every request resumes from what the file held.
        const QJsonArray log = pub_->Log();
        QString action;  // this case's fault; a request stalled by an earlier case may log late
        for (const QString& key : fault.keys())
            if (key != "host" && key != "count")
                action = key;
        const QStringList ours = {QString(), action};
        for (int i = before; i < log.size(); ++i) {
            const QUrlQuery query = Query(log[i]);
            const bool resumed = !query.hasQueryItem("bytes") ||
                                 query.queryItemValue("bytes").toLongLong() >= (partial ? 184 + partial : 0);
            const bool mine = ours.contains(log[i].toObject().value("fault").toString());
            QVERIFY2(resumed || !mine, QJsonDocument(log[i].toObject()).toJson().constData());
        }
        warnings_->Take();
    }

    // A server that answers 500 to everything: the requests follow the back-off, each from the
    // partial file's length, and the file stays as it was.
    void status500OnEveryRequestKeepsTheFile() {
        auto item = Item("colour/welcome");
        WritePartial(*item, "colour/welcome", 1000);
        const int before = pub_->Log().size();  // the log holds the earlier cases' requests too
        QVERIFY(pub_->AddFault({{"host", "*"}, {"status", 500}, {"count", -1}}));
        auto d = Open("colour/welcome");
        Recorder r(d.get());
        d->Play(item->Item(), RunFor(item->Item()));
        // Retried with the back-off, the failure comes to be told.
        QTRY_VERIFY_WITH_TIMEOUT(r.loadingTexts.contains(QString()) && !r.loadingTexts.last().isEmpty(),
                                 kWait);
        d->Stop(false);
        QTRY_COMPARE_WITH_TIMEOUT(d->Pending(), 0, kWait);
        QList<qint64> from;  // where each of this case's requests started
        const QJsonArray log = pub_->Log();
        for (int i = before; i < log.size(); ++i)
            // Only the file's own requests: the decoder's probe of a quiet server asks for no bytes.
            if (log[i].toObject().value("fault").toString() == "status" &&
                Query(log[i]).hasQueryItem("bytes"))
                from.append(Query(log[i]).queryItemValue("bytes").toLongLong());
        QVERIFY(from.size() >= 3);
        for (qint64 start : from) QCOMPARE(start, qint64(1184));
        QVERIFY(r.errors.isEmpty());
        QCOMPARE(QFileInfo(item->FilePath(false)).size(), qint64(1184));
        VerifyPrefix(*item, "colour/welcome");
        QVERIFY(pub_->ClearFaults());
    }

    void retriesShowTheStatusAfterFivePasses() {
        auto item = Item("colour/welcome");
        QVERIFY(pub_->AddFault({{"host", "*"}, {"status", 404}, {"count", -1}}));
        auto d = Open("colour/welcome");
        Recorder r(d.get());
        d->Play(item->Item(), RunFor(item->Item()));
        QTRY_VERIFY_WITH_TIMEOUT(r.loadingTexts.contains(QString()) && !r.loadingTexts.last().isEmpty(),
                                 kWait);
        // The code and the address stand in isolates, to read in order in any language.
        QString shown = r.loadingTexts.last();
        QVERIFY(shown.contains(Bidi::Isolate(203)));
        QVERIFY(shown.remove(QChar(0x2066))
                    .remove(QChar(0x2069))
                    .startsWith("Error 203 while downloading from http://dl"));
        QVERIFY(pub_->Log().size() >= 10);
        d->Stop(false);
        QTRY_COMPARE_WITH_TIMEOUT(d->Pending(), 0, 5000);
        QVERIFY(r.errors.isEmpty());
    }

    void fullDiskEndsWithFileWriteAndKeepsAPrefix() {
        auto item = Item("colour/lecture");
        // The process may not grow any file beyond 1 MiB: the write that crosses it fails.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit old{};
        getrlimit(RLIMIT_FSIZE, &old);
        rlimit small = old;
        small.rlim_cur = kMiB;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        auto d = Open("colour/lecture");
        Recorder r(d.get());
        d->Play(item->Item(), RunFor(item->Item()));
        QTRY_VERIFY_WITH_TIMEOUT(!r.errors.isEmpty(), kWait);
        d->Stop(false);
        QTRY_COMPARE_WITH_TIMEOUT(d->Pending(), 0, kWait);
        setrlimit(RLIMIT_FSIZE, &old);
        QCOMPARE(r.errors.first(), int(ErrorCode::FileWrite));
        VerifyPrefix(*item, "colour/lecture");
        QVERIFY(QFileInfo(item->FilePath(false)).size() <= kMiB);
        warnings_->Take();  // the failed write is logged
    }
};

QX_TEST_MAIN(TestProgressive)
#include "tst_progressive.moc"
