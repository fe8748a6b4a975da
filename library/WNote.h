#pragma once

#include <QFrame>

#include "core/NoteStore.h"

class BButton;
class QLabel;
class QPushButton;
class WNoteEdit;

// One note in the notes screen: its time, which opens the item there, its text (or the word
// for a bookmark), and the buttons that edit it in place and delete it.
class WNote : public QFrame {
    Q_OBJECT
public:
    explicit WNote(const NoteStore::Note& note, QWidget* parent = nullptr);

    // Swaps the text for the field, filled with the text as it is.
    void Edit();
    // The owner stored the text the field kept: the row shows it in place of the field.
    void SetText(const QString& text);

    const NoteStore::Note& Note() const { return note_; }
    QPushButton* TimeButton() const { return time_; }
    QLabel* TextLabel() const { return text_; }
    WNoteEdit* Field() const { return field_; }
    BButton* EditButton() const { return edit_; }
    BButton* DeleteButton() const { return delete_; }

    // "m:ss", or "h:mm:ss" from an hour on.
    static QString Time(int second);

signals:
    void Opened(int second);
    // The field kept a new text. The field stays open with it until the owner has stored it and
    // calls SetText, so nothing typed is lost when the store refuses it.
    void Edited(const QString& text);
    void Deleted();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void ShowText();

    NoteStore::Note note_;
    QPushButton* time_;
    QLabel* text_;
    WNoteEdit* field_;
    BButton* edit_;
    BButton* delete_;
};
