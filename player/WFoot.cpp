/*
 * Builds the bottom control bar of the player and keeps it in step with playback. ShowItem resets
 * the bar, the clock, the title and the chapter list for a new item. SetPosition is then fed the
 * playing second: it moves the bar unless the user holds it, updates the clock and the
 * screen-reader description, and changes the chapter label only when the chapter changes. The
 * slider's press and release signals keep dragging_, which SetPosition and Dragging() read.
 * Captions, play/pause and the note field are set from outside, and the buttons are exposed for
 * the owner to connect.
 */
#include "WFoot.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "core/Bidi.h"
#include "core/Settings.h"
#include "player/LTime.h"
#include "player/WGain.h"
#include "player/WRate.h"
#include "widgets/BButton.h"
#include "widgets/BidiLabel.h"
#include "widgets/WNoteEdit.h"
#include "widgets/WSlider.h"

namespace {
// Width in pixels at which titles and chapter names are cut with an ellipsis.
constexpr int kTitleWidth = 300;

// Titles are the publisher's text: plain, cut to fit at their own end, in their own direction.
void SetTitle(QLabel* label, const QString& text) {
    BidiLabel::SetText(label,
                       QFontMetrics(label->font()).elidedText(Bidi::Head(text), Qt::ElideRight, kTitleWidth));
}
// "m:ss", or "h:mm:ss" from an hour on.
QString Clock(int seconds) {
    // Minutes wrap at 60, so the same minute value serves both forms: 3725 s gives 3725/60%60 = 2
    // and 5, hence "1:02:05" once the hour is put in front; 125 s gives "2:05".
    const QString ms = QString("%1:%2").arg(seconds / 60 % 60).arg(seconds % 60, 2, 10, QChar('0'));
    return seconds < 3600 ? ms
                          : QString("%1:%2:%3")
                                .arg(seconds / 3600)
                                .arg(seconds / 60 % 60, 2, 10, QChar('0'))
                                .arg(seconds % 60, 2, 10, QChar('0'));
}
}  // namespace

// Both play icons are loaded once here, and SetPlaying swaps them instead of rebuilding one on
// each change.
WFoot::WFoot(QWidget* parent) : QFrame(parent), playIcon_(":/img/play.svg"), pauseIcon_(":/img/pause.svg") {
    setFixedHeight(125);
    setStyleSheet(
        "WFoot {background: QLinearGradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 rgba(0, 0, 0, 0), stop: 1 "
        "rgba(0, 0, 0, 0.8));}");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 0, 10, 0);
    layout->setSpacing(0);
    // The stretch takes the space above the rows, so the title line, the bar and the buttons sit
    // at the bottom of the fixed 125 px, over the darker end of the gradient.
    layout->addStretch();

    auto* head = new QHBoxLayout;
    head->setContentsMargins(10, 0, 10, 5);
    time_ = new LTime(this);
    head->addWidget(time_, 0, Qt::AlignBottom);
    auto* names = new QVBoxLayout;
    names->setContentsMargins(0, 0, 0, 0);
    names->setSpacing(0);
    title_ = new QLabel(this);
    title_->setTextFormat(Qt::PlainText);
    title_->setStyleSheet("font-size: 17px; font-weight: bold");
    chapter_ = new QLabel(this);
    chapter_->setTextFormat(Qt::PlainText);
    chapter_->setStyleSheet("font-size: 13px; font-weight: bold");
    // Hidden until SetPosition finds a chapter that has started.
    chapter_->hide();
    names->addWidget(title_);
    names->addWidget(chapter_);
    head->addLayout(names);
    noteEdit_ = new WNoteEdit(this);
    noteEdit_->setPlaceholderText(tr("Note Placeholder."));
    noteEdit_->hide();
    head->addWidget(noteEdit_, 1, Qt::AlignBottom);
    layout->addLayout(head);

    slider_ = new WSlider(0, 0, 0, this);
    slider_->SetDownloaded(0);
    // Without tracking, the slider emits valueChanged only on release, not at each step of a drag.
    slider_->setTracking(false);
    slider_->setAccessibleName(tr("Position"));
    layout->addWidget(slider_);
    // dragging_ tells SetPosition to leave the bar where the user holds it; release clears it.
    connect(slider_, &QSlider::sliderPressed, this, [this] { dragging_ = true; });
    connect(slider_, &QSlider::sliderReleased, this, [this] { dragging_ = false; });

    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    play_ = new BButton("play", tr("Play/Pause"), 20, 42, 42, 14, this);
    gain_ = new WGain(this);
    rate_ = new WRate(this);
    side_ = new BButton("side_on", tr("Open Sidebar"), 22, 42, 42, 14, this);
    note_ = new BButton("note", tr("Add Note"), 20, 42, 42, 14, this);
    captions_ = new BButton("cc", tr("Captions"), 22, 42, 42, 14, this);
    // Shown only by SetCaptions, when the item has caption tracks.
    captions_->hide();
    row->addWidget(play_);
    row->addWidget(gain_);
    row->addStretch();
    row->addWidget(captions_);
    row->addWidget(note_);
    row->addWidget(rate_);
    row->addSpacing(5);
    row->addWidget(side_);
    layout->addLayout(row);
}

void WFoot::ShowItem(const MediaItem& item) {
    {
        // The blocker keeps these programmatic changes from emitting the slider's signals, so
        // listeners don't take them for the user moving the bar.
        const QSignalBlocker blocker(slider_);
        slider_->setMaximum(item.duration);
        slider_->setValue(0);
        slider_->SetDownloaded(0);
        slider_->SetChapters(item.chapters);
    }
    chapters_ = item.chapters;
    // With -1 the next SetPosition compares against "no chapter", so a chapter that starts at 0
    // still gets its label on the first tick.
    chapterShown_ = -1;
    SetTitle(title_, item.name);
    chapter_->hide();
    time_->SetDuration(item.duration);
    time_->SetPosition(0);
    Describe(0);
}

// For second 125 of a 600-second item this reads "2:05 of 10:00".
void WFoot::Describe(int second) {
    // The bar's value is a count of seconds; a screen reader reads the times as they show.
    slider_->setAccessibleDescription(tr("%1 of %2").arg(Clock(second), Clock(slider_->maximum())));
}

void WFoot::SetPosition(int second) {
    // While dragging, only the clock and the description follow playback; the bar keeps the held
    // value.
    if (!dragging_) {
        const QSignalBlocker blocker(slider_);
        slider_->setValue(second);
    }
    time_->SetPosition(second);
    Describe(second);
    // The last chapter whose start is at or before the second wins: with starts 0, 60 and 120,
    // second 90 gives index 1, and before the first start the index stays -1.
    int found = -1;
    for (int i = 0; i < chapters_.size(); ++i)
        if (chapters_[i].start <= second)
            found = i;
    // When the chapter is unchanged, the label is left alone, so it isn't elided and set again
    // every second.
    if (found == chapterShown_)
        return;
    chapterShown_ = found;
    if (found < 0) {
        chapter_->hide();
        return;
    }
    SetTitle(chapter_, chapters_[found].name);
    chapter_->show();
}

void WFoot::SetCaptions(bool available, bool shown) {
    captions_->setVisible(available);
    // The icon is updated even while the button is hidden, so it is already right once captions
    // become available.
    captions_->setIcon(QIcon(shown ? ":/img/cc_on.svg" : ":/img/cc.svg"));
}

void WFoot::SetPlaying(bool playing) {
    play_->setIcon(playing ? pauseIcon_ : playIcon_);
}

void WFoot::OpenNote(int second) {
    // Kept so that NoteSecond() still returns the second at which the note was opened after
    // playback moves on.
    noteSecond_ = second;
    noteEdit_->clear();
    noteEdit_->show();
    noteEdit_->setFocus();
}

void WFoot::CloseNote() {
    // Clearing on close as well as on open leaves no text behind in the hidden field.
    noteEdit_->clear();
    noteEdit_->hide();
}
