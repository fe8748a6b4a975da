#include "WExam.h"

#include "app/core/CourseJson.h"

namespace {
int Setting(const QJsonObject& entry, const char* key) {
    return CourseJson::Int(entry.value("exam").toObject().value(key));
}
}  // namespace

WExam::WExam(int number, const QJsonObject& entry, WSegment* segment, WExam* gate, bool passed,
             const QDir& folder)
    : WContent(Exam, number, entry, segment, gate, CourseJson::Seconds(Setting(entry, "time")), folder),
      passed(passed),
      prerequisite(Setting(entry, "preq") != 0),
      online(Setting(entry, "online") != 0),
      mark(Setting(entry, "mark")),
      wait(Setting(entry, "wait")),
      minutes(Setting(entry, "time")),
      questions(entry.value("items").toArray()),
      count(questions.size()) {}
