#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// A chapter of a media item: its title and where it starts.
struct MediaChapter {
    QString name;
    int start = 0;  // seconds from the beginning
};

// What the media engine and the player's controls read of a video or audio item: plain values
// copied when the item is asked to play, so the engine's threads and the player area never
// touch the course tree's widgets, which a new course opening replaces.
struct MediaItem {
    QByteArray id;            // 12 bytes
    qint64 size[2] = {0, 0};  // bytes of media data: index 0 the normal file, 1 the low-complexity variant
    int cdn[2] = {0, 0};      // content-server value of each file
    bool audio = false;
    QString name;
    int duration = 0;  // seconds, 0 when unknown
    QList<MediaChapter> chapters;
};
