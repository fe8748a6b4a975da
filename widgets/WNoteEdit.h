#pragma once

#include <QLineEdit>

// The small field a note is written in: Enter keeps the text (empty for a bookmark), Escape
// drops it. Both keys stop here, so the window never takes them for its own.
class WNoteEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit WNoteEdit(QWidget* parent = nullptr);

    static constexpr int kMaxLength = 500;  // a note is a line; longer writing has its own place

signals:
    void Saved(const QString& text);
    void Cancelled();

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
