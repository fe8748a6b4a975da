/*
 * Keeps the learner's notes in the notes table of the default database connection, each tied to a
 * lid, a cid, a media id and a second. CreateTable has to run before the other calls. Add gives
 * the new row's id, or 0 when the insert fails. SetText and Remove report true only when exactly
 * one row changed, so an unknown id gives false.
 */
#include "NoteStore.h"

#include <QSqlQuery>
#include <QVariant>

void NoteStore::CreateTable() {
    QSqlQuery q;
    q.exec(
        "CREATE TABLE IF NOT EXISTS notes (id INTEGER PRIMARY KEY AUTOINCREMENT, lid BLOB, cid BLOB, mid "
        "BLOB, sec INTEGER, text TEXT)");
    q.exec("CREATE INDEX IF NOT EXISTS notes_course ON notes (lid, cid)");
}

qint64 NoteStore::Add(const QByteArray& lid, const QByteArray& cid, const QByteArray& mid, int second,
                      const QString& text) {
    QSqlQuery q;
    q.prepare("INSERT INTO notes (lid, cid, mid, sec, text) VALUES (?, ?, ?, ?, ?)");
    q.addBindValue(lid);
    q.addBindValue(cid);
    q.addBindValue(mid);
    // A negative second is stored as 0.
    q.addBindValue(qMax(0, second));
    q.addBindValue(text);
    if (!q.exec())
        return 0;
    return q.lastInsertId().toLongLong();
}

bool NoteStore::SetText(qint64 id, const QString& text) {
    QSqlQuery q;
    q.prepare("UPDATE notes SET text = ? WHERE id = ?");
    q.addBindValue(text);
    q.addBindValue(id);
    return q.exec() && q.numRowsAffected() == 1;
}

bool NoteStore::Remove(qint64 id) {
    QSqlQuery q;
    q.prepare("DELETE FROM notes WHERE id = ?");
    q.addBindValue(id);
    return q.exec() && q.numRowsAffected() == 1;
}

QList<NoteStore::Note> NoteStore::List(const QByteArray& lid, const QByteArray& cid) {
    QList<Note> notes;
    QSqlQuery q;
    // Notes on one media come out in time order, and notes at the same second come out in the
    // order they were added. A failed query gives an empty list.
    q.prepare("SELECT id, mid, sec, text FROM notes WHERE lid = ? AND cid = ? ORDER BY mid, sec, id");
    q.addBindValue(lid);
    q.addBindValue(cid);
    if (!q.exec())
        return notes;
    while (q.next())
        notes.append(
            {q.value(0).toLongLong(), q.value(1).toByteArray(), q.value(2).toInt(), q.value(3).toString()});
    return notes;
}
