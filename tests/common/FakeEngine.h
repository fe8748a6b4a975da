#pragma once

#include <QStringList>

#include "app/Engine.h"
#include "library/WMedia.h"

// Records what playback asks of the decoder; plays as the decoder does once a run is open.
struct FakeEngine : Engine {
    QStringList calls;  // "play <name>", "stop <final>", "seek <second> <hint>"
    bool running = false;
    bool playing = false;
    int pending = 0;
    double rate = 0, gain = 0;
    QString prefix;

    void Play(WMedia* item) override {
        calls << "play " + item->name;
        running = true;
    }
    void Stop(bool final) override {
        calls << QString("stop %1").arg(final);
        running = playing = false;
    }
    bool SetPlaying(PlayRequest request) override {
        if (!running)
            return false;
        playing = request == PlayRequest::Toggle ? !playing : request == PlayRequest::Play;
        return playing;
    }
    void Seek(int second, SeekHint hint) override {
        calls << QString("seek %1 %2").arg(second).arg(int(hint));
    }
    void SetRate(double r) override { rate = r; }
    void SetGain(double g) override { gain = g; }
    void SetSize(int, int) override {}
    void SetCourse(const QDir&, const QString& p) override { prefix = p; }
    int Pending() const override { return pending; }
};
