#pragma once

#include <QSize>
#include <atomic>
#include <cmath>

#include "engine/FilterGraph.h"
#include "engine/StreamDecoder.h"

// The picture stream of a run: decodes it, thins pictures out (the rate, a picture already
// behind the clock), takes them through the video graph (scaled to the area for the CPU
// surface) and stamps each with its media time. Pictures before a seek's target are decoded
// and dropped, so playback starts where the learner clicked, not at the keyframe. A stream
// that tells the position (a file without sound) tells it from the packets' times.
//
// Threads: as StreamDecoder; SetRate and SetSize from any thread.
class VideoDecoder : public StreamDecoder {
public:
    explicit VideoDecoder(Player& player) : StreamDecoder("video", player) {}

    // Whether the picture after n decoded ones is dropped; late: it is already far behind the
    // clock (Player::Behind).
    static bool Drop(double n, double rate, bool seeking, bool late);

    // Demuxer thread, before Start: the codec, and the graph once the picture format is known.
    void Open(AVStream* stream, bool gpu, int quality);
    int Width() const { return codec_ ? codec_->width : 0; }
    int Height() const { return codec_ ? codec_->height : 0; }
    // The area pictures are scaled to for the CPU surface.
    QSize Area() const { return QSize(width_, height_); }

    void SetRate(double rate) { rate_ = rate; }
    void SetSize(int width, int height);

protected:
    void Begin(const Position& position) override;
    void Apply() override;
    void Packet(const AVPacket* packet) override;
    void Drain() override;
    void Close() override;

private:
    void Build();
    void Frames();
    void Pull();

    std::atomic<double> rate_{1.0};
    std::atomic<int> width_{0};
    std::atomic<int> height_{0};

    // Set by Open, then the stream's thread.
    FilterGraph graph_;
    FilterGraph::VideoIn in_{};
    bool gpu_ = false;
    int quality_ = 1;
    AVRational base_{0, 1};
    double step_ = 0;  // s between pictures, 0 when unknown
    ff::FramePtr frame_;
    int graphWidth_ = 0;  // the area the graph scales to
    int graphHeight_ = 0;
    double frames_ = 0;    // decoded since the position began
    double target_ = NAN;  // where the last seek aimed; NaN: none
    bool drained_ = false;
};
