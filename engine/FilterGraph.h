#pragma once

#include <QString>

#include "engine/FFmpeg.h"

// One filter graph of a media run with its source and sink: the audio graph
// ("ain" -> "agaps" [-> "atempo"] -> "avolume" -> "aformat" -> "aout") or the video graph
// ("vin" [-> "vscale" -> "vformat"] -> "vout"). Decoder thread only. Every failing step
// throws an EX with its code and the FFmpeg result as detail.
class FilterGraph {
public:
    struct AudioIn {
        int sampleRate;
        QString sampleFormat;  // FFmpeg name, e.g. "fltp"
        quint64 layoutMask;    // 0 when the layout has no mask
        int channels;
        AVRational timeBase;
    };
    struct VideoIn {
        int width, height;
        int pixelFormat;  // FFmpeg number
        AVRational sar;
        AVRational timeBase;
    };

    // The argument strings of the stages, as they are sent.
    static QString Number(double value);
    static QString AudioSourceArgs(const AudioIn& in);
    // The layout the audio source is given: the stream's, or for one without a mask the
    // default layout of its channel count (unordered when there is none). The frames sent to
    // the source must carry it.
    static AVChannelLayout SourceLayout(const AudioIn& in);
    static QString GapArgs();
    static QString TempoArgs(double rate);
    // Media seconds of sound the tempo stage swallows at its start (0 at rate 1, where the
    // graph has none): its first sample out is that far into the first sample in.
    static double TempoLead(int sampleRate, double rate);
    static double Volume(int aamp, double gain);
    static QString VolumeArgs(double volume);
    static QString AudioFormatArgs(int sampleRate, const QString& sampleFormat, int channels);
    static QString VideoSourceArgs(const VideoIn& in);
    static QString ScaleAlgorithm(int vquality);
    static QString ScaleArgs(int width, int height, int vquality);

    void BuildAudio(const AudioIn& in, double rate, double volume, int outRate, const QString& outFormat,
                    int outChannels);
    // The video graph's threads. One: more cost more CPU (2-9 % at two, 8-16 % at four,
    // `qxbench graph`) and save no time that matters, since one scales a 1080p picture to
    // 1280x720 in under 4 ms of CPU, far inside a frame's period, on the cores the decoders'
    // own threads need.
    static constexpr int kVideoThreads = 1;
    void BuildVideo(const VideoIn& in, bool gpu, int width, int height, int vquality,
                    int threads = kVideoThreads);

    // avfilter_graph_send_command on one instance; the FFmpeg result.
    int Command(const char* target, const char* command, const QString& arg);

    AVFilterContext* Source() const { return source_; }
    AVFilterContext* Sink() const { return sink_; }
    AVFilterGraph* Graph() const { return graph_.get(); }
    void Reset();

private:
    AVFilterContext* Add(const char* filter, const char* name, const QString& args, int createCode,
                         int initCode);
    void Link(AVFilterContext* from, AVFilterContext* to, int code);

    ff::GraphPtr graph_;
    AVFilterContext* source_ = nullptr;  // owned by graph_
    AVFilterContext* sink_ = nullptr;    // owned by graph_
};
