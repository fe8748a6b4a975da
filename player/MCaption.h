#pragma once

#include <QLabel>

// The caption over the picture: white text on a dark box that reads on any picture, laid out
// in the cue's own direction (a Farsi cue right to left, its lines at the right), centred
// above the controls. The pointer passes through it to the picture.
class MCaption : public QLabel {
    Q_OBJECT
public:
    explicit MCaption(QWidget* parent = nullptr);

    // The cue's text, cut to Cue::kMaxText characters; empty hides the caption. Place it
    // afterwards.
    void SetCue(const QString& text);
    // Lays it out for a player area of this size, its bottom edge at `bottom`.
    void Place(const QSize& area, int bottom);

private:
    int pixels_ = 0;  // the text's size now
};
