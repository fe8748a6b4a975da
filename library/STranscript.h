#pragma once

#include <QList>

#include "media/Cue.h"
#include "overlays/WPane.h"

class Captions;
class QLineEdit;
class QListView;
class QModelIndex;
class QStandardItem;
class QStandardItemModel;

// The transcript of the playing item: its chosen track's cues with their times, the current one
// marked and kept in view, a field that filters them. A click on a cue asks to play from it,
// unless it lies beyond what is downloaded (refused, as the position bar refuses such a click).
class STranscript : public WPane {
    Q_OBJECT
public:
    explicit STranscript(QWidget* parent = nullptr);

    void SetCaptions(Captions* captions);
    // Seconds of the item that can be played now.
    void SetDownloaded(int seconds);
    // Shows only the cues whose text holds this (any case); empty shows all.
    void Filter(const QString& text);

    QLineEdit* Field() const { return field_; }
    QListView* List() const { return list_; }
    // The row of a cue (its index in the track), or null.
    QStandardItem* Row(int cue) const;
    // Whether a cue can be played now.
    bool Reachable(int cue) const;
    // The cue marked as playing, -1 for none.
    int Marked() const { return marked_; }
    // "m:ss", or "h:mm:ss" from an hour on.
    static QString Time(double seconds);

signals:
    // Play from this second.
    void SeekRequested(int second);

private:
    void Rebuild();
    void Mark(int current);
    void Clicked(const QModelIndex& index);

    Captions* captions_ = nullptr;
    QList<Cue> cues_;
    int downloaded_ = 0;
    int marked_ = -1;
    QLineEdit* field_;
    QListView* list_;
    QStandardItemModel* model_;
};
