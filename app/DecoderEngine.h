#pragma once

#include <memory>

#include "app/Win.h"

class Decoder;

// The window's engine in the program: the one Decoder, its reports routed to the window.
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

    Decoder* Get() const { return decoder_.get(); }

private:
    std::unique_ptr<Decoder> decoder_;
};
