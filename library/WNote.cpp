/*
 * Builds one note row: a flat time button, a text label that swaps with an in-place edit field,
 * and edit and delete buttons, whose clicks become the row's Opened, Edited and Deleted signals.
 * Edit opens the field with the stored text. The field's Saved only reaches Edited, so the field
 * stays open until the owner calls SetText, and ShowText brings the label back. Cancel returns to
 * the label and leaves the note unchanged.
 */
#include "WNote.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

#include "core/Bidi.h"
#include "widgets/BButton.h"
#include "widgets/BidiLabel.h"
#include "widgets/WNoteEdit.h"

WNote::WNote(const NoteStore::Note& note, QWidget* parent) : QFrame(parent), note_(note) {
    setCursor(Qt::PointingHandCursor);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(10, 2, 6, 2);
    layout->setSpacing(6);
    // note.second is the note's media second; both this button and a left click on the row emit
    // Opened with it.
    time_ = new QPushButton(Time(note.second), this);
    time_->setFlat(true);
    time_->setFocusPolicy(Qt::NoFocus);
    time_->setLayoutDirection(Qt::LeftToRight);
    time_->setStyleSheet("font-weight: bold");
    layout->addWidget(time_, 0, Qt::AlignTop);
    text_ = new QLabel(this);
    text_->setTextFormat(Qt::PlainText);  // the learner's words, never markup
    text_->setWordWrap(true);
    layout->addWidget(text_, 1);
    field_ = new WNoteEdit(this);
    field_->hide();
    layout->addWidget(field_, 1);
    edit_ = new BButton("edit", tr("Edit Note"), 14, 24, 24, 0, this);
    delete_ = new BButton("trash", tr("Delete Note"), 14, 24, 24, 0, this);
    layout->addWidget(edit_, 0, Qt::AlignTop);
    layout->addWidget(delete_, 0, Qt::AlignTop);
    ShowText();

    connect(time_, &QPushButton::clicked, this, [this] { emit Opened(note_.second); });
    connect(edit_, &QPushButton::clicked, this, &WNote::Edit);
    connect(delete_, &QPushButton::clicked, this, &WNote::Deleted);
    connect(field_, &WNoteEdit::Saved, this, &WNote::Edited);
    connect(field_, &WNoteEdit::Cancelled, this, &WNote::ShowText);
}

void WNote::Edit() {
    field_->setText(note_.text);
    text_->hide();
    field_->show();
    field_->setFocus();
}

void WNote::SetText(const QString& text) {
    note_.text = text;
    ShowText();
}

QString WNote::Time(int second) {
    // Example: 3725 gives h 1, m 2, s 5, and the minutes are padded to two digits only when there
    // is an hour, so "1:02:05"; 125 gives "2:05".
    const int h = second / 3600, m = second / 60 % 60, s = second % 60;
    const QString ms = QString("%1:%2").arg(m, h ? 2 : 1, 10, QChar('0')).arg(s, 2, 10, QChar('0'));
    return h ? QString::number(h) + ':' + ms : ms;
}

void WNote::mouseReleaseEvent(QMouseEvent* event) {
    // No Opened while the field is open, so a click on the row during an edit leaves the edit as
    // it is.
    if (event->button() == Qt::LeftButton && !field_->isVisible())
        emit Opened(note_.second);
    QFrame::mouseReleaseEvent(event);
}

void WNote::ShowText() {
    field_->hide();
    if (note_.text.isEmpty()) {
        BidiLabel::SetText(text_, tr("Bookmark"));
        text_->setEnabled(false);  // dimmed: the word is ours, not the learner's
    } else {
        BidiLabel::SetText(text_, note_.text);
        text_->setEnabled(true);
    }
    text_->show();
}
