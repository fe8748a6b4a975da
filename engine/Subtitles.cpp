/*
 * Finds the text subtitle streams of a file, opens a decoder for each and turns their packets into
 * plain-text cues. Open keeps streams_, tracks_ and collected_ parallel by track number, and
 * TrackOf maps a stream index back to that number. Decode passes each packet through PlainText and
 * FromAss, which drop ASS fields and override blocks. Collect gathers cues per track until kBatch
 * are held, and TakeCollected hands them over. ReadAll opens a queued file by itself and reads
 * every track's cues in one pass.
 */
#include "Subtitles.h"

#include <QFile>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/MediaFile.h"
#include "engine/MediaOpen.h"
#include "engine/ProgressiveInput.h"

namespace {
// Fields of a decoded event before its text: ReadOrder, Layer, Style, Name, MarginL, MarginR,
// MarginV, Effect; a full "Dialogue:" line also carries Start and End in place of ReadOrder.
constexpr int kEventFields = 8;
// For example, in "Dialogue: 0,0:00:01.00,0:00:02.00,Default,,0,0,0,,Hello" the text "Hello"
// starts after the ninth comma.
constexpr int kDialogueFields = 9;

// Bitmap subtitle codecs lack the text property and are never opened.
bool IsText(const AVStream* stream) {
    const AVCodecDescriptor* d = avcodec_descriptor_get(stream->codecpar->codec_id);
    return stream->codecpar->codec_type == AVMEDIA_TYPE_SUBTITLE && d && (d->props & AV_CODEC_PROP_TEXT_SUB);
}

// A missing tag gives an empty string.
QString Tag(const AVStream* stream, const char* key) {
    const AVDictionaryEntry* e = av_dict_get(stream->metadata, key, nullptr, 0);
    return e ? QString::fromUtf8(e->value).trimmed() : QString();
}

// The decoder's rects are freed first, then the AVSubtitle itself, which Decode allocates with
// new.
struct SubtitleDeleter {
    void operator()(AVSubtitle* s) const {
        avsubtitle_free(s);
        delete s;
    }
};

}  // namespace

QList<CaptionTrack> Subtitles::Open(AVFormatContext* format) {
    Reset();
    // A stream that fails any opening step is skipped, so track numbers count only opened streams:
    // with video at 0, audio at 1 and text at 2, track 0 is stream 2.
    for (unsigned i = 0; i < format->nb_streams && tracks_.size() < CaptionTrack::kMaxTracks; ++i) {
        AVStream* stream = format->streams[i];
        if (!IsText(stream))
            continue;
        const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
        if (!codec)
            continue;
        ff::CodecPtr ctx(avcodec_alloc_context3(codec));
        if (!ctx || avcodec_parameters_to_context(ctx.get(), stream->codecpar) < 0)
            continue;
        ctx->pkt_timebase = stream->time_base;
        if (avcodec_open2(ctx.get(), codec, nullptr) < 0)
            continue;
        streams_.push_back({int(i), std::move(ctx), stream->time_base});
        tracks_.append({int(i), Tag(stream, "language"), Tag(stream, "title")});
    }
    // Gives one empty list per track, so collected_[track] exists for every track Decode accepts.
    for (int i = 0; i < tracks_.size(); ++i) collected_.append(QList<Cue>());
    return tracks_;
}

// Returns -1 for a stream that was not opened, including every video and audio stream.
int Subtitles::TrackOf(int stream) const {
    for (size_t i = 0; i < streams_.size(); ++i)
        if (streams_[i].index == stream)
            return int(i);
    return -1;
}

std::optional<Cue> Subtitles::Decode(int track, const AVPacket* packet) {
    // Without a pts there is no start time to place a cue at.
    if (track < 0 || track >= int(streams_.size()) || packet->pts == AV_NOPTS_VALUE)
        return std::nullopt;
    const Stream& s = streams_[size_t(track)];
    std::unique_ptr<AVSubtitle, SubtitleDeleter> sub(new AVSubtitle{});
    int got = 0;
    // The decoder takes a packet it does not change, through a pointer that is not const.
    AVPacket* in = const_cast<AVPacket*>(packet);
    ff::PacketPtr cut;
    if (packet->size > kMaxPacket) {
        cut.reset(av_packet_clone(packet));
        if (!cut)
            return std::nullopt;
        // The text decoders refuse broken UTF-8: the cut falls before a letter, not inside one.
        int size = kMaxPacket;
        while (size > 0 && (cut->data[size] & 0xC0) == 0x80) --size;
        cut->size = size;
        in = cut.get();
    }
    // got stays 0 when the packet produced no subtitle.
    if (avcodec_decode_subtitle2(s.codec.get(), sub.get(), &got, in) < 0 || !got)
        return std::nullopt;
    Cue cue;
    cue.text = PlainText(*sub);
    if (cue.text.isEmpty())
        return std::nullopt;
    const double at = packet->pts * av_q2d(s.base);
    // The display times are milliseconds after the packet: a pts of 90000 in base 1/90000 gives
    // 1.0, and start_display_time 500 gives a start of 1.5.
    cue.start = at + sub->start_display_time / 1000.0;
    // An unknown end (0 or all ones) is the packet's own length.
    if (sub->end_display_time > sub->start_display_time && sub->end_display_time != UINT32_MAX)
        cue.end = at + sub->end_display_time / 1000.0;
    else
        cue.end = at + packet->duration * av_q2d(s.base);
    // Zero-length cues, backward cues and NaN times are all rejected.
    if (!(cue.end > cue.start))
        return std::nullopt;
    return cue;
}

// Decode checks the track's range before collected_ is indexed. A true result tells the caller
// that a batch is full and ready for TakeCollected.
bool Subtitles::Collect(int track, const AVPacket* packet) {
    std::optional<Cue> cue = Decode(track, packet);
    if (!cue)
        return false;
    collected_[track].append(*cue);
    return ++collectedCount_ >= kBatch;
}

QList<std::pair<int, QList<Cue>>> Subtitles::TakeCollected() {
    QList<std::pair<int, QList<Cue>>> out;
    // Only tracks with new cues appear in the result, and each is emptied as it is taken.
    if (collectedCount_ == 0)
        return out;
    for (int i = 0; i < collected_.size(); ++i)
        if (!collected_[i].isEmpty()) {
            out.append({i, collected_[i]});
            collected_[i].clear();
        }
    collectedCount_ = 0;
    return out;
}

void Subtitles::Flush() {
    for (Stream& s : streams_) avcodec_flush_buffers(s.codec.get());
}

// All four members are cleared together, so Open always starts from empty and parallel lists.
void Subtitles::Reset() {
    streams_.clear();
    tracks_.clear();
    collected_.clear();
    collectedCount_ = 0;
}

// Each rect's lines are trimmed, blank ones are dropped, and the rects are joined by newlines. A
// bitmap rect yields no text and adds nothing.
QString Subtitles::PlainText(const AVSubtitle& subtitle) {
    QStringList parts;
    for (unsigned i = 0; i < subtitle.num_rects; ++i) {
        const AVSubtitleRect* rect = subtitle.rects[i];
        QString text;
        if (rect->type == SUBTITLE_ASS && rect->ass)
            text = FromAss(rect->ass);
        else if (rect->type == SUBTITLE_TEXT && rect->text)
            text = QString::fromUtf8(rect->text, int(strnlen(rect->text, kMaxPacket)));
        QStringList lines;
        for (const QString& line : text.split('\n')) {
            const QString trimmed = line.trimmed();
            if (!trimmed.isEmpty())
                lines << trimmed;
        }
        if (!lines.isEmpty())
            parts << lines.join('\n');
    }
    return Cue::Shortened(parts.join('\n'));
}

QString Subtitles::FromAss(const char* event) {
    // strnlen bounds the read at kMaxPacket bytes. mid(9) drops exactly the nine characters of
    // "Dialogue:".
    QString line = QString::fromUtf8(event, int(strnlen(event, kMaxPacket)));
    int fields = kEventFields;
    if (line.startsWith(QLatin1String("Dialogue:"))) {
        line = line.mid(9);
        fields = kDialogueFields;
    }
    int at = 0;
    // An event with fewer commas than its fields yields no text at all.
    for (int i = 0; i < fields; ++i) {
        at = line.indexOf(',', at);
        if (at < 0)
            return QString();
        ++at;
    }
    const QStringRef text = line.midRef(at);
    QString out;
    out.reserve(std::min(text.size(), Cue::kMaxText + 1));
    // The '}' that closes the block at hand; the search goes on from it, never back over the
    // text, and once none is left no later '{' looks again.
    int close = -1;
    // Copying stops once out holds kMaxText + 1 characters, so the rest of a long text is never
    // copied.
    for (int i = 0; i < text.size() && out.size() <= Cue::kMaxText; ++i) {
        const QChar c = text[i];
        // close equal to the text's size means no '}' is left: in "a{b" the '{' is copied as text,
        // and later '{' characters skip the search.
        if (c == '{' && close != text.size()) {
            if (close < i) {
                close = text.indexOf('}', i);
                if (close < 0)
                    close = text.size();
            }
            // An override block styles the text; none of it is read.
            if (close < text.size()) {
                // The loop's ++i resumes just after the '}', so "{\i1}Hi" gives "Hi".
                i = close;
                continue;
            }
        }
        // \N and \n become line breaks and \h a no-break space; any other backslash is copied as
        // it stands.
        if (c == '\\' && i + 1 < text.size()) {
            const QChar n = text[i + 1];
            if (n == 'N' || n == 'n') {
                out += '\n';
                ++i;
                continue;
            }
            if (n == 'h') {
                out += QChar(0x00A0);
                ++i;
                continue;
            }
        }
        // Carriage returns become line breaks, which PlainText then splits and trims.
        out += c == '\r' ? QChar('\n') : c;
    }
    return Cue::Shortened(out);
}

// Returns an empty list on any failure or stop; otherwise one list of cues per track, in track
// order.
QList<QList<Cue>> Subtitles::ReadAll(const QString& path, qint64 size, const std::atomic<bool>& stop) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const MediaFile::Header header = MediaFile::ReadHeader(file);
    if (!header.Whole())
        return {};
    // The input is declared first, so the format context that reads through it goes first.
    ProgressiveInput input(file, header.length, size, [&stop] { return stop.load(); });
    if (!input.Context())
        return {};
    ff::FormatPtr context;
    try {
        context = MediaOpen::Open(input.Context(), MediaOpen::Probe::Never, {});
    } catch (const EX&) {
        return {};
    }

    Subtitles subtitles;
    const QList<CaptionTrack> tracks = subtitles.Open(context.get());
    if (tracks.isEmpty())
        return {};
    // Only the text is wanted: the demuxer steps over the pictures and sound unread.
    for (unsigned i = 0; i < context->nb_streams; ++i)
        if (subtitles.TrackOf(int(i)) < 0)
            context->streams[i]->discard = AVDISCARD_ALL;
    QList<QList<Cue>> cues;
    for (int i = 0; i < tracks.size(); ++i) cues.append(QList<Cue>());
    ff::PacketPtr packet(av_packet_alloc());
    if (!packet)
        return {};
    int full = 0;  // tracks that hold all they keep
    // A track counts as full once it holds kMaxPerTrack + 1 cues. The check before decoding then
    // skips it, so full rises once per track, and the loop ends when every track is full.
    while (!stop && full < tracks.size()) {
        const int r = av_read_frame(context.get(), packet.get());
        if (r == AVERROR_EOF)
            break;
        // A read error discards every cue read so far.
        if (r < 0)
            return {};
        const int track = subtitles.TrackOf(packet->stream_index);
        if (track >= 0 && cues[track].size() <= Cue::kMaxPerTrack)
            if (std::optional<Cue> cue = subtitles.Decode(track, packet.get())) {
                cues[track].append(*cue);
                if (cues[track].size() > Cue::kMaxPerTrack)
                    ++full;
            }
        // Each packet is unreferenced before av_read_frame reuses it.
        av_packet_unref(packet.get());
    }
    // A stop seen after the loop still returns nothing, even when cues were read.
    if (stop)
        return {};
    return cues;
}
