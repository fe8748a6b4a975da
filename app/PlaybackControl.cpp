/*
 * Forwards requests from the window and the session to whichever Engine is installed, and turns
 * the engine's reports back into Qt signals. The flags running_, playing_, pausedByFocus_ and
 * position_ are the state the calls share: Start begins a run, the engine's OnOpened then asks it
 * to play, and Stop pauses it before ending it. Every change of the playing state goes through
 * Play, which also tells the platform what to keep awake and which status to show on the desktop's
 * media controls. Rate and gain are kept in the settings as integer steps and handed to the engine
 * as factors.
 */
#include "PlaybackControl.h"

#include "core/Settings.h"
#include "library/WMedia.h"

namespace {
// Nothing plays until an engine is installed.
class IdleEngine : public Engine {
public:
    void Play(WMedia*) override {}
    void Stop(bool) override {}
    // With no engine installed, Play always leaves playing_ false, so the desktop shows Paused or
    // Stopped.
    bool SetPlaying(PlayRequest) override { return false; }
    void Seek(int, SeekHint) override {}
    void SetRate(double) override {}
    void SetGain(double) override {}
    void SetSize(int, int) override {}
    void SetCourse(const QDir&, const QString&) override {}
    int Pending() const override { return 0; }
};

// Step 0 gives 0.5, step 5 gives 1.0, and kRateMax (35) gives 4.0.
double RateOf(int v) {
    return (v + 5) / 10.0;
}
}  // namespace

PlaybackControl::PlaybackControl(QObject* parent)
    : QObject(parent), engine_(std::make_unique<IdleEngine>()) {}

PlaybackControl::~PlaybackControl() = default;

void PlaybackControl::SetEngine(std::unique_ptr<Engine> engine) {
    // A null engine becomes IdleEngine, so engine_ is never null; the new engine is given the
    // stored rate and gain at once instead of waiting for a slider to move.
    engine_ = engine ? std::move(engine) : std::make_unique<IdleEngine>();
    const Settings& s = Settings::Get();
    engine_->SetRate(RateOf(s.prate));
    // Percent to factor: 100 gives 1.0, 50 gives 0.5.
    engine_->SetGain(s.pgain / 100.0);
}

Platform::Awake PlaybackControl::AwakeFor(bool playing, bool audio) {
    if (!playing)
        return Platform::Awake::Nothing;
    return audio ? Platform::Awake::System : Platform::Awake::SystemAndDisplay;
}

void PlaybackControl::Start(WMedia* media, const QString& course) {
    // -1 means this run has had no position report yet, so SeekBy counts from second 0 until the
    // first OnPlaying.
    position_ = -1;
    running_ = true;
    pausedByFocus_ = false;
    audio_ = media->audio;
    // The duration is scaled to the same millionths as OnPlaying's positions; the qint64 cast
    // keeps long items from overflowing int, since 3000 seconds becomes 3000000000.
    now_ = {QString::fromLatin1(media->id.toHex()), media->name, course, qint64(media->duration) * 1000000};
    engine_->Play(media);
}

void PlaybackControl::Stop(bool final) {
    // The pause runs while running_ is still true, so keep-awake is dropped through Play; the
    // Stopped status is then set below.
    Play(Engine::PlayRequest::Pause);
    running_ = false;
    position_ = -1;
    engine_->Stop(final);
    Platform& platform = Platform::Get();
    platform.SetNowPlaying({});
    platform.SetPlaybackStatus(Platform::PlaybackStatus::Stopped);
}

bool PlaybackControl::Play(Engine::PlayRequest request) {
    // Any explicit request cancels a pending resume on focus; FocusChanged sets the flag again
    // after its own pause.
    pausedByFocus_ = false;
    playing_ = engine_->SetPlaying(request);
    Platform& platform = Platform::Get();
    platform.SetAwake(AwakeFor(playing_, audio_));
    platform.SetPlaybackStatus(playing_   ? Platform::PlaybackStatus::Playing
                               : running_ ? Platform::PlaybackStatus::Paused
                                          : Platform::PlaybackStatus::Stopped);
    emit PlayingChanged(playing_);
    return playing_;
}

void PlaybackControl::FocusChanged(bool active) {
    // Only a playing run is paused when focus is lost, and only that pause is undone when focus
    // returns; a run the learner paused stays paused.
    if (!active && playing_) {
        Play(Engine::PlayRequest::Pause);
        pausedByFocus_ = true;
    } else if (active && pausedByFocus_) {
        Play(Engine::PlayRequest::Play);
    }
}

void PlaybackControl::Seek(int second) {
    engine_->Seek(second, Engine::SeekHint::Exact);
}

void PlaybackControl::SeekBy(int delta) {
    // From second 100, SeekBy(-10) asks for 90 and lands on the keyframe before it, while
    // SeekBy(10) asks for 110 and lands on the keyframe after it.
    engine_->Seek(qMax(0, position_) + delta, delta < 0 ? Engine::SeekHint::Back : Engine::SeekHint::Ahead);
}

void PlaybackControl::SetRate(int v) {
    v = qBound(0, v, kRateMax);
    Settings::Get().prate = v;
    engine_->SetRate(RateOf(v));
    emit RateChanged(v);
}

void PlaybackControl::StepRate(int delta) {
    // At either bound nothing happens: at step 35, StepRate(1) clamps back to 35 and emits
    // nothing.
    const int v = qBound(0, Settings::Get().prate + delta, kRateMax);
    if (v != Settings::Get().prate)
        SetRate(v);
}

void PlaybackControl::SetGain(int v) {
    v = qBound(0, v, kGainMax);
    Settings::Get().pgain = v;
    engine_->SetGain(v / 100.0);
    emit GainChanged(v);
}

void PlaybackControl::StepGain(int delta) {
    const int v = qBound(0, Settings::Get().pgain + delta, kGainMax);
    if (v != Settings::Get().pgain)
        SetGain(v);
}

void PlaybackControl::OnStarted(const QByteArray&, int width, int height) {
    // A start report that arrives after Stop leaves the desktop's now-playing entry empty.
    if (running_)
        Platform::Get().SetNowPlaying(now_);
    emit Started(width, height);
}

void PlaybackControl::OnOpened() {
    // A freshly opened run starts playing at once.
    Play(Engine::PlayRequest::Play);
    emit Opened();
}

void PlaybackControl::OnEnded() {
    // Pausing at the end releases keep-awake and shows Paused, because running_ stays true.
    Play(Engine::PlayRequest::Pause);
    emit Ended();
}

void PlaybackControl::OnPlaying(int seconds, bool jumped) {
    position_ = seconds;
    // Scaled like the duration in Start: second 42 becomes 42000000.
    Platform::Get().SetPlaybackPosition(qint64(seconds) * 1000000, jumped);
    emit PositionReported(seconds, jumped);
}

void PlaybackControl::OnDownloading(int seconds) {
    emit Downloading(seconds);
}

void PlaybackControl::OnLoading(double progress, const QString& text) {
    emit Loading(progress, text);
}

void PlaybackControl::OnError(int code, int systemCode, const QString& text) {
    emit Failed(code, systemCode, text);
}

void PlaybackControl::OnNotice(const QString& text) {
    emit Notice(text);
}

void PlaybackControl::OnTracks(const QList<CaptionTrack>& tracks) {
    emit Tracks(tracks);
}

void PlaybackControl::OnCues(int track, const QList<Cue>& cues, bool whole) {
    emit Cues(track, cues, whole);
}

void PlaybackControl::OnIdle() {
    emit Idle();
}
