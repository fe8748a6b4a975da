#pragma once

#include <QtGlobal>
#include <functional>

#include "engine/FFmpeg.h"

// Opening a media file's format context on an input of its own, and what the opening tells:
// the streams to play and the duration. The playback and the whole-file caption pass open
// files the same way.
class MediaOpen {
public:
    enum class Probe {
        Never,            // the container's header is all that is read (captions)
        UnlessDescribed,  // streams the header leaves unknown are probed (playback)
    };

    // Opens a format context reading through io (a custom input, left to its owner). check runs
    // after every step that reads, to throw what the input's callbacks parked. Throws EX 600 (no
    // memory), 602 (the container is not read), 603 (the streams are not told).
    static ff::FormatPtr Open(AVIOContext* io, Probe probe, const std::function<void()>& check);

    // An MP4 file whose header tells every stream's codec and shape: it needs no probing.
    static bool Described(const AVFormatContext* format);

    // The sound and the picture played: of each kind the last stream, cover art left out.
    struct Streams {
        AVStream* audio = nullptr;
        AVStream* video = nullptr;
    };
    static Streams Pick(const AVFormatContext* format);

    // Whole seconds of the open file: the container's, else the longest of the played streams,
    // else the media size over the bit rate; -1 when none tells.
    static int Duration(const AVFormatContext* format, const Streams& played, qint64 mediaSize);
};
