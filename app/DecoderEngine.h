#pragma once

#include <QObject>
#include <memory>

#include "app/Engine.h"
#include "engine/RunGate.h"
#include "engine/RunSettings.h"

class Decoder;
class PlaybackControl;
struct MediaItem;

// The program's engine: the one Decoder, its reports routed to playback. Reports of a run
// playback stopped, and positions a seek has overtaken, never reach it.
class DecoderEngine : public Engine {
public:
    explicit DecoderEngine(PlaybackControl* playback);
    ~DecoderEngine() override;

    void Play(WMedia* item) override;
    void Stop(bool final) override;
    bool SetPlaying(PlayRequest request) override;
    void Seek(int second, SeekHint hint) override;
    void SetRate(double rate) override;
    void SetGain(double gain) override;
    void SetSize(int width, int height) override;
    void SetCourse(const QDir& folder, const QString& prefix) override;
    int Pending() const override;
    void SetPictures(FrameSink* sink) override;
    double Clock() const override;

    Decoder* Get() const { return decoder_.get(); }
    // What a run of the item takes of the settings and the learner's progress, now.
    static RunSettings RunFor(const MediaItem& item);

private:
    std::unique_ptr<Decoder> decoder_;
    // User-interface thread: the filter, and the context of the routed reports, so that they
    // go with the engine.
    RunGate gate_;
    QObject relay_;
};
