/*
 * Adapts a Decoder that works on media threads to the PlaybackControl on the window's thread. Each
 * decoder signal is queued through relay_ and passed on only when gate_ accepts the serial it
 * carries, so reports of a run or seek that has since been replaced are dropped. Play starts a run
 * built from the settings and the stored position, and records the run's serial in gate_. Seek and
 * Stop move the gate the same way, and the other setters forward straight to the decoder.
 */
#include "DecoderEngine.h"

#include "app/PlaybackControl.h"
#include "core/Progress.h"
#include "core/Settings.h"
#include "core/Units.h"
#include "engine/Decoder.h"
#include "library/WMedia.h"

DecoderEngine::DecoderEngine(PlaybackControl* playback)
    : decoder_(std::make_unique<Decoder>(Settings::Get().adevice)) {
    // Emitted on the media threads; queued to the window, and dropped once stale or once the
    // engine is gone.
    Decoder* d = decoder_.get();
    // Every connection is queued, so each slot runs later on this thread, after Play, Seek or Stop
    // has already moved the gate.
    const auto queued = Qt::QueuedConnection;
    QObject::connect(
        d, &Decoder::Started, &relay_,
        [this, playback](const QByteArray& id, int width, int height, int serial) {
            if (gate_.Current(serial))
                playback->OnStarted(id, width, height);
        },
        queued);
    QObject::connect(
        d, &Decoder::Playing, &relay_,
        [this, playback](int second, bool seeked, int serial) {
            // Position reports must pass Fresh, which each Seek also moves on, so a position from
            // before the latest seek is not shown. The other reports only need their run to be the
            // current one.
            if (!gate_.Fresh(serial))
                return;
            // Below 0 the run's marks: ready to play, and at the end of the file.
            if (second == Decoder::kRunOpened)
                playback->OnOpened();
            else if (second == Decoder::kRunEnded)
                playback->OnEnded();
            else
                playback->OnPlaying(second, seeked);
        },
        queued);
    QObject::connect(
        d, &Decoder::Downloading, &relay_,
        [this, playback](int t, int serial) {
            if (gate_.Current(serial))
                playback->OnDownloading(t);
        },
        queued);
    QObject::connect(
        d, &Decoder::Loading, &relay_,
        [this, playback](double progress, const QString& text, int serial) {
            if (gate_.Current(serial))
                playback->OnLoading(progress, text);
        },
        queued);
    QObject::connect(
        d, &Decoder::Error, &relay_,
        [this, playback](int code, int detail, const QString& text, int serial) {
            if (gate_.Current(serial))
                playback->OnError(code, detail, text);
        },
        queued);
    QObject::connect(
        d, &Decoder::Notice, &relay_,
        [this, playback](const QString& text, int serial) {
            if (gate_.Current(serial))
                playback->OnNotice(text);
        },
        queued);
    QObject::connect(
        d, &Decoder::Tracks, &relay_,
        [this, playback](const QList<CaptionTrack>& tracks, int serial) {
            if (gate_.Current(serial))
                playback->OnTracks(tracks);
        },
        queued);
    QObject::connect(
        d, &Decoder::Cues, &relay_,
        [this, playback](int track, const QList<Cue>& cues, bool whole, int serial) {
            if (gate_.Current(serial))
                playback->OnCues(track, cues, whole);
        },
        queued);
    QObject::connect(
        d, &Decoder::Ended, &relay_,
        [this, playback] {
            // Only once no run is asked for or under way does nothing of the engine hold a file.
            if (decoder_->Pending() == 0)
                playback->OnIdle();
        },
        queued);
}

DecoderEngine::~DecoderEngine() = default;

void DecoderEngine::Play(WMedia* item) {
    const MediaItem media = item->Item();
    // The serial that Play returns goes to the gate at once, before any signal of the new run can
    // be delivered.
    gate_.Begin(decoder_->Play(media, RunFor(media)));
}

RunSettings DecoderEngine::RunFor(const MediaItem& item) {
    const Settings& s = Settings::Get();
    RunSettings run;
    // The stored position only when the learner asked playback to continue where it stopped.
    run.start = s.pcont ? Progress::Position(item.id) : 0;
    run.device = s.adevice;
    run.sampleFormat = s.asample;
    run.sampleRate = s.arate;
    // Any nonzero amono value asks for mono.
    run.mono = s.amono != 0;
    run.amplify = s.aamp;
    run.low = s.vlow;
    run.gpu = s.vgpu;
    run.quality = s.vquality;
    // pcache is a count of mebibytes, scaled by kMiB into the unit the decoder's cache takes.
    run.cache = s.pcache * kMiB;
    return run;
}

void DecoderEngine::Stop(bool final) {
    // The gate is closed before the decoder stops, so anything the dying run still emits is
    // refused.
    gate_.End();
    decoder_->Stop(final);
}

bool DecoderEngine::SetPlaying(PlayRequest request) {
    return decoder_->SetPlaying(int(request));
}

void DecoderEngine::Seek(int second, SeekHint hint) {
    // Positions tagged with an older serial than this seek's become stale.
    gate_.Seeked(decoder_->Seek(second, int(hint)));
}

void DecoderEngine::SetRate(double rate) {
    decoder_->SetRate(rate);
}

void DecoderEngine::SetGain(double gain) {
    decoder_->SetGain(gain);
}

void DecoderEngine::SetSize(int width, int height) {
    decoder_->SetSize(width, height);
}

void DecoderEngine::SetCourse(const QDir& folder, const QString& prefix) {
    decoder_->SetCourse(folder, prefix);
}

void DecoderEngine::SetPictures(FrameSink* sink) {
    decoder_->SetSink(sink);
}

double DecoderEngine::Clock() const {
    int serial = 0;
    // Published fills serial with the run or seek that the time belongs to.
    const double t = decoder_->GetPlayer()->Published(&serial);
    // The clock of a position that a seek has left behind is not where the learner is.
    return gate_.Fresh(serial) ? t : NAN;
}

// Counts runs asked for or under way. CourseSession opens no item while this is above 1.
int DecoderEngine::Pending() const {
    return decoder_->Pending();
}
