#pragma once

#include <QFrame>
#include <QIcon>
#include <QList>

#include "engine/MediaItem.h"

class BButton;
class LTime;
class QLabel;
class WGain;
class WNoteEdit;
class WRate;
class WSlider;

// The controls along the bottom of the player area: time, title and chapter, the position bar,
// play/pause, volume, rate, the note button and
// the sidebar button. They only show and emit; the window
// connects them to the player and the settings.
class WFoot : public QFrame {
    Q_OBJECT
public:
    explicit WFoot(QWidget* parent = nullptr);

    // A new item: its length, title and chapters; nothing downloaded or played yet.
    void ShowItem(const MediaItem& item);
    // The playing second; the bar follows unless the learner is dragging it.
    void SetPosition(int second);
    void SetPlaying(bool playing);
    // The note field over the title, for a note at that second; CloseNote empties and hides it.
    void OpenNote(int second);
    void CloseNote();
    int NoteSecond() const { return noteSecond_; }
    // The captions button shows for an item with captions, lit while they show.
    void SetCaptions(bool available, bool shown);

    BButton* PlayButton() const { return play_; }
    BButton* SideButton() const { return side_; }
    BButton* NoteButton() const { return note_; }
    WNoteEdit* NoteEdit() const { return noteEdit_; }
    BButton* CaptionsButton() const { return captions_; }
    WRate* Rate() const { return rate_; }
    WGain* Gain() const { return gain_; }
    WSlider* Slider() const { return slider_; }
    LTime* Time() const { return time_; }
    QLabel* Title() const { return title_; }
    QLabel* Chapter() const { return chapter_; }
    bool Dragging() const { return dragging_; }

private:
    void Describe(int second);

    bool dragging_ = false;
    QList<MediaChapter> chapters_;
    int chapterShown_ = -1;  // index into chapters_, -1 for none
    int noteSecond_ = 0;
    BButton* play_;
    BButton* side_;
    BButton* note_;
    WNoteEdit* noteEdit_;
    BButton* captions_;
    WRate* rate_;
    WGain* gain_;
    WSlider* slider_;
    LTime* time_;
    QLabel* title_;
    QLabel* chapter_;
    const QIcon playIcon_;
    const QIcon pauseIcon_;
};
