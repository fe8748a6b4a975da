#pragma once

#include <QList>
#include <atomic>
#include <optional>
#include <utility>
#include <vector>

#include "engine/Cue.h"
#include "engine/FFmpeg.h"

// The text subtitle streams of an open file (MP4 timed text, SubRip, WebVTT, SSA), decoded
// into plain cues. One instance per format context, used on the thread that reads it.
class Subtitles {
public:
    // Opens a decoder for every text subtitle stream, up to CaptionTrack::kMaxTracks; the
    // tracks in stream order. A stream whose decoder cannot open is left out.
    QList<CaptionTrack> Open(AVFormatContext* format);
    const QList<CaptionTrack>& Tracks() const { return tracks_; }
    // The track of a stream, -1 when it is none of them.
    int TrackOf(int stream) const;
    // The cue a packet of a track's stream carries, if any (an empty sample ends a cue: none).
    // A packet is read up to kMaxPacket bytes, its text up to Cue::kMaxText characters.
    std::optional<Cue> Decode(int track, const AVPacket* packet);
    // Decodes a packet as the file plays and keeps its cue with those read just before, so that
    // cues read back to back go out as one report rather than one each. True once the batch
    // is full and should go now; else it goes when the reading turns to anything else.
    bool Collect(int track, const AVPacket* packet);
    // The cues collected since the last call, one list per track that has some.
    QList<std::pair<int, QList<Cue>>> TakeCollected();
    // After a seek: what the decoders held belongs to the old position.
    void Flush();
    void Reset();

    // The text of a decoded subtitle: styling tags dropped, its lines joined by '\n'.
    static QString PlainText(const AVSubtitle& subtitle);
    // One "Dialogue" event's text field as plain text.
    static QString FromAss(const char* event);

    // Every cue of every text track of a media file (format header, then the media data of
    // size bytes), read on its own format context; one list per track, in the order of Open.
    // A track keeps Cue::kMaxPerTrack cues and one more, which tells that there were more.
    // Gives up (empty) once stop is set, or when the file cannot be read.
    static QList<QList<Cue>> ReadAll(const QString& path, qint64 size, const std::atomic<bool>& stop);

    // Past this a text packet is not read: a caption's text fits many times over, with its
    // styling, and MP4 timed text cannot hold more than 64 KiB of text anyway.
    static constexpr int kMaxPacket = 256 * 1024;
    // Cues that go out in one report at most.
    static constexpr int kBatch = 256;

private:
    struct Stream {
        int index;
        ff::CodecPtr codec;
        AVRational base;
    };
    QList<CaptionTrack> tracks_;
    std::vector<Stream> streams_;  // one per track
    QList<QList<Cue>> collected_;  // one per track
    int collectedCount_ = 0;
};
