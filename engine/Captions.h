#pragma once

#include <QList>
#include <QObject>
#include <QPair>
#include <QSet>
#include <QTimer>
#include <QVector>
#include <functional>

#include "engine/Cue.h"

// The captions of the playing item on the user-interface thread: its text tracks with the cues
// known so far, the track chosen, whether captions show, and the cue of the moment, which the
// caption over the picture and the transcript follow. The choice is remembered: the language
// of the chosen track (it picks the track of the next item) and whether captions show.
class Captions : public QObject {
    Q_OBJECT
public:
    // ms between looks at the player's clock while it runs: a caption comes at most this late.
    static constexpr int kTick = 50;

    explicit Captions(QObject* parent = nullptr);

    // The cue showing at media second t among cues sorted by start, -1 for none. A cue shows from
    // its start up to its end, so at the second one ends and the next starts, the next shows.
    static int At(const QList<Cue>& cues, double t);
    // A track's name for a menu: its title, else its language in that language's own words,
    // else its number (from 1).
    static QString Name(const CaptionTrack& track, int number);

    // A new item's tracks (none: no captions), with no cues yet; the remembered language picks one.
    void SetTracks(const QList<CaptionTrack>& tracks);
    // Cues of a track read as the file plays (merged, each once), or the whole track at once.
    // A track keeps Cue::kMaxPerTrack cues (the first by start for a whole one, the first read
    // otherwise), each cut to Cue::kMaxText characters.
    void AddCues(int track, const QList<Cue>& cues, bool whole);
    // No item: no tracks.
    void Clear();
    // Shows the track (remembered), or hides captions for -1.
    void Choose(int track);
    // Captions on (the chosen track) or off.
    void SetShown(bool shown);
    void Toggle() { SetShown(!shown_); }

    const QList<CaptionTrack>& Tracks() const { return tracks_; }
    int Chosen() const { return chosen_; }
    bool Shown() const { return shown_; }
    // The chosen track's cues, in order of start.
    const QList<Cue>& Cues() const;
    // Whether the chosen track had more cues than it keeps.
    bool Truncated() const;
    // Index into Cues(), -1 for none.
    int Current() const { return current_; }
    // The text showing over the picture now (empty while captions are off or between cues).
    QString Text() const;

    // The media second now; the current cue follows it.
    void SetTime(double t);
    // Where the time comes from while playing (NaN: unknown for now), and whether it runs.
    void SetClock(std::function<double()> clock) { clock_ = std::move(clock); }
    void SetRunning(bool running);

signals:
    // The tracks, the choice or captions on and off changed.
    void TracksChanged();
    // The chosen track's list of cues changed as a whole.
    void CuesChanged();
    // Cues were added to the chosen track after those it had, from this index on (none when only
    // Truncated() changed); the cues before are as they were.
    void CuesAppended(int first);
    void CurrentChanged(int index);

private:
    void Update();

    QList<CaptionTrack> tracks_;
    QVector<QList<Cue>> cues_;  // per track, by start
    QVector<bool> whole_;       // the track was read whole: what the playback reads adds nothing
    QVector<bool> truncated_;
    // Per track, the cues it holds (start in ms, text): a seek back reads the same ones again.
    QVector<QSet<QPair<qint64, QString>>> known_;
    int chosen_ = -1;
    bool shown_ = false;
    int current_ = -1;
    double time_ = 0;
    bool running_ = false;
    std::function<double()> clock_;
    QTimer timer_;
};
