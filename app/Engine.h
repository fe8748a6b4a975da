#pragma once

#include <QDir>
#include <QString>
#include <cmath>

class FrameSink;
class WMedia;

// What playback asks of the decoder. The program's is DecoderEngine; tests install a fake.
class Engine {
public:
    enum class PlayRequest { Toggle = -1, Pause = 0, Play = 1 };
    // How a seek lands: on the second asked, or on the keyframe before or after it.
    enum class SeekHint { Exact = 0, Back = 1, Ahead = 16 };

    virtual ~Engine() = default;
    virtual void Play(WMedia* item) = 0;
    virtual void Stop(bool final) = 0;
    virtual bool SetPlaying(PlayRequest request) = 0;  // the new state
    virtual void Seek(int second, SeekHint hint) = 0;
    virtual void SetRate(double rate) = 0;
    virtual void SetGain(double gain) = 0;
    virtual void SetSize(int width, int height) = 0;
    virtual void SetCourse(const QDir& folder, const QString& prefix) = 0;
    virtual int Pending() const = 0;  // Play requests queued or running
    // Where the pictures go (null: nowhere); once it returns, the old sink is not called again.
    // An engine without pictures ignores it.
    virtual void SetPictures(FrameSink*) {}
    // Any time: the media second playing now, NaN when unknown (nothing plays, or a seek
    // has not landed yet).
    virtual double Clock() const { return NAN; }
};
