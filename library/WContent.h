#pragma once

#include <QByteArray>
#include <QJsonObject>

#include "library/WSearch.h"

class QLabel;
class WExam;
class WSegment;

// Base of the three item rows: media, text and exam.
class WContent : public WSearch {
    Q_OBJECT
public:
    enum Kind { Media = 0, Text = 1, Exam = 2 };

    WContent(Kind kind, int number, const QJsonObject& entry, WSegment* segment, WExam* gate, int duration);

    // The row can be opened: it has no gating exam, or that exam is passed.
    bool Unlocked() const;

    const QByteArray id;      // 12 bytes; empty when "_id" was not 24 hex digits
    const QString type;       // "vid", "aud", "txt", "dls" or "exm"
    const Kind kind;
    const int number;         // item number as listed
    const int duration;       // seconds, 0 = none
    WSegment* const segment;  // none before the first segment
    WExam* const gate;        // the prerequisite exam before this item, if any
    QLabel* descLabel = nullptr;
};
