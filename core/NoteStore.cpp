/*
 * Keeps notes in one table with an autoincrementing id, indexed on the (lid, cid) pair that List
 * filters by. Add hands back that id, which SetText and Remove then take to find the row. Each
 * method runs its own query on the default connection, and every refused prepare or exec leaves a
 * line through Logged.
 */
#include "NoteStore.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include "core/Log.h"

namespace {
// Every refusal leaves a line: the callers tell the learner, the log tells why.
bool Logged(const QSqlQuery& q, const char* what) {
    qCWarning(lcStore) << what << "refused:" << q.lastError().nativeErrorCode() << q.lastError().text();
    return false;
}
}  // namespace

void NoteStore::CreateTable() {
    QSqlQuery q;
    q.exec(
        "CREATE TABLE IF NOT EXISTS notes (id INTEGER PRIMARY KEY AUTOINCREMENT, lid BLOB, cid BLOB, mid "
        "BLOB, sec INTEGER, text TEXT)");
    // Serves List's filter on lid and cid.
    q.exec("CREATE INDEX IF NOT EXISTS notes_course ON notes (lid, cid)");
}

qint64 NoteStore::Add(const QByteArray& lid, const QByteArray& cid, const QByteArray& mid, int second,
                      const QString& text) {
    QSqlQuery q;
    // A failed prepare says why (a damaged table); the exec after it would only miss parameters.
    if (!q.prepare("INSERT INTO notes (lid, cid, mid, sec, text) VALUES (?, ?, ?, ?, ?)")) {
        Logged(q, "note");
        return 0;
    }
    q.addBindValue(lid);
    q.addBindValue(cid);
    q.addBindValue(mid);
    // A negative second is stored as 0, so -3 becomes 0.
    q.addBindValue(qMax(0, second));
    q.addBindValue(text);
    if (!q.exec()) {
        Logged(q, "note");
        return 0;
    }
    // SQLite numbers AUTOINCREMENT rows from 1, so 0 never names a stored note and can stand for a
    // refusal.
    return q.lastInsertId().toLongLong();
}

bool NoteStore::SetText(qint64 id, const QString& text) {
    QSqlQuery q;
    if (!q.prepare("UPDATE notes SET text = ? WHERE id = ?"))
        return Logged(q, "note edit");
    q.addBindValue(text);
    q.addBindValue(id);
    if (!q.exec())
        return Logged(q, "note edit");
    // An id that matches no row is no store refusal, but it still returns false, with its own log
    // line.
    if (q.numRowsAffected() != 1)
        qCWarning(lcStore) << "note edit: no note" << id;
    return q.numRowsAffected() == 1;
}

bool NoteStore::Remove(qint64 id) {
    QSqlQuery q;
    if (!q.prepare("DELETE FROM notes WHERE id = ?"))
        return Logged(q, "note delete");
    q.addBindValue(id);
    if (!q.exec())
        return Logged(q, "note delete");
    if (q.numRowsAffected() != 1)
        qCWarning(lcStore) << "note delete: no note" << id;
    return q.numRowsAffected() == 1;
}

QList<NoteStore::Note> NoteStore::List(const QByteArray& lid, const QByteArray& cid, bool* ok) {
    QList<Note> notes;
    QSqlQuery q;
    // A failed prepare is carried in read, so the exec and the row loop are skipped and the
    // failure is logged once below.
    bool read =
        q.prepare("SELECT id, mid, sec, text FROM notes WHERE lid = ? AND cid = ? ORDER BY mid, sec, id");
    q.addBindValue(lid);
    q.addBindValue(cid);
    read = read && q.exec();
    while (read && q.next())
        notes.append(
            {q.value(0).toLongLong(), q.value(1).toByteArray(), q.value(2).toInt(), q.value(3).toString()});
    // An error while stepping through rows only stops next(); this check catches it, and notes
    // then keeps the rows read so far.
    read = read && q.lastError().type() == QSqlError::NoError;
    if (!read)
        Logged(q, "notes list");
    // ok is optional; a null pointer skips the report.
    if (ok)
        *ok = read;
    return notes;
}
