#pragma once

#include <QList>

#include "engine/Cue.h"
#include "widgets/WPane.h"

class Captions;
class QLabel;
class QLineEdit;
class QListView;
class QModelIndex;

// The transcript of the playing item: its chosen track's cues with their times, the current one
// marked and kept in view, a field that filters them. A click on a cue asks to play from it,
// unless it lies beyond what is downloaded (refused, as the position bar refuses such a click).
// A track cut at Cue::kMaxPerTrack says so above its cues.
//
// Cues read as the file plays are appended as rows, never the whole list again, and the list
// lays its rows out a batch per turn of the event loop: a long track never holds the thread.
class STranscript : public WPane {
    Q_OBJECT
public:
    explicit STranscript(QWidget* parent = nullptr);
    ~STranscript() override;

    void SetCaptions(Captions* captions);
    // Seconds of the item that can be played now.
    void SetDownloaded(int seconds);
    // Shows only the cues whose text holds this (any case); empty shows all.
    void Filter(const QString& text);

    QLineEdit* Field() const { return field_; }
    QListView* List() const { return list_; }
    // What is said of a cut track (hidden when the track is whole).
    QLabel* Note() const { return note_; }
    // The row of a cue (its index in the track), invalid when the filter hides it.
    QModelIndex Row(int cue) const;
    // Whether a cue can be played now.
    bool Reachable(int cue) const;
    // The cue marked as playing, -1 for none.
    int Marked() const { return marked_; }
    // "m:ss", or "h:mm:ss" from an hour on.
    static QString Time(double seconds);

signals:
    // Play from this second.
    void SeekRequested(int second);

protected:
    void showEvent(QShowEvent* event) override;

private:
    class Model;

    void Reload();
    void Append(int first);
    void Mark(int current);
    void Reveal();
    void ShowNote();
    void Clicked(const QModelIndex& index);

    Captions* captions_ = nullptr;
    int marked_ = -1;
    bool revealing_ = false;  // a look for the marked row waits for the list's layout
    QLineEdit* field_;
    QLabel* note_;
    QListView* list_;
    Model* model_;
};
