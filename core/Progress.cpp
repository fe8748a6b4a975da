/*
 * Keeps one progress row per item, keyed by (lid, cid, id), and one progress_courses row per
 * course with its item count; playing positions and retake starts live as key-0 rows of metas.
 * Writes of more than one statement go through Batch, so they commit or roll back together, and
 * Ensure inserts a row first so that the UPDATE after it has a target. Watched spans are merged in
 * memory, packed at 8 bytes each and stored as a blob beside their total in seconds. The gone flag
 * that Keep sets hides a record from Course and Summaries without deleting it. CreateTables runs
 * first and brings a store of any age up to the current columns.
 */
#include "Progress.h"

#include <QDateTime>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <QtEndian>
#include <algorithm>

#include "Log.h"

namespace {
// The primary key gives one progress row per item of a course, which Ensure's INSERT OR IGNORE
// relies on.
const char* const kTables[] = {
    "CREATE TABLE IF NOT EXISTS progress (lid BLOB, cid BLOB, id BLOB, name TEXT, spans BLOB, "
    "seen INTEGER DEFAULT 0, done INTEGER DEFAULT 0, stamp INTEGER DEFAULT 0, gone INTEGER DEFAULT 0, "
    "media INTEGER DEFAULT 0, PRIMARY KEY (lid, cid, id))",
    "CREATE TABLE IF NOT EXISTS progress_courses (lid BLOB, cid BLOB, items INTEGER, PRIMARY KEY (lid, cid))",
};

// Runs an already prepared query; the Query overloads below run a literal statement and log that
// statement's text instead.
bool Exec(QSqlQuery& q, const char* what) {
    if (q.exec())
        return true;
    qCWarning(lcStore) << "progress:" << what << "failed:" << q.lastError().text();
    return false;
}

bool Query(QSqlQuery& q, const char* statement) {
    if (q.exec(statement))
        return true;
    qCWarning(lcStore) << "progress:" << statement << "failed:" << q.lastError().text();
    return false;
}

bool Query(const char* statement) {
    QSqlQuery q;
    return Query(q, statement);
}

// Statements that stand or fall together: a refused one rolls back the ones before it.
class Batch {
public:
    // Begins a transaction on the default connection; a refused begin leaves ok_ false, so every
    // Run skips its statement.
    explicit Batch(const char* what) : db_(QSqlDatabase::database()), what_(what) {
        ok_ = db_.transaction();
        if (!ok_)
            qCWarning(lcStore) << "progress:" << what_ << "cannot begin:" << db_.lastError().text();
    }
    // After the first refused statement ok_ stays false and later Runs return false without
    // executing, leaving Finish to roll back the ones that did run.
    bool Run(QSqlQuery& q) { return ok_ = ok_ && Exec(q, what_); }
    // Commits only when every statement ran; a refused statement or a refused commit rolls back
    // and marks the batch failed. No destructor ends the transaction, so every Batch must end
    // here.
    bool Finish() {
        if (ok_ && db_.commit())
            return true;
        if (ok_)
            qCWarning(lcStore) << "progress:" << what_ << "not committed:" << db_.lastError().text();
        db_.rollback();
        return ok_ = false;
    }

private:
    QSqlDatabase db_;
    const char* what_;
    bool ok_;
};

// Makes the item's row when there is none, so the updates after it always find one.
bool Ensure(Batch& batch, const QByteArray& lid, const QByteArray& cid, const QByteArray& id) {
    QSqlQuery q;
    q.prepare("INSERT OR IGNORE INTO progress (lid, cid, id) VALUES (?, ?, ?)");
    q.addBindValue(lid);
    q.addBindValue(cid);
    q.addBindValue(id);
    return batch.Run(q);
}

// Columns that stores made before them lack; each is added once, and a store that already has
// it is left alone.
void AddColumns() {
    QSet<QString> columns;
    {
        QSqlQuery q;
        if (q.exec("PRAGMA table_info(progress)"))
            while (q.next()) columns.insert(q.value(1).toString());
    }
    if (columns.isEmpty())
        return;  // no table: the statement that makes it said why
    if (!columns.contains("gone"))
        Query("ALTER TABLE progress ADD COLUMN gone INTEGER DEFAULT 0");
    // The new column and the marking of old rows share one batch, so a store never keeps the
    // column with its old rows unmarked; after a rollback the next start tries again.
    if (!columns.contains("media")) {
        // Until now only media items had watched spans (empty after "Mark as Not Done").
        Batch batch("marking media items");
        QSqlQuery q;
        q.prepare("ALTER TABLE progress ADD COLUMN media INTEGER DEFAULT 0");
        batch.Run(q);
        q.prepare("UPDATE progress SET media = 1 WHERE spans IS NOT NULL");
        batch.Run(q);
        batch.Finish();
    }
}
}  // namespace

void Progress::CreateTables() {
    for (const char* statement : kTables) Query(statement);
    AddColumns();
}

// Swaps reversed spans, sorts by start and then end, drops empty ones and joins each span that
// starts at or before the end of the last one kept. Example: (30,10), (5,12), (40,40) become
// (5,12), (10,30), (40,40), then (5,30); (40,40) is dropped. Touching spans such as (0,5) and
// (5,9) join into (0,9).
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

// Right only for a merged list; overlapping spans would count their shared seconds twice.
int Progress::Seconds(const QList<Span>& spans) {
    int total = 0;
    for (const Span& s : spans) total += s.second - s.first;
    return total;
}

// Multiplies in 64 bits so that large values cannot overflow, and a duration of 0 or less is never
// watched. Example: 600 s at 90 percent needs seconds * 100 >= 54000, that is 540 s.
bool Progress::Watched(int seconds, int duration) {
    return duration > 0 && qint64(seconds) * 100 >= qint64(duration) * kDonePercent;
}

// Two big-endian 32-bit ints per span, so two spans take 16 bytes.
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
    // Trailing bytes short of a whole span are ignored; an empty blob, such as the X'' SetDone
    // writes, gives an empty list.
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
    if (!Exec(q, "reading a viewing")) {
        item.ok = false;  // the merged spans would drop what is stored
        return item;
    }
    if (q.next()) {
        all = Merge(Unpack(q.value(0).toByteArray()), spans);
        item.done = q.value(1).toInt() != 0;
        item.stamp = q.value(2).toLongLong();
    } else {
        // Merging into nothing still orders and joins the new spans and drops the empty ones.
        all = Merge({}, spans);
    }
    // Releases the SELECT before the same query object is prepared again inside the batch.
    q.finish();
    item.seen = Seconds(all);
    // Once done, an item stays done; adding viewing never clears it.
    item.done = item.done || Watched(item.seen, duration);
    Batch batch("adding a viewing");
    Ensure(batch, lid, cid, id);
    q.prepare(
        "UPDATE progress SET spans = ?, seen = ?, done = ?, media = 1 WHERE lid = ? AND cid = ? AND id = ?");
    q.addBindValue(Pack(all));
    q.addBindValue(item.seen);
    q.addBindValue(int(item.done));
    q.addBindValue(lid);
    q.addBindValue(cid);
    q.addBindValue(id);
    batch.Run(q);
    // seen and done hold the computed values even when the write was refused; only ok tells.
    item.ok = batch.Finish();
    return item;
}

bool Progress::SavePosition(const QByteArray& id, int seconds) {
    Batch batch("saving a position");
    QSqlQuery q;
    // Key 0 is the position; REPLACE overwrites the earlier one.
    q.prepare("REPLACE INTO metas (id, key, num) VALUES (?, 0, ?)");
    q.addBindValue(id);
    q.addBindValue(seconds);
    batch.Run(q);
    // The item's record (made when it opened) now says it is media, so Reset finds its position
    // even when it was watched too briefly to have spans.
    q.prepare("UPDATE progress SET media = 1 WHERE id = ? AND media = 0");
    q.addBindValue(id);
    batch.Run(q);
    return batch.Finish();
}

int Progress::Position(const QByteArray& id) {
    QSqlQuery q;
    q.prepare("SELECT num FROM metas WHERE id = ? AND key = 0");
    q.addBindValue(id);
    // Both a missing row and a refused read give 0.
    return Exec(q, "reading a position") && q.next() ? q.value(0).toInt() : 0;
}

// Reads the same key-0 metas row that Position reads, but as a 64-bit value.
qint64 Progress::RetakeFrom(const QByteArray& exam) {
    QSqlQuery q;
    q.prepare("SELECT num FROM metas WHERE id = ? AND key = 0");
    q.addBindValue(exam);
    return Exec(q, "reading a retake start") && q.next() ? q.value(0).toLongLong() : 0;
}

bool Progress::SetRetakeFrom(const QByteArray& exam, qint64 from) {
    QSqlQuery q;
    q.prepare("REPLACE INTO metas (id, key, num) VALUES (?, 0, ?)");
    q.addBindValue(exam);
    q.addBindValue(from);
    return Exec(q, "saving a retake start");
}

bool Progress::Touch(const QByteArray& lid, const QByteArray& cid, const QByteArray& id,
                     const QString& name) {
    Batch batch("marking the item opened");
    Ensure(batch, lid, cid, id);
    QSqlQuery q;
    // Later than every other item of the course even within one millisecond, or with the clock set back.
    q.prepare(
        "UPDATE progress SET name = ?, stamp = max(?, (SELECT coalesce(max(stamp), 0) + 1 FROM progress "
        "WHERE lid = ? AND cid = ?)) WHERE lid = ? AND cid = ? AND id = ?");
    q.addBindValue(name);
    // Example: when the course's highest stamp is 1000 and the clock says 900, the stamp becomes
    // 1001.
    q.addBindValue(QDateTime::currentMSecsSinceEpoch());
    q.addBindValue(lid);
    q.addBindValue(cid);
    q.addBindValue(lid);
    q.addBindValue(cid);
    q.addBindValue(id);
    batch.Run(q);
    return batch.Finish();
}

bool Progress::SetDone(const QByteArray& lid, const QByteArray& cid, const QByteArray& id, bool done) {
    Batch batch("marking the item");
    Ensure(batch, lid, cid, id);
    QSqlQuery q;
    // Marking done keeps the spans; marking not done empties the spans and sets seen to 0.
    q.prepare(
        done ? "UPDATE progress SET done = 1 WHERE lid = ? AND cid = ? AND id = ?"
             : "UPDATE progress SET done = 0, spans = X'', seen = 0 WHERE lid = ? AND cid = ? AND id = ?");
    q.addBindValue(lid);
    q.addBindValue(cid);
    q.addBindValue(id);
    batch.Run(q);
    return batch.Finish();
}

QHash<QByteArray, Progress::Item> Progress::Course(const QByteArray& lid, const QByteArray& cid) {
    QHash<QByteArray, Item> items;
    QSqlQuery q;
    q.setForwardOnly(true);
    // Records of items the course no longer has are left out.
    q.prepare("SELECT id, seen, done, stamp FROM progress WHERE lid = ? AND cid = ? AND gone = 0");
    q.addBindValue(lid);
    q.addBindValue(cid);
    if (!Exec(q, "reading a course"))
        return items;
    while (q.next())
        items.insert(q.value(0).toByteArray(),
                     {q.value(1).toInt(), q.value(2).toInt() != 0, q.value(3).toLongLong()});
    return items;
}

bool Progress::Keep(const QByteArray& lid, const QByteArray& cid, const QList<QByteArray>& ids,
                    const QList<QByteArray>& passed) {
    Batch batch("keeping a course's records");
    const QSet<QByteArray> kept(ids.begin(), ids.end());
    // Only records whose item went or came back change: a course of thousands opens often.
    QList<QPair<QByteArray, bool>> turned;
    QSqlQuery q;
    q.setForwardOnly(true);
    q.prepare("SELECT id, gone FROM progress WHERE lid = ? AND cid = ?");
    q.addBindValue(lid);
    q.addBindValue(cid);
    // The read goes through the batch, so a refused read also stops every statement after it.
    if (batch.Run(q))
        while (q.next()) {
            const bool gone = !kept.contains(q.value(0).toByteArray());
            // Only a change counts: a record whose id is missing from ids with gone 0 turns gone,
            // and a gone record whose id is back returns.
            if (gone != (q.value(1).toInt() != 0))
                turned.append({q.value(0).toByteArray(), gone});
        }
    // Releases the SELECT before the same object is prepared as the UPDATE.
    q.finish();
    q.prepare("UPDATE progress SET gone = ? WHERE lid = ? AND cid = ? AND id = ?");
    for (const auto& [id, gone] : turned) {
        q.addBindValue(int(gone));
        q.addBindValue(lid);
        q.addBindValue(cid);
        q.addBindValue(id);
        batch.Run(q);
    }
    // Each passed exam gets a record if it has none and is marked done; its gone flag is left as
    // the loop above set it.
    for (const QByteArray& id : passed) {
        Ensure(batch, lid, cid, id);
        q.prepare("UPDATE progress SET done = 1 WHERE lid = ? AND cid = ? AND id = ?");
        q.addBindValue(lid);
        q.addBindValue(cid);
        q.addBindValue(id);
        batch.Run(q);
    }
    // items is the length of ids as given.
    q.prepare("REPLACE INTO progress_courses (lid, cid, items) VALUES (?, ?, ?)");
    q.addBindValue(lid);
    q.addBindValue(cid);
    q.addBindValue(ids.size());
    batch.Run(q);
    return batch.Finish();
}

QHash<QByteArray, Progress::Summary> Progress::Summaries() {
    QHash<QByteArray, Summary> out;
    QSqlQuery q;
    q.setForwardOnly(true);
    if (Query(q, "SELECT lid, cid, items FROM progress_courses"))
        while (q.next()) out[q.value(0).toByteArray() + q.value(1).toByteArray()].items = q.value(2).toInt();
    // Records kept for items the course no longer has count nowhere: 6 items never show 7 done.
    if (Query(q, "SELECT lid, cid, count(*) FROM progress WHERE done = 1 AND gone = 0 GROUP BY lid, cid"))
        while (q.next()) out[q.value(0).toByteArray() + q.value(1).toByteArray()].done = q.value(2).toInt();
    // SQLite gives the other columns of the row that holds the maximum.
    if (Query(q,
              "SELECT lid, cid, id, name, max(stamp) FROM progress WHERE stamp > 0 AND gone = 0 GROUP BY "
              "lid, cid"))
        while (q.next()) {
            Summary& s = out[q.value(0).toByteArray() + q.value(1).toByteArray()];
            s.last = q.value(2).toByteArray();
            s.lastName = q.value(3).toString();
        }
    return out;
}

// Also deletes records marked gone; the course's progress_courses row stays.
bool Progress::Reset(const QByteArray& lid, const QByteArray& cid) {
    Batch batch("resetting a course");
    QSqlQuery q;
    // Media records are marked by the position writer; an exam's retake start under the same
    // key stays.
    q.prepare(
        "DELETE FROM metas WHERE key = 0 AND id IN "
        "(SELECT id FROM progress WHERE lid = ? AND cid = ? AND media = 1)");
    q.addBindValue(lid);
    q.addBindValue(cid);
    batch.Run(q);
    // Runs after the metas delete, because that delete finds its ids through these records.
    q.prepare("DELETE FROM progress WHERE lid = ? AND cid = ?");
    q.addBindValue(lid);
    q.addBindValue(cid);
    batch.Run(q);
    return batch.Finish();
}
