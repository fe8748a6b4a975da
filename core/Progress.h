#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

// What the learner has done of each course: per item the seconds actually watched, whether it
// is done and when it was last opened; per course how many items it has. Kept in the store
// beside the library, keyed by item id, so new content of a course keeps what it still holds.
// The writes say whether the store took them and log a refusal under "qx.store".
// Main thread only, like the store's one connection.
class Progress {
public:
    using Span = QPair<int, int>;  // seconds watched, from and to

    // Share of a media item's length that counts as watched through.
    static constexpr int kDonePercent = 90;

    struct Item {
        int seen = 0;  // seconds, each watched second once
        bool done = false;
        qint64 stamp = 0;  // last opened, ms since the epoch
        bool ok = true;    // false when the store refused the write that made it
    };
    struct Summary {
        int items = 0;  // 0 until the course has been opened once
        int done = 0;
        QByteArray last;  // the item opened last, empty for none
        QString lastName;
    };

    // Makes the tables and columns a store of any age lacks.
    static void CreateTables();

    // spans and more as one sorted list of disjoint spans; overlaps and repeats count once.
    static QList<Span> Merge(QList<Span> spans, const QList<Span>& more);
    static int Seconds(const QList<Span>& spans);
    static bool Watched(int seconds, int duration);
    // The store's form of a list of spans and back.
    static QByteArray Pack(const QList<Span>& spans);
    static QList<Span> Unpack(const QByteArray& packed);

    // Adds stretches of viewing to a media item, done once they cover kDonePercent of duration.
    static Item AddViewing(const QByteArray& lid, const QByteArray& cid, const QByteArray& id,
                           const QList<Span>& spans, int duration);
    // Where playback of a media item stopped; the player starts there next time.
    static bool SavePosition(const QByteArray& id, int seconds);
    // The stored playing position of a media item, 0 for none.
    static int Position(const QByteArray& id);
    // When the last failed attempt of an exam started (seconds since the epoch, 0 for none); a
    // retake waits from there. It shares the position's record, an exam having no position.
    static qint64 RetakeFrom(const QByteArray& exam);
    static bool SetRetakeFrom(const QByteArray& exam, qint64 from);
    // The item was opened now: it is the course's last one.
    static bool Touch(const QByteArray& lid, const QByteArray& cid, const QByteArray& id,
                      const QString& name);
    // Marked by hand; not done also forgets what was watched, so the item starts over.
    static bool SetDone(const QByteArray& lid, const QByteArray& cid, const QByteArray& id, bool done);
    // Every item the course has now with a record.
    static QHash<QByteArray, Item> Course(const QByteArray& lid, const QByteArray& cid);
    // The course's content as it stands: records of items it no longer has are kept aside
    // (counted nowhere) until the item comes back, passed exams count as done, and the number
    // of items is kept for the library.
    static bool Keep(const QByteArray& lid, const QByteArray& cid, const QList<QByteArray>& ids,
                     const QList<QByteArray>& passed);
    // Every course's summary, keyed by package id followed by course id; only items the course
    // has now count.
    static QHash<QByteArray, Summary> Summaries();
    // Forgets a course's records and the places its media stopped at.
    static bool Reset(const QByteArray& lid, const QByteArray& cid);
};
