#include "WExam.h"

#include <cmath>

#include "core/CourseJson.h"

namespace {
constexpr int kMaxMinutes = 24 * 60;            // the longest exam time taken as given
constexpr int kMaxWaitMinutes = 365 * 24 * 60;  // the longest retake wait taken as given

QJsonValue Setting(const QJsonObject& entry, const char* key) {
    return entry.value("exam").toObject().value(key);
}

// A setting in whole minutes or percent: missing or null is 0 (none), a fraction rounds up
// so a short time never becomes none, more than cap is cap; anything else (a negative
// number, text, true) is -1, since no one can tell what the publisher meant.
int Whole(const QJsonValue& v, int cap) {
    if (v.isUndefined() || v.isNull())
        return 0;
    if (!v.isDouble())
        return -1;
    const double d = v.toDouble();
    if (!(d >= 0))
        return -1;
    return d >= cap ? cap : int(std::ceil(d));
}

// The pass mark is a percent the publisher marks against too: below 0 every attempt passes
// there as at 0, above 100 no attempt could pass, so that is unreadable like text.
int Mark(const QJsonValue& v) {
    if (v.isDouble() && v.toDouble() < 0)
        return 0;
    const int mark = Whole(v, 101);
    return mark > 100 ? -1 : mark;
}
}  // namespace

WExam::WExam(int number, const QJsonObject& entry, WSegment* segment, WExam* gate, bool passed,
             const QDir& folder)
    : WContent(Exam, number, entry, segment, gate,
               CourseJson::Seconds(qMax(0, Whole(Setting(entry, "time"), kMaxMinutes))), folder),
      passed(passed),
      prerequisite(CourseJson::Int(Setting(entry, "preq")) != 0),
      online(CourseJson::Int(Setting(entry, "online")) != 0),
      readable(Whole(Setting(entry, "time"), kMaxMinutes) >= 0 &&
               Whole(Setting(entry, "wait"), kMaxWaitMinutes) >= 0 && Mark(Setting(entry, "mark")) >= 0),
      mark(qMax(0, Mark(Setting(entry, "mark")))),
      wait(qMax(0, Whole(Setting(entry, "wait"), kMaxWaitMinutes))),
      minutes(qMax(0, Whole(Setting(entry, "time"), kMaxMinutes))),
      questions(entry.value("items").toArray()),
      count(questions.size()) {}
