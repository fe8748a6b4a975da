#pragma once

#include <atomic>
#include <cmath>

#include "engine/FilterGraph.h"
#include "engine/Player.h"
#include "engine/StreamDecoder.h"

// The sound stream of a run: decodes it, takes it through the audio graph (gaps filled,
// tempo, volume, the device's format) and stamps each frame with the media time of its first
// sample, counted from the first decoded frame of the position, since the tempo stage's
// timestamps are its own; the graph fills gaps, so the count stays on the frames' own times.
// Sound before a seek's target is cut. The position is told from the packets' times.
//
// Threads: as StreamDecoder; SetRate and SetGain from any thread.
class AudioDecoder : public StreamDecoder {
public:
    explicit AudioDecoder(Player& player) : StreamDecoder("audio", player) {}

    // Demuxer thread, before Start: the codec, then the graph for the output chosen for it.
    void Open(AVStream* stream);
    int Channels() const { return in_.channels; }
    void Build(const Player::Output& out, int amplify);

    void SetRate(double rate) { rate_ = rate; }
    void SetGain(double gain) { gain_ = gain; }

protected:
    void Begin(const Position& position) override;
    void Apply() override;
    void Packet(const AVPacket* packet) override;
    void Drain() override;
    void Close() override;

private:
    void Rebuild();
    void Frames();
    void Pull();
    // The media time of a graph's output frame; a frame before the seek target is dropped
    // (false) or cut to start at the target.
    bool Stamp(AVFrame* frame, double* time);
    // A new rate: what the graph holds goes out at the old one, the rest at the new.
    void Retime(double rate);

    std::atomic<double> rate_{1.0};
    std::atomic<double> gain_{1.0};

    // Set by Open, then the stream's thread.
    FilterGraph graph_;
    FilterGraph::AudioIn in_{};
    Player::Output out_;
    int amplify_ = 0;
    AVRational base_{0, 1};
    ff::FramePtr frame_;
    double graphRate_ = 1.0;  // the tempo the graph was built with
    double graphGain_ = 1.0;  // the gain it applies
    // Media seconds of the next sample out of the graph; NaN until the position's first frame.
    double next_ = NAN;
    double target_ = NAN;   // where the last seek aimed; NaN: none
    bool drained_ = false;  // the end went through the codec and the graph
};
