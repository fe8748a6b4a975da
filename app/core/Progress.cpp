/*
 * Records each item's viewing progress per course: the watched spans, packed as big-endian int32
 * pairs, the seconds they cover, a done flag and a stamp of last use. progress_courses holds each
 * course's item count. CreateTables has to run first. AddViewing merges new spans into the stored
 * ones and works out seen and done again, Touch stamps the item last used, Keep drops rows for
 * items the course no longer has, and Summaries gathers every course under the key lid followed by
 * cid. Reset clears a course's rows together with their saved positions.
 */
#include "Progress.h"

#include <QDateTime>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>
#include <QtEndian>
#include <algorithm>

namespace {
const char* const kTables[] = {
    "CREATE TABLE IF NOT EXISTS progress (lid BLOB, cid BLOB, id BLOB, name TEXT, spans BLOB, "
    "seen INTEGER DEFAULT 0, done INTEGER DEFAULT 0, stamp INTEGER DEFAULT 0, PRIMARY KEY (lid, cid, id))",
    "CREATE TABLE IF NOT EXISTS progress_courses (lid BLOB, cid BLOB, items INTEGER, PRIMARY KEY (lid, cid))",
};

// Makes the item's row when there is none, so the updates after it always find one.
void Ensure(const QByteArray& lid, const QByteArray& cid, const QByteArray& id) {
    QSqlQuery q;
    // OR IGNORE relies on the primary key (lid, cid, id), so a second call leaves the existing row
    // as it is.
    q.prepare("INSERT OR IGNORE INTO progress (lid, cid, id) VALUES (?, ?, ?)");
    q.addBindValue(lid);
    q.addBindValue(cid);
    q.addBindValue(id);
    q.exec();
}
}  // namespace

void Progress::CreateTables() {
    for (const char* statement : kTables) QSqlQuery().exec(statement);
}

// Reversed spans are turned round, empty ones dropped, and overlapping or touching ones joined.
// With (10,20) plus (15,30), (40,40) and (50,45): (50,45) becomes (45,50), (40,40) is dropped, and
// (15,30) joins (10,20), giving (10,30) and (45,50).
QList<Progress::Span> Progress::Merge(QList<Span> spans, const QList<Span>& more) {
    spans += more;
    for (Span& s : spans)
        if (s.first > s.second)
            std::swap(s.first, s.second);
    std::sort(spans.begin(), spans.end());
    QList<Span> out;
    for (const Span& s : spans) {
        if (s.first == s.second)
            continue;
        if (!out.isEmpty() && s.first <= out.last().second)
            out.last().second = std::max(out.last().second, s.second);
        else
            out.append(s);
    }
    return out;
}

int Progress::Seconds(const QList<Span>& spans) {
    int total = 0;
    // Overlaps would be counted twice, so the spans have to be merged first.
    for (const Span& s : spans) total += s.second - s.first;
    return total;
}

bool Progress::Watched(int seconds, int duration) {
    // The products are taken in 64 bits so long items cannot overflow. With a duration of 600,
    // seen must reach at least 6 × kDonePercent, and a duration of 0 or less is never watched.
    return duration > 0 && qint64(seconds) * 100 >= qint64(duration) * kDonePercent;
}

QByteArray Progress::Pack(const QList<Span>& spans) {
    QByteArray out(spans.size() * 8, '\0');
    char* at = out.data();
    for (const Span& s : spans) {
        qToBigEndian<qint32>(s.first, at);
        qToBigEndian<qint32>(s.second, at + 4);
        at += 8;
    }
    return out;
}

QList<Progress::Span> Progress::Unpack(const QByteArray& packed) {
    QList<Span> spans;
    // Trailing bytes short of a full 8-byte pair are ignored.
    for (int i = 0; i + 8 <= packed.size(); i += 8)
        spans.append({qFromBigEndian<qint32>(packed.constData() + i),
                      qFromBigEndian<qint32>(packed.constData() + i + 4)});
    return spans;
}

Progress::Item Progress::AddViewing(const QByteArray& lid, const QByteArray& cid, const QByteArray& id,
                                    const QList<Span>& spans, int duration) {
    Item item;
    QSqlQuery q;
    q.prepare("SELECT spans, done, stamp FROM progress WHERE lid = ? AND cid = ? AND id = ?");
    q.addBindValue(lid);
    q.addBindValue(cid);
    q.addBindValue(id);
    QList<Span> all = spans;
    if (q.exec() && q.next()) {
        all = Merge(Unpack(q.value(0).toByteArray()), spans);
        item.done = q.value(1).toInt() != 0;
        item.stamp = q.value(2).toLongLong();
    } else {
        // A first viewing still goes through Merge, so reversed or empty spans are put right
        // before they are stored.
        all = Merge({}, spans);
    }
    item.seen = Seconds(all);
    // Once done, an item stays done whatever this viewing adds.
    item.done = item.done || Watched(item.seen, duration);
    // The row may not exist yet, and the UPDATE only changes rows that do.
    Ensure(lid, cid, id);
    q.prepare("UPDATE progress SET spans = ?, seen = ?, done = ? WHERE lid = ? AND cid = ? AND id = ?");
    q.addBindValue(Pack(all));
    q.addBindValue(item.seen);
    q.addBindValue(int(item.done));
    q.addBindValue(lid);
    q.addBindValue(cid);
    q.addBindValue(id);
    q.exec();
    return item;
}

void Progress::SavePosition(const QByteArray& id, int seconds) {
    QSqlQuery q;
    // REPLACE keeps one position per id under key 0, overwriting the previous one.
    q.prepare("REPLACE INTO metas (id, key, num) VALUES (?, 0, ?)");
    q.addBindValue(id);
    q.addBindValue(seconds);
    q.exec();
}

void Progress::Touch(const QByteArray& lid, const QByteArray& cid, const QByteArray& id,
                     const QString& name) {
    Ensure(lid, cid, id);
    QSqlQuery q;
    // Later than every other item of the course even within one millisecond, or with the clock set back.
    q.prepare(
        "UPDATE progress SET name = ?, stamp = max(?, (SELECT coalesce(max(stamp), 0) + 1 FROM progress "
        "WHERE lid = ? AND cid = ?)) WHERE lid = ? AND cid = ? AND id = ?");
    q.addBindValue(name);
    q.addBindValue(QDateTime::currentMSecsSinceEpoch());
    q.addBindValue(lid);
    q.addBindValue(cid);
    q.addBindValue(lid);
    q.addBindValue(cid);
    q.addBindValue(id);
    q.exec();
}

void Progress::SetDone(const QByteArray& lid, const QByteArray& cid, const QByteArray& id, bool done) {
    Ensure(lid, cid, id);
    QSqlQuery q;
    q.prepare(
        done ? "UPDATE progress SET done = 1 WHERE lid = ? AND cid = ? AND id = ?"
             : "UPDATE progress SET done = 0, spans = X'', seen = 0 WHERE lid = ? AND cid = ? AND id = ?");
    q.addBindValue(lid);
    q.addBindValue(cid);
    q.addBindValue(id);
    q.exec();
}

QHash<QByteArray, Progress::Item> Progress::Course(const QByteArray& lid, const QByteArray& cid) {
    QHash<QByteArray, Item> items;
    QSqlQuery q;
    q.setForwardOnly(true);
    q.prepare("SELECT id, seen, done, stamp FROM progress WHERE lid = ? AND cid = ?");
    q.addBindValue(lid);
    q.addBindValue(cid);
    if (!q.exec())
        return items;
    while (q.next())
        items.insert(q.value(0).toByteArray(),
                     {q.value(1).toInt(), q.value(2).toInt() != 0, q.value(3).toLongLong()});
    return items;
}

void Progress::Keep(const QByteArray& lid, const QByteArray& cid, const QList<QByteArray>& ids,
                    const QList<QByteArray>& passed) {
    QSqlDatabase db = QSqlDatabase::database();
    // Deletions, passed items and the count are written together, and a failed commit rolls all of
    // them back.
    db.transaction();
    const QSet<QByteArray> kept(ids.begin(), ids.end());
    QList<QByteArray> gone;
    QSqlQuery q;
    q.setForwardOnly(true);
    q.prepare("SELECT id FROM progress WHERE lid = ? AND cid = ?");
    q.addBindValue(lid);
    q.addBindValue(cid);
    if (q.exec())
        while (q.next())
            if (!kept.contains(q.value(0).toByteArray()))
                gone.append(q.value(0).toByteArray());
    q.prepare("DELETE FROM progress WHERE lid = ? AND cid = ? AND id = ?");
    for (const QByteArray& id : gone) {
        q.addBindValue(lid);
        q.addBindValue(cid);
        q.addBindValue(id);
        q.exec();
    }
    for (const QByteArray& id : passed) {
        Ensure(lid, cid, id);
        // The query is prepared again on each pass, because q still holds the DELETE statement.
        q.prepare("UPDATE progress SET done = 1 WHERE lid = ? AND cid = ? AND id = ?");
        q.addBindValue(lid);
        q.addBindValue(cid);
        q.addBindValue(id);
        q.exec();
    }
    q.prepare("REPLACE INTO progress_courses (lid, cid, items) VALUES (?, ?, ?)");
    q.addBindValue(lid);
    q.addBindValue(cid);
    // The count is the size of the list as given, so a repeated id counts twice.
    q.addBindValue(ids.size());
    q.exec();
    if (!db.commit())
        db.rollback();
}

QHash<QByteArray, Progress::Summary> Progress::Summaries() {
    QHash<QByteArray, Summary> out;
    QSqlQuery q;
    q.setForwardOnly(true);
    if (q.exec("SELECT lid, cid, items FROM progress_courses"))
        while (q.next()) out[q.value(0).toByteArray() + q.value(1).toByteArray()].items = q.value(2).toInt();
    if (q.exec("SELECT lid, cid, count(*) FROM progress WHERE done = 1 GROUP BY lid, cid"))
        while (q.next()) out[q.value(0).toByteArray() + q.value(1).toByteArray()].done = q.value(2).toInt();
    // SQLite gives the other columns of the row that holds the maximum.
    if (q.exec("SELECT lid, cid, id, name, max(stamp) FROM progress WHERE stamp > 0 GROUP BY lid, cid"))
        while (q.next()) {
            Summary& s = out[q.value(0).toByteArray() + q.value(1).toByteArray()];
            s.last = q.value(2).toByteArray();
            s.lastName = q.value(3).toString();
        }
    return out;
}

void Progress::Reset(const QByteArray& lid, const QByteArray& cid) {
    QSqlDatabase db = QSqlDatabase::database();
    db.transaction();
    QSqlQuery q;
    // Only media items have watched spans; an exam's own record under the same key stays.
    q.prepare(
        "DELETE FROM metas WHERE key = 0 AND id IN "
        "(SELECT id FROM progress WHERE lid = ? AND cid = ? AND spans IS NOT NULL)");
    q.addBindValue(lid);
    q.addBindValue(cid);
    q.exec();
    q.prepare("DELETE FROM progress WHERE lid = ? AND cid = ?");
    q.addBindValue(lid);
    q.addBindValue(cid);
    q.exec();
    if (!db.commit())
        db.rollback();
}
