/*
 * Opens an FFmpeg format context over a custom input supplied by its owner, then reads what
 * playback needs from it. Open allocates and opens the context, and probes stream info only when
 * Described finds the MP4 header incomplete. Pick chooses the streams to play, and Duration
 * derives whole seconds from the container, the picked streams or the bit rate. check runs after
 * each reading step, so errors parked by the input's callbacks surface as exceptions.
 */
#include "MediaOpen.h"

#include <algorithm>
#include <cstring>

#include "engine/EX.h"

ff::FormatPtr MediaOpen::Open(AVIOContext* io, Probe probe, const std::function<void()>& check) {
    ff::FormatPtr format(avformat_alloc_context());
    if (!format)
        throw EX{600, 0, {}};
    format->pb = io;
    // The custom-IO flag keeps FFmpeg from closing pb, which stays with its owner.
    format->flags |= AVFMT_FLAG_CUSTOM_IO;
    // avformat_open_input frees the context on failure, so the smart pointer gives it up for the
    // call and takes back what is left.
    AVFormatContext* raw = format.release();
    int r = avformat_open_input(&raw, nullptr, nullptr, nullptr);
    format.reset(raw);  // freed by FFmpeg on failure
    // check runs before r is tested, so an error parked by the callbacks is thrown in place of the
    // 602.
    if (check)
        check();
    if (r < 0)
        throw EX{602, r, {}};
    if (probe == Probe::UnlessDescribed && !Described(format.get())) {
        r = avformat_find_stream_info(format.get(), nullptr);
        if (check)
            check();
        if (r < 0)
            throw EX{603, r, {}};
    }
    return format;
}

bool MediaOpen::Described(const AVFormatContext* format) {
    // Only the mov/mp4 demuxer, whose name begins with "mov,", with at least one stream can
    // qualify.
    if (std::strncmp(format->iformat->name, "mov,", 4) != 0 || format->nb_streams == 0)
        return false;
    for (unsigned i = 0; i < format->nb_streams; ++i) {
        if (format->streams[i]->disposition & AV_DISPOSITION_ATTACHED_PIC)
            continue;  // not played
        const AVCodecParameters* p = format->streams[i]->codecpar;
        if (p->codec_type == AVMEDIA_TYPE_VIDEO && (p->codec_id == AV_CODEC_ID_NONE || p->width <= 0))
            return false;
        if (p->codec_type == AVMEDIA_TYPE_AUDIO &&
            (p->codec_id == AV_CODEC_ID_NONE || p->sample_rate <= 0 || p->ch_layout.nb_channels <= 0))
            return false;
    }
    return true;
}

MediaOpen::Streams MediaOpen::Pick(const AVFormatContext* format) {
    Streams s;
    for (unsigned i = 0; i < format->nb_streams; ++i) {
        AVStream* stream = format->streams[i];
        // Cover art is a still beside the sound, not the item's video.
        if (stream->disposition & AV_DISPOSITION_ATTACHED_PIC)
            continue;
        // A later stream of a kind overwrites an earlier one, so the last one wins.
        if (stream->codecpar->codec_type == AVMEDIA_TYPE_VIDEO)
            s.video = stream;
        else if (stream->codecpar->codec_type == AVMEDIA_TYPE_AUDIO)
            s.audio = stream;
    }
    return s;
}

int MediaOpen::Duration(const AVFormatContext* format, const Streams& played, qint64 mediaSize) {
    if (format->duration != AV_NOPTS_VALUE && format->duration >= 0)
        return int(format->duration / AV_TIME_BASE);
    // A container that does not tell (a stream written live): the longest of its streams,
    // or the size over the bit rate.
    double longest = -1;
    for (const AVStream* stream : {played.audio, played.video})
        if (stream && stream->duration != AV_NOPTS_VALUE)
            longest = std::max(longest, stream->duration * av_q2d(stream->time_base));
    if (longest >= 0)
        return int(longest);
    if (format->bit_rate > 0)
        return int(mediaSize * 8 / format->bit_rate);
    return -1;
}
