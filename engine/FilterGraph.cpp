#include "FilterGraph.h"

#include "engine/EX.h"

QString FilterGraph::Number(double value) {
    return QString::number(value, 'g', 6);
}

AVChannelLayout FilterGraph::SourceLayout(const AudioIn& in) {
    AVChannelLayout layout{};
    if (in.layoutMask)
        av_channel_layout_from_mask(&layout, in.layoutMask);
    else
        av_channel_layout_default(&layout, in.channels);
    return layout;
}

QString FilterGraph::AudioSourceArgs(const AudioIn& in) {
    // The source refuses a zero mask: a layout without one goes by its channel count.
    const AVChannelLayout layout = SourceLayout(in);
    const QString channels = layout.order == AV_CHANNEL_ORDER_NATIVE
                                 ? QString("channel_layout=0x%1").arg(layout.u.mask, 0, 16)
                                 : QString("channels=%1").arg(layout.nb_channels);
    return QString("sample_rate=%1:sample_fmt=%2:%3:time_base=%4/%5")
        .arg(in.sampleRate)
        .arg(in.sampleFormat)
        .arg(channels)
        .arg(in.timeBase.num)
        .arg(in.timeBase.den);
}

QString FilterGraph::GapArgs() {
    // Sound missing from the stream (cut out, a packet the decoder refused, frames of another
    // format dropped) becomes silence, and sound that overlaps is trimmed: each sample out is
    // where its timestamps put it, so counting samples from a position's first frame gives
    // the media time. Under a frame of AAC (21 ms) is left as it is: timestamps rounded to a
    // container's milliseconds jitter by that much.
    return "async=1:min_hard_comp=0.02";
}

double FilterGraph::TempoLead(int sampleRate, double rate) {
    if (rate == 1 || sampleRate <= 0)
        return 0;
    // The stage's window is the power of two at or above 1/24 s; its first half-window of
    // input never comes out.
    int window = 1;
    while (window < sampleRate / 24) window *= 2;
    return window / 2.0 / sampleRate;
}

QString FilterGraph::TempoArgs(double rate) {
    return "tempo=" + Number(rate);
}

double FilterGraph::Volume(int aamp, double gain) {
    return (aamp + 1) * gain;
}

QString FilterGraph::VolumeArgs(double volume) {
    return "volume=" + Number(volume);
}

QString FilterGraph::AudioFormatArgs(int sampleRate, const QString& sampleFormat, int channels) {
    return QString("sample_rates=%1:sample_fmts=%2:channel_layouts=%3c")
        .arg(sampleRate)
        .arg(sampleFormat)
        .arg(channels);
}

QString FilterGraph::VideoSourceArgs(const VideoIn& in) {
    return QString("width=%1:height=%2:pix_fmt=%3:sar=%4/%5:time_base=%6/%7")
        .arg(in.width)
        .arg(in.height)
        .arg(in.pixelFormat)
        .arg(in.sar.num)
        .arg(in.sar.den)
        .arg(in.timeBase.num)
        .arg(in.timeBase.den);
}

QString FilterGraph::ScaleAlgorithm(int vquality) {
    return vquality == 3 ? "neighbor" : vquality == 2 ? "bilinear" : "bicubic";
}

QString FilterGraph::ScaleArgs(int width, int height, int vquality) {
    return QString("w=%1:h=%2:force_original_aspect_ratio=decrease:flags=%3")
        .arg(width)
        .arg(height)
        .arg(ScaleAlgorithm(vquality));
}

void FilterGraph::Reset() {
    source_ = sink_ = nullptr;
    graph_.reset();
}

AVFilterContext* FilterGraph::Add(const char* filter, const char* name, const QString& args, int createCode,
                                  int initCode) {
    AVFilterContext* ctx = avfilter_graph_alloc_filter(graph_.get(), avfilter_get_by_name(filter), name);
    if (!ctx)
        throw EX{createCode, 0, {}};
    const QByteArray utf8 = args.toUtf8();
    const int r = avfilter_init_str(ctx, args.isEmpty() ? nullptr : utf8.constData());
    if (r < 0)
        throw EX{initCode, r, {}};
    return ctx;
}

void FilterGraph::Link(AVFilterContext* from, AVFilterContext* to, int code) {
    const int r = avfilter_link(from, 0, to, 0);
    if (r < 0)
        throw EX{code, r, {}};
}

void FilterGraph::BuildAudio(const AudioIn& in, double rate, double volume, int outRate,
                             const QString& outFormat, int outChannels) {
    Reset();
    graph_.reset(avfilter_graph_alloc());
    if (!graph_)
        throw EX{644, 0, {}};
    graph_->nb_threads = 1;
    source_ = Add("abuffer", "ain", AudioSourceArgs(in), 645, 646);
    AVFilterContext* gaps = Add("aresample", "agaps", GapArgs(), 660, 661);
    // The tempo stage is not sample-exact even at 1: at the learner's usual rate it stays out.
    AVFilterContext* tempo = rate != 1 ? Add("atempo", "atempo", TempoArgs(rate), 647, 648) : nullptr;
    AVFilterContext* vol = Add("volume", "avolume", VolumeArgs(volume), 649, 650);
    AVFilterContext* format =
        Add("aformat", "aformat", AudioFormatArgs(outRate, outFormat, outChannels), 651, 652);
    sink_ = Add("abuffersink", "aout", {}, 653, 654);
    Link(source_, gaps, 662);
    if (tempo) {
        Link(gaps, tempo, 655);
        Link(tempo, vol, 656);
    } else {
        Link(gaps, vol, 656);
    }
    Link(vol, format, 657);
    Link(format, sink_, 658);
    const int r = avfilter_graph_config(graph_.get(), nullptr);
    if (r < 0)
        throw EX{659, r, {}};
}

void FilterGraph::BuildVideo(const VideoIn& in, bool gpu, int width, int height, int vquality, int threads) {
    Reset();
    graph_.reset(avfilter_graph_alloc());
    if (!graph_)
        throw EX{614, 0, {}};
    // Set before the first filter is made: the graph starts its threads with it.
    graph_->nb_threads = threads;
    source_ = Add("buffer", "vin", VideoSourceArgs(in), 615, 616);
    sink_ = Add("buffersink", "vout", {}, 623, 624);
    if (gpu) {
        // The shader reads three 8-bit planes, chroma at half size: anything else (10-bit, 4:2:2,
        // 4:4:4, a hardware decoder's NV12) is converted here; 8-bit 4:2:0 passes untouched.
        AVFilterContext* format = Add("format", "vformat", "pix_fmts=yuv420p", 716, 627);
        Link(source_, format, 631);
        Link(format, sink_, 631);
    } else {
        AVFilterContext* scale =
            avfilter_graph_alloc_filter(graph_.get(), avfilter_get_by_name("scale"), "vscale");
        if (!scale)
            throw EX{626, 0, {}};
        const QByteArray args = ScaleArgs(width, height, vquality).toUtf8();
        int r = avfilter_init_str(scale, args.constData());
        if (r < 0)
            throw EX{626, r, {}};
        // Planar 4:2:0, under half the size of RGB while the picture waits for its time; the
        // player turns it into RGB as it shows it.
        AVFilterContext* format = Add("format", "vformat", "pix_fmts=yuv420p", 716, 627);
        Link(source_, scale, 628);
        Link(scale, format, 629);
        Link(format, sink_, 630);
    }
    const int r = avfilter_graph_config(graph_.get(), nullptr);
    if (r < 0)
        throw EX{632, r, {}};
}

int FilterGraph::Command(const char* target, const char* command, const QString& arg) {
    const QByteArray utf8 = arg.toUtf8();
    return avfilter_graph_send_command(graph_.get(), target, command, utf8.constData(), nullptr, 0, 0);
}
