/*
 * Reads and writes the courses and packages tables through the default database connection. List
 * and Read share one SELECT template whose %1 slot is either NULL or the stored content column, so
 * listing never loads content documents. SaveAnswer and AddPackage run their several statements in
 * a transaction and roll back at the first failure. Touch, SetFolder and Remove run a single
 * statement and either ignore or just report its outcome. The exam edits go through SaveUser,
 * which writes the package user document and returns it.
 */
#include "CourseStore.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

#include "core/CourseJson.h"
#include "platform/Platform.h"

namespace {
QString Compact(const QJsonObject& o) {
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

// The access segment lives with the package; a course migrated from the older store may
// have no package row yet.
constexpr const char* kSelect =
    "SELECT c.lid, c.cid, c.info, %1, c.path, c.sync, p.data, p.seg FROM courses c "
    "LEFT JOIN packages p ON p.lid = c.lid ";

// Column indexes must follow kSelect's order: lid, cid, info, the %1 column, path, sync, package
// data, seg.
CourseStore::Course FromRow(const QSqlQuery& q) {
    CourseStore::Course c;
    c.lid = q.value(0).toByteArray();
    c.cid = q.value(1).toByteArray();
    c.info = q.value(2).toByteArray();
    c.data = q.value(3).toByteArray();
    c.path = q.value(4).toString();
    c.sync = q.value(5).toLongLong();  // empty for a migrated course: 0
    c.user = q.value(6).toByteArray();
    c.seg = q.value(7).toString();
    return c;
}

// The package's user document as it now stands; handed back for the caller to show.
QJsonObject SaveUser(const QByteArray& lid, const QJsonObject& user) {
    // The result of exec() is not checked: the document comes back even when the UPDATE fails, and
    // nothing changes when the package has no row.
    QSqlQuery q;
    q.prepare("UPDATE packages SET data = ? WHERE lid = ?");
    q.addBindValue(Compact(user));
    q.addBindValue(lid);
    q.exec();
    return user;
}
}  // namespace

QList<CourseStore::Course> CourseStore::List(QSqlError* error) {
    QList<Course> courses;
    QSqlQuery q;
    // Without the content documents, which only opening and Delete Files read.
    if (!q.exec(QString(kSelect).arg("NULL") + "ORDER BY c.last DESC")) {
        // On failure the list is empty, and error, when given, says why; an empty list by itself
        // cannot tell a failure from an empty library.
        if (error)
            *error = q.lastError();
        return courses;
    }
    while (q.next()) courses.append(FromRow(q));
    return courses;
}

bool CourseStore::Read(const QByteArray& lid, const QByteArray& cid, Course* course, QSqlError* error) {
    QSqlQuery q;
    q.prepare(QString(kSelect).arg("c.data") + "WHERE c.lid = ? AND c.cid = ?");
    q.addBindValue(lid);
    q.addBindValue(cid);
    if (!q.exec()) {
        if (error)
            *error = q.lastError();
        return false;
    }
    // No matching row returns false and leaves error as the caller passed it, which is how a
    // missing course is told apart from a failed query.
    if (!q.next())
        return false;
    *course = FromRow(q);
    return true;
}

QSqlError CourseStore::SaveAnswer(const QByteArray& lid, const QByteArray& cid,
                                  const Server::CourseAnswer& answer, qint64 sync, const QString& seg) {
    QSqlDatabase db = QSqlDatabase::database();
    if (!db.transaction())
        return db.lastError();
    QSqlQuery q;
    bool ok = true;
    if (answer.hasCourse) {
        q.prepare("UPDATE courses SET info=?, data=?, sync=? WHERE lid = ? AND cid = ?");
        // The raw JSON text the answer carries is stored when present; the parsed object is
        // compacted only when that text is empty.
        q.addBindValue(answer.infoJson.isEmpty() ? Compact(answer.info) : QString::fromUtf8(answer.infoJson));
        q.addBindValue(answer.dataJson.isEmpty() ? QJsonDocument(answer.data).toJson(QJsonDocument::Compact)
                                                 : answer.dataJson);
        q.addBindValue(sync);
        q.addBindValue(lid);
        q.addBindValue(cid);
        ok = q.exec();
    }
    if (ok) {
        // INSERT OR IGNORE creates the row only when it is missing, so the UPDATE below has a row
        // to change; an existing row is left as it is.
        q.prepare("INSERT OR IGNORE INTO packages (lid) VALUES (?)");
        q.addBindValue(lid);
        ok = q.exec();
    }
    if (ok) {
        q.prepare("UPDATE packages SET data = ?, seg = ? WHERE lid = ?");
        q.addBindValue(Compact(answer.user));
        q.addBindValue(seg);
        q.addBindValue(lid);
        ok = q.exec();
    }
    // Each step runs only while ok is true, so q still holds the statement that failed and its
    // lastError is the one reported.
    if (!ok) {
        QSqlError error = q.lastError();
        db.rollback();
        return error;
    }
    if (!db.commit()) {
        QSqlError error = db.lastError();
        db.rollback();
        return error;
    }
    // A default QSqlError has no error type, which callers read as success.
    return {};
}

void CourseStore::Touch(const QByteArray& lid, const QByteArray& cid, qint64 msecs) {
    QSqlQuery q;
    q.prepare("UPDATE courses SET last = ? WHERE lid = ? AND cid = ?");
    q.addBindValue(msecs);
    q.addBindValue(lid);
    q.addBindValue(cid);
    q.exec();
}

bool CourseStore::SetFolder(const QByteArray& lid, const QByteArray& cid, const QString& path) {
    QSqlQuery q;
    q.prepare("UPDATE courses SET path = ? WHERE lid = ? AND cid = ?");
    q.addBindValue(path);
    q.addBindValue(lid);
    q.addBindValue(cid);
    return q.exec();
}

QString CourseStore::DefaultFolder(const QByteArray& lid) {
    // The result has no trailing slash; callers add "/" and any course part themselves.
    return Platform::Get().DocumentsFolder() + "/Quorvex/" + CourseJson::Hex(lid);
}

QSqlError CourseStore::Remove(const QByteArray& lid, const QByteArray& cid) {
    QSqlQuery q;
    // Only the course row goes: the package row and its user document stay, even when this was the
    // package's last course.
    q.prepare("DELETE FROM courses WHERE lid=? AND cid=?");
    q.addBindValue(lid);
    q.addBindValue(cid);
    q.exec();
    return q.lastError();
}

bool CourseStore::AddPackage(const Server::Package& package, const QString& folder) {
    QSqlDatabase db = QSqlDatabase::database();
    if (!db.transaction())
        return false;
    QSqlQuery q;
    // REPLACE swaps an existing package row for a new one, so a re-added package takes this
    // package's seg and user document in place of the stored ones.
    q.prepare("REPLACE INTO packages (lid, seg, data) VALUES (?, ?, ?)");
    q.addBindValue(package.lid);
    q.addBindValue(package.seg);
    q.addBindValue(Compact(package.data));
    bool ok = q.exec();

    // One timestamp for every course of the package, so they all sort as just opened, next to each
    // other.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // Adding a package again refreshes its courses' info and keeps what the library holds of
    // them: the documents and stamp of the last synchronisation, and a folder of their own.
    for (const auto& [cid, info] : package.courses) {
        // The first failed insert stops the loop, and the rollback below undoes the package row as
        // well.
        if (!ok)
            break;
        QSqlQuery course;
        // On an existing (lid, cid) only info and last change; sync and the content column are not
        // in the update, and path changes only when the stored one is NULL or empty. SQLite needs
        // a unique index on (lid, cid) for this conflict target.
        course.prepare(
            "INSERT INTO courses (lid, cid, info, path, last) VALUES (?, ?, ?, ?, ?) "
            "ON CONFLICT (lid, cid) DO UPDATE SET info = excluded.info, last = excluded.last, "
            "path = CASE WHEN courses.path IS NULL OR courses.path = '' THEN excluded.path ELSE courses.path "
            "END");
        course.addBindValue(package.lid);
        course.addBindValue(cid);
        course.addBindValue(Compact(info));
        // For a folder /docs/p, a single course gets /docs/p/, and with two courses each gets
        // /docs/p/ followed by its own 24 hex digits and a slash.
        course.addBindValue(package.courses.size() == 1 ? folder + "/"
                                                        : folder + "/" + CourseJson::Hex(cid) + "/");
        course.addBindValue(now);
        ok = course.exec();
    }
    if (!ok || !db.commit()) {
        db.rollback();
        return false;
    }
    return true;
}

QJsonObject CourseStore::AddPassedExam(const QByteArray& lid, QJsonObject user, const QByteArray& exam) {
    // A missing or non-array "exams" reads as an empty array, so the first pass creates the field.
    QJsonArray exams = user.value("exams").toArray();
    exams.append(CourseJson::Hex(exam));
    user.insert("exams", exams);
    return SaveUser(lid, user);
}

QJsonObject CourseStore::RemovePassedExam(const QByteArray& lid, QJsonObject user, const QByteArray& exam) {
    QJsonArray exams;
    // Ids are compared as parsed bytes, so hex case does not matter. Every copy of the exam's id
    // is dropped, while entries that do not parse are kept unless exam itself is empty.
    for (const QJsonValue& passed : user.value("exams").toArray())
        if (CourseJson::Id(passed) != exam)
            exams.append(passed);
    user.insert("exams", exams);
    return SaveUser(lid, user);
}

QJsonObject CourseStore::User(const QByteArray& lid) {
    QSqlQuery q;
    q.prepare("SELECT data FROM packages WHERE lid = ?");
    q.addBindValue(lid);
    // A missing row, a failed query or data that is not a JSON object all give an empty object.
    return q.exec() && q.next() ? QJsonDocument::fromJson(q.value(0).toByteArray()).object() : QJsonObject();
}
