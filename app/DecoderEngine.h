#pragma once

#include <QObject>
#include <memory>

#include "app/Win.h"
#include "media/RunGate.h"

class Decoder;

// The window's engine in the program: the one Decoder, its reports routed to the window.
// Reports of a run the window stopped, and positions a seek has overtaken, never reach it.
class DecoderEngine : public Win::Engine {
public:
    explicit DecoderEngine(Win* win);
    ~DecoderEngine() override;

    void Play(WMedia* item) override;
    void Stop(bool final) override;
    bool SetPlaying(int state) override;
    void Seek(int second, int hint) override;
    void SetRate(double rate) override;
    void SetGain(double gain) override;
    void SetSize(int width, int height) override;
    void SetCourse(const QDir& folder, const QString& prefix) override;
    int Pending() const override;
    void SetPictures(FrameSlot* slot) override;
    double Clock() const override;

    Decoder* Get() const { return decoder_.get(); }

private:
    std::unique_ptr<Decoder> decoder_;
    // User-interface thread: the filter, and the context of the routed reports, so that they
    // go with the engine.
    RunGate gate_;
    QObject relay_;
};
