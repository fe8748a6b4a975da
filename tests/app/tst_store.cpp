/*
 * Exercises the SQLite store through Qt's test framework: first start and reopen, copying courses
 * out of an older store file, telling SQLite failures apart, refusing files that are not a usable
 * store, opening read-only when writes cannot land, and resetting by setting the file aside. Each
 * test slot starts on a fresh data folder through init, and cleanup closes the store, so no
 * connection carries over between cases. Queries made without a named connection go to Qt's
 * default connection, which Store::Open is expected to set up. Helpers build fixture files through
 * a separately named connection and remove it before the store opens.
 */
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

#include "common/RecordingPlatform.h"
#include "common/TestMain.h"
#include "common/Unwritable.h"
#include "core/CourseStore.h"
#include "core/NoteStore.h"
#include "core/Store.h"
#include "widgets/StoreErrorDialog.h"
#include "widgets/WDialog.h"

namespace {
int Count(const QString& sql) {
    QSqlQuery q;
    return q.exec(sql) && q.next() ? q.value(0).toInt() : -1;
}

// Makes an older store "qx.db" holding the given courses (lid, cid, info, path).
void MakeOldStore(const QString& folder, const QList<QStringList>& rows) {
    {
        // The inner block destroys the handle and query before removeDatabase runs, since Qt warns
        // and stops the queries when a connection still in use is removed.
        QSqlDatabase old = QSqlDatabase::addDatabase("QSQLITE", "maker");
        old.setDatabaseName(QDir(folder).filePath("qx.db"));
        QVERIFY(old.open());
        QSqlQuery q(old);
        // The older layout has an extra column and no sync, star or last columns. The migration
        // test checks which values arrive in the new table.
        QVERIFY(
            q.exec("CREATE TABLE courses (lid BLOB, cid BLOB, data BLOB, info TEXT, path TEXT, extra TEXT, "
                   "PRIMARY KEY (lid, cid))"));
        for (const QStringList& r : rows) {
            // Every row gets the same non-null data value, so a null data column after migration
            // shows that data was not carried over.
            q.prepare("INSERT INTO courses (lid, cid, info, path, data) VALUES (?, ?, ?, ?, 'old data')");
            // Keys are bound as raw bytes decoded from the hex text, the same way the tests bind
            // them when reading rows back.
            q.addBindValue(QByteArray::fromHex(r[0].toLatin1()));
            q.addBindValue(QByteArray::fromHex(r[1].toLatin1()));
            q.addBindValue(r[2]);
            q.addBindValue(r[3]);
            QVERIFY(q.exec());
        }
        old.close();
    }
    QSqlDatabase::removeDatabase("maker");
}

// Reads the whole file, or returns an empty array when it cannot be opened. Tests compare a file
// before and after a refused open to prove that nothing was written.
QByteArray Bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Makes the store file from the statements given, with another connection.
void MakeStore(const QStringList& statements) {
    // The folder is made first, because SQLite does not create missing folders. A failing QVERIFY
    // here records the failure and returns only from this helper.
    QVERIFY(QDir().mkpath(Store::Folder()));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "maker");
        db.setDatabaseName(Store::FilePath());
        QVERIFY(db.open());
        for (const QString& statement : statements)
            QVERIFY2(QSqlQuery(db).exec(statement), qPrintable(statement));
        db.close();
    }
    QSqlDatabase::removeDatabase("maker");
}

// What an earlier program's first start made, one statement at a time, before it wrote the
// version row.
const QStringList kEarlierSchema = {
    "CREATE TABLE courses (lid BLOB, cid BLOB, data BLOB, info TEXT, path TEXT, sync INTEGER, star INTEGER, "
    "last INTEGER, PRIMARY KEY (lid, cid))",
    "CREATE TABLE downloads (id INTEGER PRIMARY KEY AUTOINCREMENT, lid BLOB, cid BLOB, mid BLOB, low "
    "INTEGER, size INTEGER, name TEXT)",
    "CREATE UNIQUE INDEX uniq ON downloads (lid, cid, mid, low)",
    "CREATE TABLE uploads (id INTEGER PRIMARY KEY AUTOINCREMENT, body BLOB)",
    "CREATE TABLE metas (id BLOB, key INTEGER, num INTEGER, buf BLOB, PRIMARY KEY (id, key))",
    "CREATE TABLE configs (key TEXT PRIMARY KEY, val BLOB)",
};

// Three 24-digit hex keys, each 12 bytes after fromHex. The two course ids share one lid, so they
// make two distinct rows under the (lid, cid) primary key.
const QString kLid = "00112233445566778899aabb";
const QString kCid1 = "0123456789abcdef01234567";
const QString kCid2 = "fedcba9876543210fedcba98";
}  // namespace

// Each private slot is a Qt test case, run in declaration order. init and cleanup run around every
// case, and each slot ending in _data supplies the rows for the slot of the same name.
class TestStore : public QObject {
    Q_OBJECT

private slots:

    // Every case starts on a data folder of its own.
    void init() { TestEnv::FreshDataFolder(); }
    // Closing here also runs after a failed check, so the next case never finds the previous
    // case's store still open.
    void cleanup() { Store::Close(); }

    void firstStartCreatesSchema() {
        QVERIFY(!QFile::exists(Store::FilePath()));
        QVERIFY(Store::Open());
        QVERIFY(QFile::exists(Store::FilePath()));
        // The new file is qx5.db, which is distinct from the older qx.db that the migration looks
        // for beside it.
        QVERIFY(Store::FilePath().endsWith("/Quorvex/qx5.db"));
        QCOMPARE(Store::Version(), 1);
        // Six tables plus the uniq index make seven names. The count reaches 7 only if every one
        // of them exists.
        QCOMPARE(Count("SELECT count(*) FROM sqlite_master WHERE name IN "
                       "('courses','downloads','uniq','uploads','metas','configs','packages')"),
                 7);
        QCOMPARE(Count("SELECT count(*) FROM courses"), 0);
        // A first start writes exactly one configs row. reopenKeepsData shows that it is the 'ver'
        // row.
        QCOMPARE(Count("SELECT count(*) FROM configs"), 1);
        QSqlQuery q;
        QVERIFY(q.exec("SELECT sql FROM sqlite_master WHERE name='courses'") && q.next());
        // sqlite_master keeps the CREATE text as written, so this pins the column order and types
        // to the earlier layout, the first statement of kEarlierSchema.
        QCOMPARE(q.value(0).toString(),
                 QString("CREATE TABLE courses (lid BLOB, cid BLOB, data BLOB, info TEXT, path TEXT, sync "
                         "INTEGER, star INTEGER, last INTEGER, PRIMARY KEY (lid, cid))"));
    }

    void reopenKeepsData() {
        QVERIFY(Store::Open());
        // The row goes in through the default connection opened by Store::Open. Closing and
        // reopening must keep it.
        QVERIFY(QSqlQuery().exec("INSERT INTO metas (id, key, num) VALUES (x'01', 0, 42)"));
        Store::Close();
        QVERIFY(Store::Open());
        QCOMPARE(Count("SELECT num FROM metas WHERE id=x'01' AND key=0"), 42);
        // A reopen finds the version row and does not write a second one.
        QCOMPARE(Count("SELECT count(*) FROM configs WHERE key='ver'"), 1);
    }

    void migrationCopiesRenamesAndRunsOnce() {
        const QString folder = Store::Folder();
        QVERIFY(QDir().mkpath(folder));
        // Two courses under one lid, with info given as JSON text and path as a folder path.
        MakeOldStore(folder, {{kLid, kCid1, "{\"name\":\"one\"}", "/media/one"},
                              {kLid, kCid2, "{\"name\":\"two\"}", "/media/two"}});
        QVERIFY(Store::Open());
        // Both rows arrive even though the old table's columns differ from the new ones.
        QCOMPARE(Count("SELECT count(*) FROM courses"), 2);
        QSqlQuery q;
        q.prepare("SELECT info, path, data, sync, last FROM courses WHERE lid=? AND cid=?");
        q.addBindValue(QByteArray::fromHex(kLid.toLatin1()));
        q.addBindValue(QByteArray::fromHex(kCid2.toLatin1()));
        QVERIFY(q.exec() && q.next());
        QCOMPARE(q.value(0).toString(), QString("{\"name\":\"two\"}"));
        QCOMPARE(q.value(1).toString(), QString("/media/two"));
        // Only the four columns move: the course is synchronised afresh and sorts as never opened.
        QVERIFY(q.value(2).isNull());
        QVERIFY(q.value(3).isNull());
        QVERIFY(q.value(4).isNull());

        // The old file is gone from its name, and exactly one renamed copy remains.
        QVERIFY(!QFile::exists(QDir(folder).filePath("qx.db")));
        const QStringList renamed = QDir(folder).entryList({"qx4@*.db"});
        QCOMPARE(renamed.size(), 1);
        // The renamed file is qx4@ followed by digit groups shaped 4-2-2-2-2, then .db.
        QVERIFY(
            QRegularExpression("^qx4@\\d{4}-\\d\\d-\\d\\d-\\d\\d-\\d\\d\\.db$").match(renamed[0]).hasMatch());

        // The next start finds no old store and copies nothing.
        QVERIFY(QSqlQuery().exec("DELETE FROM courses"));
        // Courses were emptied first, so any row found after reopening could only come from a
        // second copy.
        Store::Close();
        QVERIFY(Store::Open());
        QCOMPARE(Count("SELECT count(*) FROM courses"), 0);
    }

    void migrationKeepsNewerRowOnClash() {
        QVERIFY(Store::Open());
        QSqlQuery q;
        // The row carries last = 7 and the info 'new', so it can be told apart from the old
        // store's row for the same key.
        q.prepare("REPLACE INTO courses (lid, cid, info, path, last) VALUES (?, ?, 'new', '/new', 7)");
        q.addBindValue(QByteArray::fromHex(kLid.toLatin1()));
        q.addBindValue(QByteArray::fromHex(kCid1.toLatin1()));
        QVERIFY(q.exec());
        Store::Close();
        // The old store appears after the new store already holds a row with key (kLid, kCid1).
        MakeOldStore(Store::Folder(), {{kLid, kCid1, "old", "/old"}, {kLid, kCid2, "other", "/other"}});
        QVERIFY(Store::Open());
        // Two rows remain: the clashing key once, plus kCid2 from the old store.
        QCOMPARE(Count("SELECT count(*) FROM courses"), 2);
        QSqlQuery r;
        QVERIFY(r.exec("SELECT info, path, last FROM courses WHERE info IN ('new', 'old')") && r.next());
        QCOMPARE(r.value(0).toString(), QString("new"));
        QCOMPARE(r.value(1).toString(), QString("/new"));
        QCOMPARE(r.value(2).toInt(), 7);
        QVERIFY(!r.next());
        // A clash is no failure: the old store was copied and is set aside.
        QVERIFY(!QFile::exists(QDir(Store::Folder()).filePath("qx.db")));
    }

    // A second instance holding the store while the copy runs: nothing is copied, nothing renamed,
    // and the next start copies every course.
    void migrationThatCannotWriteWaitsForNextStart() {
        // Opening and closing once leaves a schema-complete store on disk before the second
        // connection takes it.
        QVERIFY(Store::Open());
        Store::Close();
        MakeOldStore(Store::Folder(), {{kLid, kCid1, "one", "/one"}, {kLid, kCid2, "two", "/two"}});
        {
            QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "other");
            other.setDatabaseName(Store::FilePath());
            QVERIFY(other.open());
            // BEGIN IMMEDIATE holds the write lock on the new store, so Store::Open can read but
            // cannot write the copied rows. The open still succeeds.
            QVERIFY(QSqlQuery(other).exec("BEGIN IMMEDIATE"));  // readers may, writers wait
            QVERIFY(Store::Open());
            // Rolling back releases the lock before the counts below are taken.
            QVERIFY(QSqlQuery(other).exec("ROLLBACK"));
            other.close();
        }
        QSqlDatabase::removeDatabase("other");
        // Nothing was copied, the old file keeps its name and no qx4@ copy exists. The old store
        // is left whole for the next start.
        QCOMPARE(Count("SELECT count(*) FROM courses"), 0);
        QVERIFY(QFile::exists(QDir(Store::Folder()).filePath("qx.db")));
        QVERIFY(QDir(Store::Folder()).entryList({"qx4@*.db"}).isEmpty());
        Store::Close();
        QVERIFY(Store::Open());
        // With no other writer present, the next start copies both courses and moves the old file
        // aside.
        QCOMPARE(Count("SELECT count(*) FROM courses"), 2);
        QVERIFY(!QFile::exists(QDir(Store::Folder()).filePath("qx.db")));
    }

    // Real failures of SQLite, told apart so the user hears what can help.
    void problemsAreToldApart() {
        QVERIFY(Store::Open());
        // An empty QSqlError, one that never came from a failure, classifies as None.
        QCOMPARE(Store::Classify(QSqlError()), Store::Problem::None);
        QSqlQuery q;
        // query_only blocks writes on this connection only, so the insert fails in the way a
        // read-only store would.
        QVERIFY(q.exec("PRAGMA query_only = 1"));
        QVERIFY(!q.exec("INSERT INTO metas (id, key) VALUES (x'01', 0)"));
        QCOMPARE(Store::Classify(q.lastError()), Store::Problem::ReadOnly);
        // Turning query_only back off keeps the later inserts from failing for the wrong reason.
        QVERIFY(q.exec("PRAGMA query_only = 0"));

        QVERIFY(q.exec("PRAGMA page_count") && q.next());
        QVERIFY(q.exec(QString("PRAGMA max_page_count = %1").arg(q.value(0).toInt())));
        QVERIFY(!q.exec("INSERT INTO metas (id, key, buf) VALUES (x'02', 0, zeroblob(100000))"));
        QCOMPARE(Store::Classify(q.lastError()), Store::Problem::Full);

        {
            QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "other");
            other.setDatabaseName(Store::FilePath());
            // A busy timeout of 0 makes the blocked insert fail at once instead of waiting for the
            // lock.
            other.setConnectOptions("QSQLITE_BUSY_TIMEOUT=0");
            QVERIFY(other.open());
            // The exclusive transaction is taken on Store's own default connection, so the second
            // connection is the blocked writer.
            QVERIFY(q.exec("BEGIN EXCLUSIVE"));
            // With the write-ahead log readers go on; a second writer is held off.
            QSqlQuery blocked(other);
            QVERIFY(!blocked.exec("INSERT INTO metas (id, key) VALUES (x'03', 0)"));
            QCOMPARE(Store::Classify(blocked.lastError()), Store::Problem::Busy);
            QVERIFY(q.exec("ROLLBACK"));
            other.close();
        }
        QSqlDatabase::removeDatabase("other");
        // The store is closed before the file is overwritten, so no connection holds it while it
        // is replaced.
        Store::Close();

        QFile f(Store::FilePath());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(8192, 'x'));
        f.close();
        {
            QSqlDatabase garbage = QSqlDatabase::addDatabase("QSQLITE", "garbage");
            garbage.setDatabaseName(Store::FilePath());
            QVERIFY(garbage.open());
            QSqlQuery read(garbage);
            QVERIFY(!read.exec("SELECT count(*) FROM sqlite_master"));
            QCOMPARE(Store::Classify(read.lastError()), Store::Problem::Unreadable);
        }
        QSqlDatabase::removeDatabase("garbage");
    }

    void unreadableOldStoreWaitsForNextStart() {
        QVERIFY(QDir().mkpath(Store::Folder()));
        const QString old = QDir(Store::Folder()).filePath("qx.db");
        QFile f(old);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // 4096 bytes that are not a database stand in the old store's place.
        f.write(QByteArray(4096, 'x'));
        f.close();
        // An unreadable old store does not stop the new store from opening. It is left under its
        // own name and not renamed, so a later start can try it again.
        QVERIFY(Store::Open());
        QCOMPARE(Count("SELECT count(*) FROM courses"), 0);
        QVERIFY(QFile::exists(old));
        QVERIFY(QDir(Store::Folder()).entryList({"qx4@*.db"}).isEmpty());
    }

    void unknownVersionIsUsedAsItIs() {
        QVERIFY(QDir().mkpath(Store::Folder()));
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "maker");
            db.setDatabaseName(Store::FilePath());
            QVERIFY(db.open());
            QSqlQuery q(db);
            QVERIFY(q.exec("CREATE TABLE configs (key TEXT PRIMARY KEY, val BLOB)"));
            // Version 2 is above the 1 that a first start writes. The courses table also has an
            // extra column named more.
            QVERIFY(q.exec("INSERT INTO configs (key, val) VALUES ('ver', '2')"));
            QVERIFY(
                q.exec("CREATE TABLE courses (lid BLOB, cid BLOB, data BLOB, info TEXT, path TEXT, sync "
                       "INTEGER, star INTEGER, last INTEGER, more TEXT, PRIMARY KEY (lid, cid))"));
            db.close();
        }
        QSqlDatabase::removeDatabase("maker");
        // An old store is also present, to show that an unknown version skips the copy.
        MakeOldStore(Store::Folder(), {{kLid, kCid1, "old", "/old"}});
        QVERIFY(Store::Open());
        QCOMPARE(Store::Version(), 2);
        QVERIFY(QFile::exists(QDir(Store::Folder()).filePath("qx.db")));  // no migration
        // The library lists from it (joining the package table it gains) without an error.
        QSqlError error;
        QVERIFY(CourseStore::List(&error).isEmpty());
        QCOMPARE(error.type(), QSqlError::NoError);
    }

    void unusableStoreFails_data() {
        QTest::addColumn<QString>("kind");
        // Each row names one way the store file or its folder cannot serve. The test slot sets up
        // that condition before opening.
        QTest::newRow("random bytes") << "garbage";
        QTest::newRow("text file") << "text";
        QTest::newRow("folder cannot be made") << "blocked";
        QTest::newRow("file is a folder") << "folder";
        QTest::newRow("another program's database") << "foreign";
    }
    void unusableStoreFails() {
        QFETCH(QString, kind);
        if (kind == "blocked") {
            // A file where the data folder's parent should be: no one, not even root, can make it.
            const QString base = TestEnv::FreshDataFolder() + "-blocked";
            QFile f(base);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.close();
            // The data location is pointed below a regular file, so no folder can be made there.
            // The test relies on Store::Folder following XDG_DATA_HOME.
            qputenv("XDG_DATA_HOME", (base + "/data").toUtf8());
        } else if (kind == "folder") {
            // A folder stands at the store's file path.
            QVERIFY(QDir().mkpath(Store::FilePath()));
        } else if (kind == "foreign") {
            QVERIFY(QDir().mkpath(Store::Folder()));
            {
                QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "maker");
                db.setDatabaseName(Store::FilePath());
                QVERIFY(db.open());
                // A valid SQLite file whose only table is not one of the store's.
                QVERIFY(QSqlQuery(db).exec("CREATE TABLE photos (name TEXT)"));
                db.close();
            }
            QSqlDatabase::removeDatabase("maker");
        } else {
            QVERIFY(QDir().mkpath(Store::Folder()));
            QFile f(Store::FilePath());
            QVERIFY(f.open(QIODevice::WriteOnly));
            QByteArray bytes;
            for (int i = 0; i < 8192; ++i)
                bytes += kind == "text" ? char('a' + i % 26) : char((i * 7919) % 251);
            f.write(bytes);
            f.close();
        }
        // Only the foreign database is a real file worth comparing. The other kinds have no
        // content to protect.
        const QByteArray before = kind == "foreign" ? Bytes(Store::FilePath()) : QByteArray();
        // Every kind makes Store::Open return false.
        QVERIFY(!Store::Open());
        if (kind == "foreign")
            QCOMPARE(Bytes(Store::FilePath()), before);  // never written into
    }

    // A first start stopped half way left some of our tables and no version row: the next start
    // completes them. Anything else without a version row is refused and never written.
    void halfMadeOrForeignStores_data() {
        QTest::addColumn<QStringList>("statements");  // "garbage": not a database at all
        QTest::addColumn<bool>("opens");
        QTest::newRow("empty file") << QStringList() << true;
        // Prefixes of kEarlierSchema copy a first start that stopped after one or two statements.
        QTest::newRow("first table only") << QStringList(kEarlierSchema.mid(0, 1)) << true;
        QTest::newRow("stopped before the index") << QStringList(kEarlierSchema.mid(0, 2)) << true;
        QTest::newRow("every table, no version row") << kEarlierSchema << true;
        QTest::newRow("another program's database")
            << QStringList{"CREATE TABLE photos (name TEXT)"} << false;
        QTest::newRow("a table of our name, not ours")
            << QStringList{"CREATE TABLE courses (name TEXT)"} << false;
        QTest::newRow("ours and another program's table")
            << (QStringList(kEarlierSchema.mid(0, 2)) << "CREATE TABLE photos (name TEXT)") << false;
        QTest::newRow("ours and another program's index")
            << (QStringList(kEarlierSchema.mid(0, 1)) << "CREATE INDEX mine ON courses (info)") << false;
        QTest::newRow("not a database") << QStringList{"garbage"} << false;
        // The version row cannot be written: the tables made before it go with it.
        QTest::newRow("version row unreadable")
            << QStringList{kEarlierSchema.last(), "INSERT INTO configs (key, val) VALUES ('ver', 'x')"}
            << false;
    }
    void halfMadeOrForeignStores() {
        QFETCH(QStringList, statements);
        QFETCH(bool, opens);
        // The garbage row writes 8192 bytes of one repeated value instead of running statements.
        if (statements == QStringList{"garbage"}) {
            QVERIFY(QDir().mkpath(Store::Folder()));
            QFile f(Store::FilePath());
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(8192, '\x5a'));
        } else {
            MakeStore(statements);
        }
        // Snapshot taken before the open, so a refused open can be shown to leave the file exactly
        // as it was.
        const QByteArray before = Bytes(Store::FilePath());
        QCOMPARE(Store::Open(), opens);
        if (!opens) {
            QCOMPARE(Bytes(Store::FilePath()), before);
            // No -wal file appears beside a refused store, so no write-ahead log was started on
            // it.
            QVERIFY(!QFile::exists(Store::FilePath() + "-wal"));
            return;
        }
        QCOMPARE(Store::Version(), 1);
        // Completion adds the notes table, so eight names are counted here, against the seven
        // checked on a plain first start.
        QCOMPARE(Count("SELECT count(*) FROM sqlite_master WHERE name IN "
                       "('courses','downloads','uniq','uploads','metas','configs','packages','notes')"),
                 8);
        QVERIFY(!Store::ReadOnly());
        // Usable: the index is there and the next start finds the store its own.
        QVERIFY(
            QSqlQuery().exec("INSERT INTO downloads (lid, cid, mid, low) VALUES (x'01', x'02', x'03', 0)"));
        QVERIFY(
            !QSqlQuery().exec("INSERT INTO downloads (lid, cid, mid, low) VALUES (x'01', x'02', x'03', 0)"));
        Store::Close();
        QVERIFY(Store::Open());
        // After completion the store carries exactly one version row, so the next start finds it
        // as its own, and the download row survives.
        QCOMPARE(Count("SELECT count(*) FROM configs WHERE key='ver'"), 1);
        QCOMPARE(Count("SELECT count(*) FROM downloads"), 1);
    }

    // A store that cannot take writes still opens, read-only, so the library shows and what is on
    // disk plays; the caller hears it, and a write is refused as a read-only store's.
    void unwritableStoreOpensReadOnly_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("log");  // the store was on the write-ahead log, else the rollback journal
        QTest::newRow("read-only folder") << int(Unwritable::ReadOnlyFolder) << true;
        QTest::newRow("read-only folder, rollback journal") << int(Unwritable::ReadOnlyFolder) << false;
        QTest::newRow("full disk") << int(Unwritable::FullDisk) << true;
    }
    void unwritableStoreOpensReadOnly() {
        QFETCH(int, kind);
        QFETCH(bool, log);
        QVERIFY(QDir().mkpath(Store::Folder()));
        // Prepare runs before the store exists, and Apply runs after it is written. Either step
        // can report that the condition is unavailable here, and the case is then skipped.
        Unwritable unwritable(Unwritable::Kind(kind), Store::Folder());
        if (!unwritable.Prepare())
            QSKIP(qPrintable(unwritable.Unavailable()));
        QVERIFY(Store::Open());
        QVERIFY(!Store::ReadOnly());
        QVERIFY(
            QSqlQuery().exec("INSERT INTO courses (lid, cid, info, path) VALUES (x'01', x'02', "
                             "'{\"name\":\"kept\"}', '/media')"));
        QVERIFY(NoteStore::Add("l", "c", "m", 5, "a note") > 0);
        if (!log)
            QVERIFY(QSqlQuery().exec("PRAGMA journal_mode=DELETE"));
        Store::Close();
        // After close no -wal file remains, so the read-only open reads everything from the main
        // file.
        QVERIFY(!QFile::exists(Store::FilePath() + "-wal"));
        if (!unwritable.Apply())
            QSKIP(qPrintable(unwritable.Unavailable()));

        QVERIFY(Store::Open());
        // The open succeeds but reports read-only, and reads still work, including a note written
        // before.
        QVERIFY(Store::ReadOnly());
        QSqlError error;
        const QList<CourseStore::Course> courses = CourseStore::List(&error);
        QCOMPARE(error.type(), QSqlError::NoError);
        QCOMPARE(courses.size(), 1);
        QCOMPARE(courses.first().path, QString("/media"));
        QCOMPARE(NoteStore::List("l", "c").value(0).text, QString("a note"));

        QSqlQuery write;
        QVERIFY(!write.exec("INSERT INTO metas (id, key, num) VALUES (x'01', 0, 1)"));
        // A refused write classifies as ReadOnly, the same as the query_only case in
        // problemsAreToldApart.
        QCOMPARE(Store::Classify(write.lastError()), Store::Problem::ReadOnly);
        QCOMPARE(NoteStore::Add("l", "c", "m", 9, "lost"), 0);

        // The learner is told, naming the file.
        auto* parent = new QWidget;
        StoreErrorDialog::OpenReadOnly(parent);
        auto* dialog = parent->findChild<WDialog*>();
        QVERIFY(dialog && dialog->isVisible());
        QVERIFY(qobject_cast<QLabel*>(dialog->Content())->text().contains(Store::FilePath()));
        delete parent;

        // Writable again, the next start writes as ever.
        Store::Close();
        // Undo restores writability after the store is closed. The next open is writable and
        // accepts a new note.
        unwritable.Undo();
        QVERIFY(Store::Open());
        QVERIFY(!Store::ReadOnly());
        QVERIFY(NoteStore::Add("l", "c", "m", 9, "kept now") > 0);
    }

    void deviceIdIsMadeOnceAndKept() {
        QVERIFY(Store::Open());
        const QByteArray id = Store::DeviceId();
        // The id is 16 bytes long. It stays the same across calls and across reopening.
        QCOMPARE(id.size(), 16);
        QCOMPARE(Store::DeviceId(), id);
        Store::Close();
        QVERIFY(Store::Open());
        QCOMPARE(Store::DeviceId(), id);
    }

    // Commits go to a write-ahead log without waiting for the disk (see docs/decisions.md);
    // a reset takes the log with its file, since a fresh store would replay one left behind.
    void writeAheadLogGoesWithItsFile() {
        // The recording platform is installed before Reset, and resetDeletesStoreAndRestarts shows
        // it counts restart requests.
        auto* platform = new RecordingPlatform;
        Platform::Install(platform);
        QVERIFY(Store::Open());
        QCOMPARE(Count("PRAGMA synchronous"), 1);  // NORMAL
        QSqlQuery mode;
        QVERIFY(mode.exec("PRAGMA journal_mode") && mode.next());
        QCOMPARE(mode.value(0).toString(), QString("wal"));
        mode.finish();
        QVERIFY(QSqlQuery().exec("INSERT INTO courses (lid, cid) VALUES (x'01', x'02')"));
        {
            // A second reader keeps the log from being folded in at close.
            QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "other");
            other.setDatabaseName(Store::FilePath());
            QVERIFY(other.open());
            QSqlQuery read(other);
            QVERIFY(read.exec("SELECT count(*) FROM courses") && read.next());
            QCOMPARE(read.value(0).toInt(), 1);
            // The second connection is still open during Reset, so the log has not been folded
            // into the main file.
            Store::Reset();
            QVERIFY(!QFile::exists(Store::FilePath() + "-wal"));
            const QDir folder(Store::Folder());
            // The -wal file sits beside the renamed qx5@ copy and not beside the new path, so the
            // log moved with its file.
            QVERIFY(QFile::exists(folder.filePath(folder.entryList({"qx5@*.db"}).value(0)) + "-wal"));
            other.close();
        }
        QSqlDatabase::removeDatabase("other");
        Platform::Install(nullptr);
        QVERIFY(Store::Open());
        // The reopened store holds no courses, so no log left behind was replayed into it.
        QCOMPARE(Count("SELECT count(*) FROM courses"), 0);
    }

    void resetDeletesStoreAndRestarts() {
        auto* platform = new RecordingPlatform;
        Platform::Install(platform);
        QVERIFY(Store::Open());
        QVERIFY(QSqlQuery().exec("INSERT INTO courses (lid, cid) VALUES (x'01', x'02')"));
        // Media files beside the store are not the store's to delete.
        const QString media = QDir(Store::Folder()).filePath("keep.dulk");
        QFile m(media);
        QVERIFY(m.open(QIODevice::WriteOnly));
        m.close();
        Store::Reset();
        QVERIFY(!QFile::exists(Store::FilePath()));
        // The old file is kept beside it, in case something in it is still wanted.
        QCOMPARE(QDir(Store::Folder()).entryList({"qx5@*.db"}).size(), 1);
        QVERIFY(QFile::exists(media));
        // Reset asks the platform for exactly one restart.
        QCOMPARE(platform->restarts, 1);
        Platform::Install(nullptr);
        // The next start behaves as a first start.
        QVERIFY(Store::Open());
        QCOMPARE(Count("SELECT count(*) FROM courses"), 0);
        QCOMPARE(Store::Version(), 1);
    }
};

QX_TEST_MAIN(TestStore)
#include "tst_store.moc"
