#include "Store.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QUrl>
#include <QVariant>
#include <algorithm>

#include "core/ExamAttempts.h"
#include "core/Log.h"
#include "core/NoteStore.h"
#include "core/Progress.h"
#include "core/Server.h"
#include "platform/Platform.h"

namespace {
// The first start's tables, each with the statement that made it: SQLite keeps that text, so a
// store that an earlier start left half made is told from another program's by it.
struct SchemaPart {
    const char* name;
    const char* sql;
};
const SchemaPart kSchema[] = {
    {"courses",
     "CREATE TABLE courses (lid BLOB, cid BLOB, data BLOB, info TEXT, path TEXT, sync INTEGER, star INTEGER, "
     "last INTEGER, PRIMARY KEY (lid, cid))"},
    {"downloads",
     "CREATE TABLE downloads (id INTEGER PRIMARY KEY AUTOINCREMENT, lid BLOB, cid BLOB, mid BLOB, low "
     "INTEGER, size INTEGER, name TEXT)"},
    {"uniq", "CREATE UNIQUE INDEX uniq ON downloads (lid, cid, mid, low)"},
    {"uploads", "CREATE TABLE uploads (id INTEGER PRIMARY KEY AUTOINCREMENT, body BLOB)"},
    {"metas", "CREATE TABLE metas (id BLOB, key INTEGER, num INTEGER, buf BLOB, PRIMARY KEY (id, key))"},
    {"configs", "CREATE TABLE configs (key TEXT PRIMARY KEY, val BLOB)"},
};
const char* const kVersionRow = "INSERT INTO configs (key, val) VALUES ('ver', '1')";
const char* const kPackages =
    "CREATE TABLE IF NOT EXISTS packages (lid BLOB PRIMARY KEY, seg TEXT, data TEXT)";
const char* const kOldConnection = "qx4";
constexpr int kConstraint = 19;  // SQLITE_CONSTRAINT: the row is there already
// The store's user version from which every queued report carries its identity.
constexpr int kIdentifiedReports = 1;

// A write-ahead log synchronised only at checkpoints: a commit is an append to the log without
// waiting for the disk, so a write on the user-interface thread no longer waits behind the
// download worker's file data being flushed. A killed program loses nothing (the log is in the
// system's cache and is replayed at the next open); a power cut may drop the last commits but
// never damages the file.
// False when the store turned out not to take writes (a full disk, a folder that cannot be
// written); a file system without the log's shared memory keeps the rollback journal.
bool WriteAhead() {
    QSqlQuery q;
    if (!q.exec("PRAGMA journal_mode=WAL") || !q.next() || q.value(0).toString() != "wal") {
        const Store::Problem problem = Store::Classify(q.lastError());
        if (problem == Store::Problem::Full || problem == Store::Problem::ReadOnly)
            return false;
        qCWarning(lcStore) << "the store keeps its rollback journal:" << q.lastError().text();
    }
    QSqlQuery().exec("PRAGMA synchronous=NORMAL");
    return true;
}

// Whether a first read works: SQLite opens any file lazily.
bool Readable(QSqlError* error) {
    QSqlQuery probe;
    const bool ok = probe.exec("SELECT count(*) FROM sqlite_master");
    *error = probe.lastError();
    return ok;
}

// The names of the first start's tables that the store holds, each made by our own statement;
// false when it holds anything else.
bool OurTables(QStringList* present) {
    QSqlQuery q;
    if (!q.exec("SELECT name, sql FROM sqlite_master WHERE name NOT LIKE 'sqlite\\_%' ESCAPE '\\'"))
        return false;
    while (q.next()) {
        const QString name = q.value(0).toString(), sql = q.value(1).toString();
        const auto ours = std::find_if(std::begin(kSchema), std::end(kSchema), [&](const SchemaPart& part) {
            return name == part.name && sql == part.sql;
        });
        if (ours == std::end(kSchema))
            return false;
        present->append(name);
    }
    return q.lastError().type() == QSqlError::NoError;
}

bool readOnly = false;
}  // namespace

QString Store::Folder() {
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
}

QString Store::FilePath() {
    return QDir(Folder()).filePath(kFileName);
}

bool Store::Open() {
    readOnly = false;
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE");
    const QString folder = Folder();
    if (!QDir().mkpath(folder)) {
        qCWarning(lcStore) << "cannot create the store folder";
        return false;
    }
    const QString path = QDir(folder).filePath(kFileName);
    db.setDatabaseName(path);
    if (!db.open()) {
        qCWarning(lcStore) << "cannot open the store:" << db.lastError().text();
        return false;
    }
    QSqlError error;
    // The write-ahead log needs its two files beside the store, which a full disk or a folder
    // that cannot be written refuses: the store is then only read, so the library still shows.
    // A damaged file is not helped by that, and one that a second instance holds must not be read
    // past its locks.
    if (!Readable(&error) && (Classify(error) == Problem::Unreadable || Classify(error) == Problem::Busy ||
                              !OpenReadOnly(db, path))) {
        qCWarning(lcStore) << "the store is not a usable database:" << error.text();
        db.close();
        return false;
    }

    int version = Version();
    if (version == 0) {
        // No version record: a first start, or one stopped while it made the tables. Tables of
        // any other kind are some other program's database, never to be written into.
        QStringList present;
        if (readOnly || !OurTables(&present)) {
            qCWarning(lcStore) << (readOnly ? "the store cannot be written and has no schema"
                                            : "the store file holds a database that is not ours");
            db.close();
            return false;
        }
        if (!present.isEmpty())
            qCInfo(lcStore) << "completing the tables an earlier start left half made:" << present;
        // Without its version row the store could not be written: nothing later would stick.
        if (!CreateSchema(present) || (version = Version()) != 1) {
            qCWarning(lcStore) << "cannot write the store schema";
            db.close();
            return false;
        }
    } else if (version != 1) {
        // A later program's store is used as it is, but for the package table the library's
        // queries join and the learner's notes and progress tables, which such a store may not have.
        qCInfo(lcStore) << "store version" << version << "used as it is";
        if (!WriteAheadOrReadOnly(db, path))
            return false;
        if (!readOnly) {
            QSqlQuery().exec(kPackages);
            NoteStore::CreateTable();
            Progress::CreateTables();
            ExamAttempts::CreateTable();
        }
        return true;
    }
    if (!WriteAheadOrReadOnly(db, path))
        return false;
    if (readOnly)
        return true;
    QSqlQuery().exec(kPackages);
    NoteStore::CreateTable();
    Progress::CreateTables();
    ExamAttempts::CreateTable();
    IdentifyReports();
    Migrate(folder);
    return true;
}

bool Store::ReadOnly() {
    return readOnly;
}

bool Store::OpenReadOnly(QSqlDatabase& db, const QString& path) {
    db.close();
    db.setConnectOptions("QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI");
    const QString uri = QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
    // Read-only, SQLite still makes the log's files when it can, so the last commits of a
    // killed program are read; failing that, the file alone is read as it stands.
    for (const QString& name : {uri, uri + "?immutable=1"}) {
        db.setDatabaseName(name);
        QSqlError error;
        if (db.open() && Readable(&error)) {
            qCWarning(lcStore) << "the store cannot be written; it is opened read-only";
            readOnly = true;
            return true;
        }
        db.close();
    }
    return false;
}

bool Store::WriteAheadOrReadOnly(QSqlDatabase& db, const QString& path) {
    if (readOnly || WriteAhead())
        return true;
    if (OpenReadOnly(db, path))
        return true;
    qCWarning(lcStore) << "the store can be neither written nor read";
    db.close();
    return false;
}

void Store::Close() {
    readOnly = false;
    {
        QSqlDatabase db = QSqlDatabase::database(QSqlDatabase::defaultConnection, false);
        if (db.isValid())
            db.close();
    }
    QSqlDatabase::removeDatabase(QSqlDatabase::defaultConnection);
}

int Store::Version() {
    QSqlQuery q;
    if (q.exec("SELECT val FROM configs WHERE key='ver'") && q.next())
        return q.value(0).toString().toInt();
    return 0;
}

bool Store::CreateSchema(const QStringList& present) {
    // One transaction with the version row: a start stopped half way leaves no table behind.
    QSqlDatabase db = QSqlDatabase::database();
    if (!db.transaction())
        return false;
    bool ok = true;
    for (const SchemaPart& part : kSchema)
        if (ok && !present.contains(part.name))
            ok = QSqlQuery().exec(part.sql);
    if (ok && QSqlQuery().exec(kVersionRow) && db.commit())
        return true;
    qCWarning(lcStore) << "the schema was not made:" << db.lastError().text();
    db.rollback();
    return false;
}

void Store::Migrate(const QString& folder) {
    const QString oldPath = QDir(folder).filePath(kOldFileName);
    if (!QFile::exists(oldPath))
        return;
    bool copied = false;
    {
        QSqlDatabase old = QSqlDatabase::addDatabase("QSQLITE", kOldConnection);
        old.setDatabaseName(oldPath);
        // Read-only, so that a broken old file is never changed by the attempt.
        old.setConnectOptions("QSQLITE_OPEN_READONLY");
        if (old.open()) {
            QSqlQuery rows(old);
            if (rows.exec("SELECT * FROM courses"))
                copied = CopyOldCourses(rows);
            else
                qCWarning(lcStore) << "old store unreadable, migration left for the next start";
            old.close();
        }
    }
    QSqlDatabase::removeDatabase(kOldConnection);
    if (!copied)
        return;
    const QString stamp = QDateTime::currentDateTime().toString("yyyy-MM-dd-hh-mm");
    QFile::rename(oldPath, QDir(folder).filePath("qx4@" + stamp + ".db"));
}

QByteArray Store::DeviceId() {
    QSqlQuery q;
    q.prepare("SELECT val FROM configs WHERE key='devid'");
    if (q.exec() && q.next()) {
        QByteArray id = q.value(0).toByteArray();
        if (id.size() == 16)
            return id;
    }
    QByteArray id(16, '\0');
    QRandomGenerator::system()->generate(reinterpret_cast<quint32*>(id.data()),
                                         reinterpret_cast<quint32*>(id.data() + id.size()));
    QSqlQuery w;
    w.prepare("REPLACE INTO configs (key, val) VALUES ('devid', ?)");
    w.addBindValue(id);
    w.exec();
    return id;
}

bool Store::ReportsIdentified() {
    QSqlQuery q;
    // The header's user version, not a configs row: configs holds the settings, read whole.
    return q.exec("PRAGMA user_version") && q.next() && q.value(0).toInt() >= kIdentifiedReports;
}

void Store::IdentifyReports() {
    QSqlDatabase db = QSqlDatabase::database();
    if (!db.transaction())
        return;
    // Read inside the transaction: a second instance that got here first has done it all.
    if (ReportsIdentified()) {
        db.rollback();
        return;
    }
    bool ok = true;
    {
        QSqlQuery rows;
        QList<QPair<qint64, QByteArray>> old;
        ok = rows.exec("SELECT id, body FROM uploads");
        while (ok && rows.next()) old.append({rows.value(0).toLongLong(), rows.value(1).toByteArray()});
        rows.finish();
        QSqlQuery update;
        update.prepare("UPDATE uploads SET body = ? WHERE id = ?");
        for (const auto& [id, body] : old) {
            if (!ok)
                break;
            // Made from the row, so that the identity does not depend on this attempt; kept in
            // the body from now on, every replay sends the same one and the publisher takes it once.
            const QByteArray identity =
                QCryptographicHash::hash(QByteArray::number(id) + ':' + body, QCryptographicHash::Sha256)
                    .left(Server::kReportIdSize);
            const QByteArray identified = Server::WithIdentity(body, identity);
            if (identified.isEmpty()) {
                qCWarning(lcStore) << "queued report" << id << "of an unknown form left as it is";
                continue;
            }
            update.addBindValue(identified);
            update.addBindValue(id);
            ok = update.exec();
        }
        QSqlQuery mark;
        ok = ok && mark.exec(QString("PRAGMA user_version = %1").arg(kIdentifiedReports));
    }
    if (!ok || !db.commit()) {
        qCWarning(lcStore) << "queued reports not given an identity, left for the next start:"
                           << db.lastError().text();
        db.rollback();
    }
}

bool Store::CopyOldCourses(QSqlQuery& rows) {
    // All or nothing: a lock held by a second instance or a full disk leaves the old store to
    // be copied at the next start, and only a copy that committed lets it be renamed.
    QSqlDatabase db = QSqlDatabase::database();
    if (!db.transaction()) {
        qCWarning(lcStore) << "migration left for the next start:" << db.lastError().text();
        return false;
    }
    QSqlQuery insert;
    insert.prepare("INSERT INTO courses (lid, cid, info, path) VALUES (?, ?, ?, ?)");
    const QSqlRecord rec = rows.record();
    const int lid = rec.indexOf("lid"), cid = rec.indexOf("cid");
    const int info = rec.indexOf("info"), path = rec.indexOf("path");
    bool ok = true;
    while (ok && rows.next()) {
        insert.addBindValue(rows.value(lid));
        insert.addBindValue(rows.value(cid));
        insert.addBindValue(rows.value(info));
        insert.addBindValue(rows.value(path));
        // A key clash keeps the newer store's row; any other failure undoes the copy.
        ok = insert.exec() || insert.lastError().nativeErrorCode().toInt() % 256 == kConstraint;
    }
    if (ok && rows.lastError().type() != QSqlError::NoError)
        ok = false;
    if (!ok || !db.commit()) {
        qCWarning(lcStore) << "migration left for the next start:" << insert.lastError().text()
                           << db.lastError().text();
        db.rollback();
        return false;
    }
    return true;
}

Store::Problem Store::Classify(const QSqlError& error) {
    if (error.type() == QSqlError::NoError)
        return Problem::None;
    // SQLite's primary result codes; extended codes carry them in the low byte.
    switch (error.nativeErrorCode().toInt() % 256) {
        case 13:  // SQLITE_FULL
            return Problem::Full;
        case 3:   // SQLITE_PERM
        case 8:   // SQLITE_READONLY
        case 14:  // SQLITE_CANTOPEN
            return Problem::ReadOnly;
        case 5:  // SQLITE_BUSY
        case 6:  // SQLITE_LOCKED
            return Problem::Busy;
        case 11:  // SQLITE_CORRUPT
        case 26:  // SQLITE_NOTADB
            return Problem::Unreadable;
        default:
            return Problem::Other;
    }
}

void Store::Reset() {
    const QString path = FilePath();
    Close();
    const QString stamp = QDateTime::currentDateTime().toString("yyyy-MM-dd-hh-mm-ss");
    const QString kept = QDir(Folder()).filePath("qx5@" + stamp + ".db");
    // The log and its index go with their file: left behind, the fresh store would read them.
    for (const char* part : {"", "-wal", "-shm"})
        if (QFile::exists(path + part) && !QFile::rename(path + part, kept + part))
            QFile::remove(path + part);
    Platform::Get().RestartDetached();
    QCoreApplication::quit();
}
