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
    // The time, pass mark and retake wait could be read; an exam without is never started,
    // as one that ran without the countdown its publisher meant could not be marked fairly.
    const bool readable;
    const int mark;     // pass mark, percent 0..100
    const int wait;     // minutes before a retake, at most a year
    const int minutes;  // exam duration, 0 for none, at most a day
    const QJsonArray questions;
    const int count;  // number of questions
};
