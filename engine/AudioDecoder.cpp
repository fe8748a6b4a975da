#include "AudioDecoder.h"

#include <algorithm>
#include <cstring>

void AudioDecoder::Open(AVStream* stream) {
    graph_.Reset();
    codec_ = OpenCodec(stream, 640, false);
    const AVCodecContext* c = codec_.get();
    const char* sampleFormat = av_get_sample_fmt_name(c->sample_fmt);
    in_ = {c->sample_rate, QString::fromLatin1(sampleFormat ? sampleFormat : "none"),
           c->ch_layout.order == AV_CHANNEL_ORDER_NATIVE ? c->ch_layout.u.mask : 0, c->ch_layout.nb_channels,
           stream->time_base};
    base_ = stream->time_base;
    frame_ = ff::MakeFrame();
    if (!frame_)
        throw EX{600, 0, {}};
    stream_ = stream;
}

void AudioDecoder::Build(const Player::Output& out, int amplify) {
    out_ = out;
    amplify_ = amplify;
    Rebuild();
}

void AudioDecoder::Rebuild() {
    graphRate_ = rate_;
    graphGain_ = gain_;
    graph_.BuildAudio(in_, graphRate_, FilterGraph::Volume(amplify_, graphGain_), out_.format.sampleRate(),
                      out_.sampleFormat, out_.format.channelCount());
    next_ = NAN;
    drained_ = false;
}

void AudioDecoder::Close() {
    graph_.Reset();
    frame_.reset();
}

void AudioDecoder::Begin(const Position& position) {
    // New graph: the tempo stage holds sound of the old position, and after the end of the
    // file the graph takes no more frames.
    Rebuild();
    target_ = position.target;
}

void AudioDecoder::Apply() {
    if (const double rate = rate_; rate != graphRate_)
        Retime(rate);
    if (const double gain = gain_; gain != graphGain_) {
        graphGain_ = gain;
        const double volume = FilterGraph::Volume(amplify_, gain);
        if (int r = graph_.Command("avolume", "volume", FilterGraph::Number(volume)); r < 0)
            throw EX{705, r, {}};
    }
}

void AudioDecoder::Packet(const AVPacket* packet) {
    if (avcodec_send_packet(codec_.get(), packet) < 0)
        return;
    if (packet->pts != AV_NOPTS_VALUE) {
        const double start = packet->pts * av_q2d(base_);
        // Sound before the seek's target is not heard, so it is not the position either.
        if (std::isnan(target_) || start + packet->duration * av_q2d(base_) > target_)
            Tell(std::isnan(target_) ? start : std::max(start, target_));
    }
    Frames();
}

void AudioDecoder::Frames() {
    while (avcodec_receive_frame(codec_.get(), frame_.get()) >= 0) {
        AVFrame* f = frame_.get();
        // A stream that changes its format midway would overrun the graph's buffers: drop it.
        const char* name = av_get_sample_fmt_name(AVSampleFormat(f->format));
        if (f->sample_rate != in_.sampleRate || !name || in_.sampleFormat != QLatin1String(name) ||
            f->ch_layout.nb_channels != in_.channels) {
            av_frame_unref(f);
            continue;
        }
        if (!in_.layoutMask) {
            // The source was given a layout of the channel count; the frames must carry the same.
            av_channel_layout_uninit(&f->ch_layout);
            f->ch_layout = FilterGraph::SourceLayout(in_);
        }
        // The graph fills and trims by these: the frame's own time, not the sample count.
        f->pts = f->best_effort_timestamp;
        if (std::isnan(next_) && f->pts != AV_NOPTS_VALUE)
            next_ = f->pts * av_q2d(base_) + FilterGraph::TempoLead(in_.sampleRate, graphRate_);
        const int r = av_buffersrc_add_frame_flags(
            graph_.Source(), f, AV_BUFFERSRC_FLAG_KEEP_REF | AV_BUFFERSRC_FLAG_NO_CHECK_FORMAT);
        av_frame_unref(f);
        if (r >= 0)
            Pull();
    }
}

void AudioDecoder::Pull() {
    for (;;) {
        ff::FramePtr out = ff::MakeFrame();
        if (!out || av_buffersink_get_frame(graph_.Sink(), out.get()) < 0)
            return;
        double time = NAN;
        // Media seconds the sound covers; the player's clock runs through it at this pace.
        const double span = out->nb_samples * graphRate_ / out->sample_rate;
        if (Stamp(out.get(), &time))
            Push(std::move(out), time, span);
    }
}

bool AudioDecoder::Stamp(AVFrame* frame, double* time) {
    const double step = graphRate_ / frame->sample_rate;  // media seconds per sample
    *time = next_;
    next_ += frame->nb_samples * step;
    if (std::isnan(target_) || std::isnan(*time))
        return true;
    if (next_ <= target_)
        return false;  // wholly before the seek's target
    // The graph's output is packed (one plane): cut the samples before the target.
    const int skip = std::clamp(int((target_ - *time) / step), 0, frame->nb_samples);
    target_ = NAN;
    if (skip > 0) {
        if (av_frame_make_writable(frame) < 0)
            return false;
        const int bytes =
            av_get_bytes_per_sample(AVSampleFormat(frame->format)) * frame->ch_layout.nb_channels;
        std::memmove(frame->data[0], frame->data[0] + skip * bytes, size_t(frame->nb_samples - skip) * bytes);
        frame->nb_samples -= skip;
        *time += skip * step;
    }
    return true;
}

void AudioDecoder::Drain() {
    if (drained_)
        return;
    drained_ = true;
    // A target beyond the last sample: what the decoder still holds is all there is.
    target_ = NAN;
    if (avcodec_send_packet(codec_.get(), nullptr) >= 0) {
        Frames();
        if (av_buffersrc_add_frame_flags(graph_.Source(), nullptr, 0) >= 0)
            Pull();
    }
}

void AudioDecoder::Retime(double rate) {
    // The tempo stage holds sound it has taken at the old pace: let it out at that pace, then
    // go on at the new one from the next frame's own time. A command would have the stage
    // turn out sound of both paces under one count.
    if (graph_.Source() && !drained_ && av_buffersrc_add_frame_flags(graph_.Source(), nullptr, 0) >= 0)
        Pull();
    graphRate_ = rate;
    graph_.BuildAudio(in_, graphRate_, FilterGraph::Volume(amplify_, graphGain_), out_.format.sampleRate(),
                      out_.sampleFormat, out_.format.channelCount());
    next_ = NAN;
}
