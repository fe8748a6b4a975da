#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// The learner's notes and bookmarks: a second of a media item with a short text (none for a
// bookmark), kept by course and item id so that a course synchronised anew or opened after a
// restart finds them again. They stay on this machine; nothing here reaches the publisher.
// Every statement on the notes table lives here. Main thread only.
class NoteStore {
public:
    struct Note {
        qint64 id = 0;
        QByteArray mid;  // the item, 12 bytes
        int second = 0;
        QString text;  // empty for a bookmark
    };

    // Makes the table when the store has none.
    static void CreateTable();
    // Refusals are logged under qx.store; the caller tells the learner.
    // The new note's id, or 0 when the store refused it.
    static qint64 Add(const QByteArray& lid, const QByteArray& cid, const QByteArray& mid, int second,
                      const QString& text);
    static bool SetText(qint64 id, const QString& text);
    static bool Remove(qint64 id);
    // The course's notes by item, then by second, then in the order they were taken; ok false
    // when the store could not be read (the list is then what was read before the failure).
    static QList<Note> List(const QByteArray& lid, const QByteArray& cid, bool* ok = nullptr);
};
