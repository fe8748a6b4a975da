#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// The download queue's rows in the store: every statement on the downloads table lives here.
// Main thread only, like the store's one connection.
class DownloadStore {
public:
    struct Entry {
        int id = 0;                // the queue order
        QByteArray lid, cid, mid;  // 12 bytes each
        bool low = false;          // the low-complexity variant's file
        qint64 size = 0;           // media data bytes, without the file header
        QString name;
    };
    // Where an entry's file goes and how the servers are asked for it.
    struct Source {
        QString folder;  // the course's storage folder
        QString seg;     // the package access segment
    };

    // Every entry in queue order.
    static QList<Entry> List();
    // Queues a variant; the entry's id, or 0 when it is queued already or the store failed.
    static int Add(const Entry& entry);
    static void Remove(int id);
    // The storage folder and access segment of a course; false when the course, its package,
    // its folder or its segment is gone.
    static bool Find(const QByteArray& lid, const QByteArray& cid, Source* source);
};
