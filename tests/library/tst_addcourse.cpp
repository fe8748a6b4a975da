/*
 * Tests adding courses by code against a local StandInPublisher. initTestCase points the app host
 * at the publisher's port and trusts its CA. Each test then gets a fresh data folder, an open
 * store and a new Server, with the publisher's injected faults cleared. The tests submit codes
 * through WAddCourse and check the packages and courses tables, the status line, code
 * normalisation and the dialog's keys.
 */
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QSqlQuery>

#include "common/StandInPublisher.h"
#include "common/TestMain.h"
#include "core/Bidi.h"
#include "core/BuildSettings.h"
#include "core/CourseJson.h"
#include "core/Server.h"
#include "core/Store.h"
#include "library/WAddCourse.h"
#include "widgets/WDialog.h"

namespace {
// Reads one integer from the first row; the result is -1 when the query fails or returns no row.
int Count(const QString& sql) {
    QSqlQuery q;
    return q.exec(sql) && q.next() ? q.value(0).toInt() : -1;
}
}  // namespace

class TestAddCourse : public QObject {
    Q_OBJECT
    std::unique_ptr<StandInPublisher> pub_;
    std::unique_ptr<Server> server_;

    // The index-th package in the publisher's code listing; the fields read from it are code, lid,
    // seg and courses.
    QJsonObject Package(int index) { return pub_->Codes().value("packages").toArray().at(index).toObject(); }

    // Types the code and waits for the dialog's verdict; returns the status text.
    void Submit(WAddCourse& add, const QString& code, bool expectAdded, QString* status = nullptr) {
        // The spy exists before Submit so that an Added emitted during submission is counted.
        QSignalSpy added(&add, &WAddCourse::Added);
        add.Code()->setText(code);
        add.Submit();
        // Submission is asynchronous; the wait ends when Busy() clears or after 20 seconds.
        QTRY_VERIFY_WITH_TIMEOUT(!add.Busy(), 20000);
        QCOMPARE(added.count(), expectAdded ? 1 : 0);
        if (status)
            *status = add.Status()->isVisibleTo(&add) ? add.Status()->text() : QString();
    }

private slots:
    void initTestCase() {
        pub_ = std::make_unique<StandInPublisher>();
        QVERIFY2(pub_->Ok(), qPrintable(pub_->Error()));
        BuildSettings b = BuildSettings::Compiled();
        // Sends the app host to the publisher's port on localhost.
        b.app = QString("app.localhost:%1").arg(pub_->AppPort());
        BuildSettings::Set(b);
        QVERIFY(Server::TrustCa(pub_->CaPath()));
    }
    void init() {
        TestEnv::FreshDataFolder();
        QVERIFY(Store::Open());
        server_ = std::make_unique<Server>();
        // Faults injected by one test row must not carry over to the next.
        pub_->ClearFaults();
    }
    void cleanup() {
        // The reverse of init: the Server goes before the store closes.
        server_.reset();
        Store::Close();
    }

    void goodCodeAddsEveryCourse_data() {
        QTest::addColumn<int>("package");
        QTest::newRow("one course") << 0;
        QTest::newRow("three courses") << 1;
    }
    void goodCodeAddsEveryCourse() {
        QFETCH(int, package);
        const QJsonObject p = Package(package);
        WAddCourse add(server_.get());
        QString status;
        // The surrounding spaces check that they are trimmed before the code is sent.
        Submit(add, "  " + p.value("code").toString() + " ", true, &status);
        QCOMPARE(status, QString());

        const QByteArray lid = QByteArray::fromHex(p.value("lid").toString().toLatin1());
        QSqlQuery pk;
        pk.prepare("SELECT seg, data FROM packages WHERE lid = ?");
        pk.addBindValue(lid);
        QVERIFY(pk.exec() && pk.next());
        // The package row keeps the segment the publisher gave for that package, and its data
        // column holds a JSON object.
        QCOMPARE(pk.value(0).toString(), p.value("seg").toString());
        QVERIFY(QJsonDocument::fromJson(pk.value(1).toByteArray()).isObject());

        const QJsonArray courses = p.value("courses").toArray();
        QCOMPARE(Count("SELECT count(*) FROM courses"), courses.size());
        const QString folder = WAddCourse::DefaultFolder(lid);
        QVERIFY(folder.endsWith("/Documents/Quorvex/" + p.value("lid").toString()));
        for (const QJsonValue& c : courses) {
            const QString cid = c.toObject().value("cid").toString();
            QSqlQuery row;
            row.prepare("SELECT info, path, last, data FROM courses WHERE lid = ? AND cid = ?");
            row.addBindValue(lid);
            row.addBindValue(QByteArray::fromHex(cid.toLatin1()));
            QVERIFY(row.exec() && row.next());
            QCOMPARE(QJsonDocument::fromJson(row.value(0).toByteArray()).object().value("name").toString(),
                     c.toObject().value("name").toString());
            // A one-course package uses the package folder itself, while several courses each get
            // a cid subfolder; stored paths end with a slash.
            QCOMPARE(row.value(1).toString(), courses.size() == 1 ? folder + "/" : folder + "/" + cid + "/");
            QVERIFY(row.value(2).toLongLong() > 0);
            QVERIFY(row.value(3).isNull());  // the content comes with the first opening
        }
    }

    // Activating again refreshes the course info and keeps the synchronised course and its folder.
    void addingAgainKeepsStoredCourse() {
        const QJsonObject p = Package(0);
        WAddCourse add(server_.get());
        Submit(add, p.value("code").toString(), true);
        // Simulates a course the user has synchronised and moved: its own path, stored content and
        // sync count, plus stale info and an old last time.
        QVERIFY(
            QSqlQuery().exec("UPDATE courses SET path = '/media/chosen/', data = '[{\"type\":\"vid\"}]', "
                             "sync = 7, info = '{\"name\":\"old\"}', last = 1"));
        Submit(add, p.value("code").toString(), true);
        QCOMPARE(Count("SELECT count(*) FROM courses"), 1);
        QSqlQuery row("SELECT path, data, sync, info, last FROM courses");
        QVERIFY(row.next());
        QCOMPARE(row.value(0).toString(), QString("/media/chosen/"));
        QCOMPARE(row.value(1).toByteArray(), QByteArray("[{\"type\":\"vid\"}]"));
        // Path, content and sync survive the second add, while info and last are refreshed.
        QCOMPARE(row.value(2).toLongLong(), 7);
        QCOMPARE(QJsonDocument::fromJson(row.value(3).toByteArray()).object().value("name").toString(),
                 p.value("courses").toArray().first().toObject().value("name").toString());
        QVERIFY(row.value(4).toLongLong() > 1);
    }

    void refusedCodesStoreNothing_data() {
        QTest::addColumn<QJsonObject>("fault");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("message");
        QTest::newRow("wrong code") << QJsonObject() << "QX-0000-0000-0000"
                                    << "Add Wrong.";
        // An HTTP failure's status code appears in the message wrapped by Bidi::Isolate.
        QTest::newRow("server error") << QJsonObject{{"host", "app"}, {"kind", 10}, {"status", 503}} << ""
                                      << "Add Net " + Bidi::Isolate(503) + ".";
        QTest::newRow("malformed answer") << QJsonObject{{"host", "app"}, {"kind", 10}, {"status", 200}} << ""
                                          << "Add Bad.";
        // A good answer behind more bytes than any real one holds.
        QTest::newRow("answer over the cap")
            << QJsonObject{{"host", "app"}, {"kind", 10}, {"pad", int(Server::kAnswerCap)}} << ""
            << "Add Bad.";
    }
    void refusedCodesStoreNothing() {
        QFETCH(QJsonObject, fault);
        QFETCH(QString, code);
        QFETCH(QString, message);
        if (!fault.isEmpty())
            QVERIFY(pub_->AddFault(fault));
        WAddCourse add(server_.get());
        QString status;
        // An empty code means a real package's code, so only the injected fault can make the row
        // fail.
        Submit(add, code.isEmpty() ? Package(0).value("code").toString() : code, false, &status);
        QCOMPARE(status, message);
        QCOMPARE(Count("SELECT count(*) FROM packages"), 0);
        QCOMPARE(Count("SELECT count(*) FROM courses"), 0);
        // After a refusal the field is enabled again for another try.
        QVERIFY(add.Code()->isEnabled());
    }

    void codeTakenInAnyCaseAndSpacing_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("code");
        // The output is always upper case with single dashes between the groups, and spacing
        // inside a group is dropped: "Qx-9D 5t-FLV7-sh99" becomes "QX-9D5T-FLV7-SH99".
        QTest::newRow("as printed") << "QX-9D5T-FLV7-SH99"
                                    << "QX-9D5T-FLV7-SH99";
        QTest::newRow("lower case, spaces") << "  qx-9d5t -flv7-\tsh99 "
                                            << "QX-9D5T-FLV7-SH99";
        QTest::newRow("mixed, space inside a group") << "Qx-9D 5t-FLV7-sh99"
                                                     << "QX-9D5T-FLV7-SH99";
        QTest::newRow("spaces for dashes") << "QX 9D5T FLV7 SH99"
                                           << "QX-9D5T-FLV7-SH99";
        QTest::newRow("runs of spaces and tabs for dashes") << "  qx  9d5t\tflv7 \t sh99 "
                                                            << "QX-9D5T-FLV7-SH99";
        QTest::newRow("other dashes, dots, slashes")
            << QString::fromUtf8("QX\u20139D5T.FLV7/SH99") << "QX-9D5T-FLV7-SH99";
        QTest::newRow("underscores, doubled and trailing dashes") << "-QX__9D5T--FLV7-SH99-"
                                                                  << "QX-9D5T-FLV7-SH99";
        // Persian and Arabic-Indic digits read as ASCII digits, and the Arabic comma and the minus
        // sign act as separators.
        QTest::newRow("Persian digits, Arabic comma")
            << QString::fromUtf8("QX\u060C\u06f9D\u06f5T\u060CFLV\u06f7\u060CSH\u06f9\u06f9")
            << "QX-9D5T-FLV7-SH99";
        QTest::newRow("Arabic digits, minus sign")
            << QString::fromUtf8("QX\u2212\u0669D\u0665T\u2212FLV7\u2212SH99") << "QX-9D5T-FLV7-SH99";
    }
    void codeTakenInAnyCaseAndSpacing() {
        QFETCH(QString, typed);
        QFETCH(QString, code);
        QCOMPARE(WAddCourse::NormalCode(typed), code);
    }

    void typedCodeAddsThePackage() {
        const QString code = Package(1).value("code").toString();
        WAddCourse add(server_.get());
        // Lower case, with two spaces inserted at index 7 before the second dash; adding the same
        // package twice succeeds both times.
        Submit(add, " " + code.toLower().insert(7, "  ") + " ", true);
        // Typed with spaces for its dashes, as printed codes are often read out.
        Submit(add, QString(code).replace('-', ' '), true);
    }

    // In the dialog: Enter submits once and leaves the dialog working; Escape closes it, and the
    // error line sits below the field.
    void dialogKeys() {
        QWidget parent;
        parent.resize(600, 400);
        parent.show();
        int added = 0;
        // A QPointer, so the test can see the dialog being deleted after Escape.
        QPointer<WDialog> dialog = WAddCourse::Open(&parent, server_.get(), [&added] { ++added; });
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        auto* add = dialog->findChild<WAddCourse*>();
        add->Code()->setText("QX-0000-0000-0000");
        QTest::keyClick(add->Code(), Qt::Key_Return);
        // Busy immediately after Enter shows that Enter submitted without closing the dialog.
        QVERIFY(add->Busy());
        QVERIFY(dialog->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(!add->Busy(), 20000);
        QCOMPARE(add->Status()->text(), QString("Add Wrong."));
        QVERIFY(dialog->isVisible());
        // The refused code stays in the focused field, selected, to be typed over.
        QTRY_VERIFY(add->Code()->hasFocus());
        QCOMPARE(add->Code()->selectedText(), QString("QX-0000-0000-0000"));
        QTest::keyClicks(add->Code(), "QX 9D5T");
        QCOMPARE(add->Code()->text(), QString("QX 9D5T"));
        add->Status()->setText(
            QString("A long reason that wraps over several lines of the dialog. ").repeated(4));
        // The wait lets the layout give the wrapped status its full height before its position
        // below the field and inside the widget is checked.
        QTRY_VERIFY(add->Status()->height() >= add->Status()->heightForWidth(add->Status()->width()));
        QVERIFY(add->Status()->y() >= add->Code()->y() + add->Code()->height());
        QVERIFY(add->Status()->geometry().bottom() < add->height());
        // The Added callback must not fire for a refused code.
        QCOMPARE(added, 0);

        QTest::keyClick(add->Code(), Qt::Key_Escape);
        // The QPointer becomes null only if Escape destroys the dialog, not if it merely hides it.
        QTRY_VERIFY(!dialog);
    }

    void storeIsAllOrNothing() {
        Server::Package p;
        p.lid = QByteArray::fromHex("00112233445566778899aabb");
        p.seg = "0123456789abcdef0123456789abcdef";
        // A one-course package built directly, so that Store can be called without the network.
        p.courses = {{QByteArray::fromHex("0123456789abcdef01234567"), QJsonObject{{"name", "A"}}}};
        // Without the courses table the course insert fails, so the package insert made before it
        // must not remain either.
        QVERIFY(QSqlQuery().exec("DROP TABLE courses"));
        QVERIFY(!WAddCourse::Store(p));
        QCOMPARE(Count("SELECT count(*) FROM packages"), 0);
    }
};

QX_TEST_MAIN(TestAddCourse)
#include "tst_addcourse.moc"
