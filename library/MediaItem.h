#pragma once

#include <QByteArray>

// What the media engine reads of a video or audio item: plain values copied when the item is
// asked to play, so the engine's threads never touch the course tree's widgets.
struct MediaItem {
    QByteArray id;         // 12 bytes
    int size[2] = {0, 0};  // bytes of media data: index 0 the normal file, 1 the low-complexity variant
    int cdn[2] = {0, 0};   // content-server value of each file
    bool audio = false;
};
