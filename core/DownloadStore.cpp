/*
 * Reads and writes download queue rows in the downloads table through the default connection, and
 * looks up where a course's files go. List returns rows by ascending id, so the order in which Add
 * stored them. The id that Add returns is the handle Remove later takes.
 */
#include "DownloadStore.h"

#include <QSqlQuery>
#include <QVariant>

QList<DownloadStore::Entry> DownloadStore::List() {
    QList<Entry> entries;
    QSqlQuery q;
    // A failed query gives an empty list, the same as an empty queue.
    if (!q.exec("SELECT id, lid, cid, mid, low, size, name FROM downloads ORDER BY id"))
        return entries;
    while (q.next()) {
        Entry e;
        e.id = q.value(0).toInt();
        e.lid = q.value(1).toByteArray();
        e.cid = q.value(2).toByteArray();
        e.mid = q.value(3).toByteArray();
        // Any non-zero stored value reads as the low variant.
        e.low = q.value(4).toInt() != 0;
        e.size = q.value(5).toLongLong();
        e.name = q.value(6).toString();
        entries.append(e);
    }
    return entries;
}

int DownloadStore::Add(const Entry& entry) {
    QSqlQuery q;
    q.prepare("INSERT INTO downloads (lid, cid, mid, low, size, name) VALUES (?, ?, ?, ?, ?, ?)");
    q.addBindValue(entry.lid);
    q.addBindValue(entry.cid);
    q.addBindValue(entry.mid);
    q.addBindValue(entry.low ? 1 : 0);
    q.addBindValue(entry.size);
    q.addBindValue(entry.name);
    // A rejected insert gives 0; a real row id is never 0, so callers can test for it.
    if (!q.exec())
        return 0;
    return q.lastInsertId().toInt();
}

void DownloadStore::Remove(int id) {
    QSqlQuery q;
    q.prepare("DELETE FROM downloads WHERE id=?");
    q.addBindValue(id);
    q.exec();
}

bool DownloadStore::Find(const QByteArray& lid, const QByteArray& cid, Source* source) {
    QSqlQuery q;
    q.prepare(
        "SELECT c.path, p.seg FROM courses c JOIN packages p ON p.lid = c.lid WHERE c.lid = ? AND c.cid = ?");
    q.addBindValue(lid);
    q.addBindValue(cid);
    if (!q.exec() || !q.next())
        return false;
    source->folder = q.value(0).toString();
    source->seg = q.value(1).toString();
    // source is filled in even when false is returned for an empty folder or segment, so callers
    // must check the result before using it.
    return !source->folder.isEmpty() && !source->seg.isEmpty();
}
