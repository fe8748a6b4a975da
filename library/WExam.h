#pragma once

#include <QJsonArray>

#include "library/WContent.h"

// An exam item; the exam runner sets passed and running.
class WExam : public WContent {
    Q_OBJECT
public:
    WExam(int number, const QJsonObject& entry, WSegment* segment, WExam* gate, bool passed,
          const QDir& folder);

    bool passed;
    const bool prerequisite;  // items after it are locked until it is passed
    const bool online;
    bool running = false;
    const int mark;     // pass mark, percent
    const int wait;     // minutes before a retake
    const int minutes;  // exam duration
    const QJsonArray questions;
    const int count;  // number of questions
};
