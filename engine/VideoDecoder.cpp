#include "VideoDecoder.h"

#include "core/Log.h"
#include "engine/Player.h"

// Pictures used to be dropped whenever the queue ran low (3 frames or fewer), the sign
// that sound was starving when the queue's order was the only clock. The Player now holds
// pictures for their time, so a short queue says nothing; a picture already behind the
// clock is the sign that decoding lags, and dropping it before the scaler is where the time
// is saved.
bool VideoDecoder::Drop(double n, double rate, bool seeking, bool late) {
    return n != 0 && !seeking && (std::fmod(n + 1, rate) >= 1 || late);
}

void VideoDecoder::Open(AVStream* stream, bool gpu, int quality) {
    graph_.Reset();
    codec_ = OpenCodec(stream, 610, true);
    const AVCodecContext* c = codec_.get();
    const AVRational sar = c->sample_aspect_ratio.den ? c->sample_aspect_ratio : AVRational{0, 1};
    in_ = {c->width, c->height, int(c->pix_fmt), sar, stream->time_base};
    gpu_ = gpu;
    quality_ = quality;
    base_ = stream->time_base;
    const AVRational fps = stream->avg_frame_rate.num > 0 ? stream->avg_frame_rate : stream->r_frame_rate;
    step_ = fps.num > 0 && fps.den > 0 ? av_q2d(av_inv_q(fps)) : 0;
    frame_ = ff::MakeFrame();
    if (!frame_)
        throw EX{600, 0, {}};
    // Unprobed, a decoder may not know its pixel format before its first picture: the graph
    // is built for that picture then.
    if (c->pix_fmt != AV_PIX_FMT_NONE)
        Build();
    stream_ = stream;
}

void VideoDecoder::SetSize(int width, int height) {
    width_ = width;
    height_ = height;
}

void VideoDecoder::Build() {
    graphWidth_ = width_;
    graphHeight_ = height_;
    graph_.BuildVideo(in_, gpu_, graphWidth_, graphHeight_, quality_);
    drained_ = false;
}

void VideoDecoder::Close() {
    graph_.Reset();
    frame_.reset();
}

void VideoDecoder::Begin(const Position& position) {
    if (in_.pixelFormat != AV_PIX_FMT_NONE)
        Build();  // after the end of the file the graph takes no more frames
    drained_ = false;
    frames_ = 0;
    target_ = position.target;
}

void VideoDecoder::Apply() {
    const int width = width_;
    const int height = height_;
    if ((width == graphWidth_ && height == graphHeight_) || gpu_ || !graph_.Source())
        return;
    graphWidth_ = width;
    graphHeight_ = height;
    if (int r = graph_.Command("vscale", "w", QString::number(width)); r < 0)
        throw EX{702, r, {}};
    if (int r = graph_.Command("vscale", "h", QString::number(height)); r < 0)
        throw EX{703, r, {}};
}

void VideoDecoder::Packet(const AVPacket* packet) {
    if (avcodec_send_packet(codec_.get(), packet) < 0)
        return;
    if (packet->pts != AV_NOPTS_VALUE) {
        const double at = packet->pts * av_q2d(base_);
        if (std::isnan(target_) || at + step_ > target_)
            Tell(std::isnan(target_) ? at : std::max(at, target_));
    }
    Frames();
}

void VideoDecoder::Frames() {
    for (;;) {
        av_frame_unref(frame_.get());
        if (avcodec_receive_frame(codec_.get(), frame_.get()) < 0)
            return;
        AVFrame* f = frame_.get();
        f->pts = f->best_effort_timestamp;
        const double time = f->pts == AV_NOPTS_VALUE ? NAN : f->pts * av_q2d(base_);
        if (!std::isnan(target_)) {
            if (time + step_ <= target_)
                continue;  // before the picture the seek aimed at
            qCDebug(lcMedia) << "seek landed on the picture at" << time << "for" << target_;
            target_ = NAN;
        }
        const double n = frames_;
        frames_ = n + 1;
        if (Drop(n, rate_, player_.Seeking(), player_.Behind(time, Serial())))
            continue;
        if (!graph_.Source()) {
            const AVRational sar = f->sample_aspect_ratio.den ? f->sample_aspect_ratio : AVRational{0, 1};
            in_ = {f->width, f->height, f->format, sar, base_};
            Build();
        }
        if (f->width != in_.width || f->height != in_.height || f->format != in_.pixelFormat)
            continue;  // a picture the graph was not built for
        const int r = av_buffersrc_add_frame_flags(
            graph_.Source(), f, AV_BUFFERSRC_FLAG_KEEP_REF | AV_BUFFERSRC_FLAG_NO_CHECK_FORMAT);
        if (r < 0)
            throw EX{713, r, {}};
        Pull();
    }
}

void VideoDecoder::Pull() {
    for (;;) {
        ff::FramePtr out = ff::MakeFrame();
        if (!out || av_buffersink_get_frame(graph_.Sink(), out.get()) < 0)
            return;
        const double time =
            out->pts == AV_NOPTS_VALUE ? NAN : out->pts * av_q2d(av_buffersink_get_time_base(graph_.Sink()));
        Push(std::move(out), time);
    }
}

void VideoDecoder::Drain() {
    if (drained_)
        return;
    drained_ = true;
    // A target beyond the last picture: what the decoder still holds is all there is.
    target_ = NAN;
    if (avcodec_send_packet(codec_.get(), nullptr) >= 0) {
        Frames();
        if (graph_.Source() && av_buffersrc_add_frame_flags(graph_.Source(), nullptr, 0) >= 0)
            Pull();
    }
}
