#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <memory>

#include "app/Engine.h"
#include "engine/Cue.h"
#include "platform/Platform.h"

class WMedia;

// Playback of the media item the session opened: play and pause, seeking, rate and gain, the
// engine's reports, keep-awake and the desktop's media controls. It holds no widget: the window
// follows its signals, the session its position and the run's end. User-interface thread only.
class PlaybackControl : public QObject {
    Q_OBJECT
public:
    static constexpr int kRateMax = 35;  // rate steps 0..35: 0.5x to 4.0x
    static constexpr int kGainMax = 100;

    explicit PlaybackControl(QObject* parent = nullptr);
    ~PlaybackControl() override;

    // Replaces the engine; null leaves one that plays nothing.
    void SetEngine(std::unique_ptr<Engine> engine);
    Engine& CurrentEngine() const { return *engine_; }

    // What a state of the player asks of the machine: a playing video keeps the display and
    // the system up, playing audio only the system; anything else lets the machine sleep.
    static Platform::Awake AwakeFor(bool playing, bool audio);

    // The session's: a media item's run, and its end.
    void Start(WMedia* media, const QString& course);
    void Stop(bool final);
    // The new playing state.
    bool Play(Engine::PlayRequest request);
    void Seek(int second);
    // From the second playing now: back lands on the keyframe before, ahead on the one after.
    void SeekBy(int delta);
    // The window lost or regained the focus while "pause on focus lost" is on: only a run this
    // paused plays again.
    void FocusChanged(bool active);

    // Rate step v plays at (v + 5) / 10; gain 0..kGainMax percent. Both kept in the settings.
    void SetRate(int v);
    void StepRate(int delta);
    void SetGain(int v);
    void StepGain(int delta);

    bool Playing() const { return playing_; }
    bool Running() const { return running_; }
    // The second of the last position report of this run; -1 before the first.
    int Position() const { return position_; }

    // The engine's reports.
    void OnStarted(const QByteArray& id, int width, int height);
    void OnOpened();  // the run is ready to play
    void OnEnded();   // the run reached the end of the file
    void OnPlaying(int seconds, bool jumped);
    void OnDownloading(int seconds);
    void OnLoading(double progress, const QString& text);
    void OnError(int code, int systemCode, const QString& text);
    void OnNotice(const QString& text);
    void OnTracks(const QList<CaptionTrack>& tracks);
    void OnCues(int track, const QList<Cue>& cues, bool whole);
    // The engine has let go of every run's file.
    void OnIdle();

signals:
    void PlayingChanged(bool playing);
    void Started(int width, int height);
    void Opened();
    void Ended();
    void PositionReported(int second, bool jumped);
    void Downloading(int seconds);
    void Loading(double progress, const QString& text);
    void Failed(int code, int systemCode, const QString& text);
    // Something the learner should know that stops nothing.
    void Notice(const QString& text);
    void Tracks(const QList<CaptionTrack>& tracks);
    void Cues(int track, const QList<Cue>& cues, bool whole);
    void Idle();
    void RateChanged(int v);
    void GainChanged(int v);

private:
    std::unique_ptr<Engine> engine_;
    bool playing_ = false;
    bool running_ = false;        // a run was started and not stopped
    bool pausedByFocus_ = false;  // the last pause was the focus loss's
    int position_ = -1;
    // What the desktop is told of the run, copied when it starts: rows may be rebuilt.
    bool audio_ = false;
    Platform::NowPlaying now_;
};
