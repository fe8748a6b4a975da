#pragma once

#include <QList>
#include <QMetaType>
#include <QString>

// One caption: plain text (lines split by '\n') and the media seconds it shows between,
// from start up to but not including end.
struct Cue {
    // What a lesson file may bring, checked before anything is done with it. A caption shows a
    // few lines: text past kMaxText characters is cut, "…" saying so. A ten-hour lecture with a
    // caption every two seconds has 18,000 cues: a track keeps its first kMaxPerTrack by start,
    // and the transcript says where it stops. Both bound a track to some 40 MiB of text.
    static constexpr int kMaxText = 1000;
    static constexpr int kMaxPerTrack = 20000;

    double start = 0;
    double end = 0;
    QString text;

    // The text cut to kMaxText characters, ending in "…" when it was longer.
    static QString Shortened(const QString& text) {
        if (text.size() <= kMaxText)
            return text;
        int keep = kMaxText - 1;
        // A letter outside the basic plane is two units: never keep half of one.
        if (text.at(keep - 1).isHighSurrogate())
            --keep;
        return text.left(keep) + QChar(0x2026);
    }
};

// A subtitle stream of the playing file that reads as text: its place among the file's
// streams, its language tag (ISO 639, as the container gives it; may be empty) and title.
struct CaptionTrack {
    // More would be no lesson's: the streams past it are left out.
    static constexpr int kMaxTracks = 16;

    int stream = -1;
    QString language;
    QString title;
};

Q_DECLARE_METATYPE(Cue)
Q_DECLARE_METATYPE(QList<Cue>)
Q_DECLARE_METATYPE(CaptionTrack)
Q_DECLARE_METATYPE(QList<CaptionTrack>)
