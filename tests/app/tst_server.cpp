/*
 * Tests how Server builds addresses and request bodies and how it reads the publisher's answers:
 * the query every address carries, the binary bodies laid out byte by byte, the capped count in an
 * exam result, the version notice codes, the course and activation readers with their rejection of
 * bad shapes, and the picture file name checks. initTestCase opens the store, which
 * Store::DeviceId needs, and installs build settings whose host and publisher id the address test
 * expects. The store stays open across all tests and closes once in cleanupTestCase. Each
 * data-driven test takes its rows from the function of the same name with the _data suffix.
 */
#include <QJsonDocument>
#include <QtEndian>
#include <limits>

#include "common/StandInPublisher.h"
#include "common/TestMain.h"
#include "core/Bidi.h"
#include "core/BuildSettings.h"
#include "core/Server.h"
#include "core/Store.h"

namespace {
// Twelve-byte package and course ids; the JSON answers below spell them in hex, some in uppercase,
// and the readers must decode them to exactly these bytes.
const QByteArray kLid = QByteArray::fromHex("00112233445566778899aabb");
const QByteArray kCid = QByteArray::fromHex("0123456789abcdef01234567");
}  // namespace

class TestServer : public QObject {
    Q_OBJECT
private slots:
    // Runs once before every test, so the open store and these build settings hold for all of
    // them.
    void initTestCase() {
        QVERIFY(Store::Open());
        BuildSettings b = BuildSettings::Compiled();
        // The host and publisher id set here reappear in the expected strings of addresses, so the
        // two places must change together.
        b.app = "app.example.org:9443";
        b.publisher = "5a17c0de00d1ce0000c0ffee";
        BuildSettings::Set(b);
    }
    void cleanupTestCase() { Store::Close(); }

    void addresses() {
        // Every address ends with the same query: a fixed p=1, the client version from
        // Server::kVersion, and the publisher id set in initTestCase.
        const QString query = QString("?p=1&v=%1&u=5a17c0de00d1ce0000c0ffee").arg(Server::kVersion);
        QCOMPARE(Server::BaseAddress(), "https://app.example.org:9443/" + query);
        // Url puts the given path after the host and keeps the shared query after it.
        QCOMPARE(Server::Url("player/").toString(), "https://app.example.org:9443/player/" + query);
        // QUrl::path returns the decoded path, so the escaped space reads back as a plain space.
        QCOMPARE(Server::Url("img/a%20b.png").path(), QString("/img/a b.png"));
        // With no path, Url gives exactly the base address.
        QCOMPARE(Server::Url().toString(), Server::BaseAddress());
    }

    void bodies() {
        const QByteArray device = Store::DeviceId();
        QCOMPARE(device.size(), 16);

        const QByteArray course = Server::CourseRequest(kLid, kCid, 0x0102030405060708LL);
        // Course request layout: 2 leading bytes, the 16-byte device id, the 12-byte package id,
        // the 12-byte course id and an 8-byte stamp, 50 bytes in all; the offsets 2, 18, 30 and 42
        // below follow from those sizes.
        QCOMPARE(course.size(), 2 + 16 + 12 + 12 + 8);
        QCOMPARE(course.left(2), QByteArray("\x0b\x01", 2));
        QCOMPARE(course.mid(2, 16), device);
        QCOMPARE(course.mid(18, 12), kLid);
        QCOMPARE(course.mid(30, 12), kCid);
        // The stamp is written big-endian; its eight distinct bytes would expose any swap.
        QCOMPARE(qFromBigEndian<qint64>(course.constData() + 42), 0x0102030405060708LL);

        // The exam request carries no device id: two leading bytes, then both ids.
        QCOMPARE(Server::ExamRequest(kLid, kCid), QByteArray("\x32\x01", 2) + kLid + kCid);

        // A report carries its own identity after the device id, a new one for every report.
        const QByteArray view = Server::Report(Server::ReportKind::Viewing, kLid, kCid, "payload");
        // The identity is random, so it is read back from offset 18, just past the two leading
        // bytes and the device id, rather than predicted.
        const QByteArray identity = view.mid(18, 16);
        QCOMPARE(view, QByteArray("\x6e\x01", 2) + device + identity + kLid + kCid + "payload");
        QVERIFY(identity != QByteArray(16, '\0'));
        const QByteArray result = Server::Report(Server::ReportKind::ExamResult, kLid, kCid, "r");
        QCOMPARE(result.left(1), QByteArray("\x6f"));
        // "payload" is 7 bytes and "r" 1, so with the same layout the exam result report is 6
        // bytes shorter.
        QCOMPARE(result.size(), view.size() - 6);
        QVERIFY(result.mid(18, 16) != identity);

        const QByteArray q1(12, '\x01'), q2(12, '\x02');
        // Exam result layout: course id, one count byte, then for each question its 12-byte id
        // followed by one byte of its value.
        QCOMPARE(Server::ExamResult(kCid, 1, {{q1, 0}, {q2, 3}}),
                 kCid + QByteArray("\x01", 1) + q1 + QByteArray("\x00", 1) + q2 + QByteArray("\x03", 1));
        // With no questions only the course id and the count byte remain.
        QCOMPARE(Server::ExamResult(kCid, 0, {}), kCid + QByteArray("\x00", 1));

        // The activation code is sent as UTF-8 after the device id, so the accented letter takes
        // two bytes.
        QCOMPARE(Server::ActivationRequest("AB-\u00e9"),
                 QByteArray("\x0a\x01", 2) + device + QString("AB-\u00e9").toUtf8());
    }

    // The count of right answers has one byte in the record the publisher reads: capped, never
    // wrapped (500 must not read as 244).
    void examResultCount_data() {
        QTest::addColumn<int>("correct");
        QTest::addColumn<int>("stored");
        QTest::newRow("none") << 0 << 0;
        QTest::newRow("most a byte holds") << 255 << 255;
        QTest::newRow("one more") << 256 << 255;
        QTest::newRow("500") << 500 << 255;
    }
    void examResultCount() {
        QFETCH(int, correct);
        QFETCH(int, stored);
        const QByteArray q(12, '\x01');
        const QByteArray result = Server::ExamResult(kCid, correct, {{q, 2}});
        // 12 course id bytes, one count byte and one 13-byte question entry, whatever the count.
        QCOMPARE(result.size(), 12 + 1 + 13);
        QCOMPARE(result.left(12), kCid);
        // Read as unsigned so that 255 does not compare as -1.
        QCOMPARE(int(quint8(result[12])), stored);
        QCOMPARE(result.mid(13), q + QByteArray("\x02", 1));
    }

    void versionNotice_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("code");
        const int v = Server::kVersion;
        // VersionAnswer builds a body from a lowest and a highest version: a highest above ours
        // gives 1, a lowest above ours gives 550, and ours as the highest gives 0.
        QTest::newRow("new") << StandInPublisher::VersionAnswer(v - 3, v + 1) << 1;
        QTest::newRow("unsupported") << StandInPublisher::VersionAnswer(v + 1, v + 2) << 550;
        QTest::newRow("current") << StandInPublisher::VersionAnswer(v - 3, v) << 0;
        QTest::newRow("current only") << StandInPublisher::VersionAnswer(v, v) << 0;
        // Bodies that are not two numbers joined by a dash give 0, so a malformed answer raises no
        // notice; a trailing newline is tolerated.
        QTest::newRow("three parts") << QByteArray("1-2-3") << 0;
        QTest::newRow("garbage") << QByteArray("<html>oops</html>") << 0;
        QTest::newRow("empty") << QByteArray() << 0;
        QTest::newRow("not numbers") << QByteArray("a-b") << 0;
        QTest::newRow("trailing newline") << StandInPublisher::VersionAnswer(v - 3, v + 1) + "\n" << 1;
    }
    void versionNotice() {
        QFETCH(QByteArray, body);
        QFETCH(int, code);
        QCOMPARE(Server::VersionNotice(body), code);
    }

    void courseAnswer() {
        const QByteArray full =
            R"({"sync": 9007199254740000, "lcn": {"data": {"exams": ["a"]}, "seg": "0123456789ABCDEF0123456789abcdef"},
                                   "crs": {"info": {"name": "N"}, "data": [{"type": "seg"}]}})";
        Server::CourseAnswer a = Server::ReadCourse(full);
        QVERIFY(a.ok);
        QVERIFY(a.hasCourse);
        QCOMPARE(a.info.value("name").toString(), QString("N"));
        QCOMPARE(a.data.size(), 1);
        QVERIFY(a.hasSync);
        QCOMPARE(a.sync, 9007199254740000LL);
        QCOMPARE(a.user.value("exams").toArray().size(), 1);
        // The uppercase hex of seg comes back lowercased.
        QCOMPARE(a.seg, QString("0123456789abcdef0123456789abcdef"));

        // Without "crs" the stored documents stay; the user document is still replaced.
        a = Server::ReadCourse(R"({"sync": 5, "lcn": {"data": {"exams": []}}})");
        QVERIFY(a.ok);
        QVERIFY(!a.hasCourse);
        QCOMPARE(a.user, (QJsonObject{{"exams", QJsonArray()}}));
        QVERIFY(a.seg.isEmpty());

        // Wrong shapes: never half a course, and nothing to store.
        const QByteArray user = R"("lcn": {"data": {}})";
        // Each body is wrong in one way: info or data of the wrong type, data missing, crs not an
        // object, a root that is an array, text that is not JSON, a path-like seg, no lcn data,
        // data as an array, an HTML page, or JSON cut before its closing brace; each must give no
        // course, no user document and no seg.
        for (const QByteArray& body :
             {"{" + user + R"(, "crs": {"info": [], "data": []}})",
              "{" + user + R"(, "crs": {"info": {}, "data": {}}})", "{" + user + R"(, "crs": {"info": {}}})",
              "{" + user + R"(, "crs": 5})", QByteArray("[1,2]"), QByteArray("not json"),
              QByteArray(R"({"lcn": {"seg": "../../etc"}})"), QByteArray("{}"),
              QByteArray(R"({"lcn": {"data": []}})"), QByteArray("<html><body>busy</body></html>"),
              QByteArray(R"({"lcn": {"data": {}}, "sync": 5)")}) {
            a = Server::ReadCourse(body);
            QVERIFY2(!a.ok, body);
            QVERIFY2(!a.hasCourse, body);
            QVERIFY(a.user.isEmpty());
            QVERIFY(a.seg.isEmpty());
        }
    }

    // Names of megabytes are cut once, where the answer is read, so nothing stored or shown
    // carries them: the course's, each entry's and each chapter's; other texts stay whole.
    void courseAnswerNamesCut() {
        // A name three times the limit, built from one repeated letter.
        const QString huge(3 * Bidi::kMaxName, QChar(0x0645));
        // kMaxName - 1 letters, then two characters that each take a surrogate pair; a plain cut
        // at kMaxName would split the first pair, so the reader keeps only the kMaxName - 1
        // letters.
        const QString pair =
            QString(Bidi::kMaxName - 1, QChar('a')) + QString::fromUcs4(U"\U0001F600\U0001F600");
        const QJsonObject crs{
            {"info", QJsonObject{{"name", huge}, {"desc", huge}}},
            {"data", QJsonArray{QJsonObject{{"type", "seg"}, {"name", "short"}},
                                QJsonObject{{"type", "vid"},
                                            {"name", pair},
                                            {"items", QJsonArray{QJsonObject{{"name", huge}, {"time", 5}}}}},
                                QJsonObject{{"type", "txt"}, {"name", huge}, {"text", huge}}, 5}}};
        const QJsonObject root{{"crs", crs}, {"lcn", QJsonObject{{"data", QJsonObject{}}}}};
        const Server::CourseAnswer a = Server::ReadCourse(QJsonDocument(root).toJson());
        QVERIFY(a.ok);
        QCOMPARE(a.info.value("name").toString(), huge.left(Bidi::kMaxName));
        // Descriptions are other texts and are kept whole.
        QCOMPARE(a.info.value("desc").toString(), huge);
        QCOMPARE(a.data.at(0).toObject().value("name").toString(), QString("short"));
        // Never half a surrogate pair at the cut.
        QCOMPARE(a.data.at(1).toObject().value("name").toString(), pair.left(Bidi::kMaxName - 1));
        const QJsonObject chapter = a.data.at(1).toObject().value("items").toArray().at(0).toObject();
        // Chapter names nested under an entry's items are cut too, and their other fields such as
        // time pass unchanged.
        QCOMPARE(chapter.value("name").toString().size(), Bidi::kMaxName);
        QCOMPARE(chapter.value("time").toInt(), 5);
        QCOMPARE(a.data.at(2).toObject().value("name").toString().size(), Bidi::kMaxName);
        QCOMPARE(a.data.at(2).toObject().value("text").toString(), huge);
        // An entry that is not an object passes through untouched.
        QCOMPARE(a.data.at(3).toInt(), 5);
    }

    // Only whole numbers that fit a signed 64-bit stamp are taken; the others keep the stored one.
    void syncStamp_data() {
        QTest::addColumn<QByteArray>("sync");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<qint64>("stamp");
        // Integers within qint64 are taken, down to its lowest value; one past its highest,
        // fractions, quoted numbers and exponent forms are refused, leaving hasSync false and sync
        // at 0.
        QTest::newRow("whole") << QByteArray("9007199254740000") << true << 9007199254740000LL;
        QTest::newRow("negative") << QByteArray("-5") << true << -5LL;
        QTest::newRow("lowest") << QByteArray("-9223372036854775808") << true
                                << std::numeric_limits<qint64>::min();
        QTest::newRow("fraction") << QByteArray("1.5") << false << 0LL;
        QTest::newRow("text") << QByteArray("\"7\"") << false << 0LL;
        QTest::newRow("two to the 63") << QByteArray("9223372036854775808") << false << 0LL;
        QTest::newRow("huge") << QByteArray("1e300") << false << 0LL;
        QTest::newRow("huge negative") << QByteArray("-1e300") << false << 0LL;
    }
    void syncStamp() {
        QFETCH(QByteArray, sync);
        QFETCH(bool, taken);
        QFETCH(qint64, stamp);
        // The sync text is spliced raw into the JSON, so the reader sees the literal exactly as
        // written in each row.
        const Server::CourseAnswer a = Server::ReadCourse(R"({"lcn": {"data": {}}, "sync": )" + sync + "}");
        QVERIFY(a.ok);
        QCOMPARE(a.hasSync, taken);
        QCOMPARE(a.sync, stamp);
    }

    void activationAnswer() {
        const QByteArray good =
            R"({"lid": "00112233445566778899AABB", "seg": "0123456789abcdef0123456789abcdef",
            "data": {"exams": []}, "crs": [{"_id": "0123456789abcdef01234567", "info": {"name": "One"}}]})";
        // The uppercase lid decodes to the same bytes as kLid.
        Server::Package p = Server::ReadActivation(good);
        QCOMPARE(p.lid, kLid);
        QCOMPARE(p.seg, QString("0123456789abcdef0123456789abcdef"));
        QCOMPARE(p.courses.size(), 1);
        QCOMPARE(p.courses[0].first, kCid);
        QCOMPARE(p.courses[0].second.value("name").toString(), QString("One"));

        QJsonObject base = QJsonDocument::fromJson(good).object();
        // Each pair replaces one key of the good answer: lid too short or not hex, seg too short
        // or not a string, data not an object, crs empty or not an array, a course id of the wrong
        // length, or info not an object; an empty lid is how the reader reports the failure.
        const QList<QPair<QString, QJsonValue>> broken = {
            {"lid", "0011"},
            {"lid", "zz112233445566778899aabb"},
            {"seg", "0123"},
            {"seg", QJsonValue(5)},
            {"data", QJsonArray()},
            {"crs", QJsonArray()},
            {"crs", QJsonObject()},
            {"crs", QJsonArray{QJsonObject{{"_id", "short"}, {"info", QJsonObject()}}}},
            {"crs", QJsonArray{QJsonObject{{"_id", "0123456789abcdef01234567"}, {"info", "text"}}}},
        };
        for (const auto& [key, value] : broken) {
            // A fresh copy each time, so every broken key is tried alone on an otherwise good
            // answer.
            QJsonObject o = base;
            o.insert(key, value);
            QVERIFY2(Server::ReadActivation(QJsonDocument(o).toJson()).lid.isEmpty(), qPrintable(key));
        }
        QVERIFY(Server::ReadActivation("garbage").lid.isEmpty());
    }

    void pictureNames_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("safe");
        // Refused: path separators, parent references, absolute paths, a drive prefix, the empty
        // name, reserved device names in any case and with or without an extension, and a trailing
        // dot or space; a name that merely begins like a device name passes.
        QTest::newRow("plain") << "cover.png" << true;
        QTest::newRow("spaces and unicode") << "\u062f\u0648\u0631\u0647 1.jpg" << true;
        QTest::newRow("slash") << "a/b.png" << false;
        QTest::newRow("backslash") << "a\\b.png" << false;
        QTest::newRow("parent") << "../b.png" << false;
        QTest::newRow("dots only") << ".." << false;
        QTest::newRow("absolute") << "/etc/passwd" << false;
        QTest::newRow("drive") << "C:evil.png" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("device") << "nul" << false;
        QTest::newRow("device with extension") << "Com1.png" << false;
        QTest::newRow("printer") << "LPT9.txt" << false;
        QTest::newRow("not a device") << "console.png" << true;
        QTest::newRow("trailing dot") << "cover.png." << false;
        QTest::newRow("trailing space") << "cover.png " << false;
    }
    void pictureNames() {
        QFETCH(QString, name);
        QFETCH(bool, safe);
        QCOMPARE(Server::SafePictureName(name), safe);
    }

    // Download and deletion walk the documents alike: nested items first, unsafe names left out.
    void pictureWalk() {
        const QJsonArray entries{
            QJsonObject{
                {"img", "seg.png"},
                {"items", QJsonArray{QJsonObject{{"img", "a.png"}, {"imgs", QJsonArray{"b.png", "../x"}}}}}},
            QJsonObject{{"img", "nul"}, {"imgs", QJsonArray{"c.png", 5}}},
            QJsonObject{{"img", QJsonValue()}},
        };
        // Traced: the first entry's nested item gives a.png and b.png before the entry's own
        // seg.png; ../x, nul and the number 5 are dropped, and a null img adds nothing.
        QCOMPARE(Server::PictureNames(entries), QStringList({"a.png", "b.png", "seg.png", "c.png"}));
    }
};

QX_TEST_MAIN(TestServer)
#include "tst_server.moc"
