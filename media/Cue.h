#pragma once

#include <QList>
#include <QMetaType>
#include <QString>

// One caption: plain text (lines split by '\n') and the media seconds it shows between,
// from start up to but not including end.
struct Cue {
    double start = 0;
    double end = 0;
    QString text;
};

// A subtitle stream of the playing file that reads as text: its place among the file's
// streams, its language tag (ISO 639, as the container gives it; may be empty) and title.
struct CaptionTrack {
    int stream = -1;
    QString language;
    QString title;
};

Q_DECLARE_METATYPE(Cue)
Q_DECLARE_METATYPE(QList<Cue>)
Q_DECLARE_METATYPE(CaptionTrack)
Q_DECLARE_METATYPE(QList<CaptionTrack>)
