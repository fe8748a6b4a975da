#include "WContent.h"

#include "library/CourseJson.h"
#include "library/WExam.h"

WContent::WContent(Kind kind, int number, const QJsonObject& entry, WSegment* segment, WExam* gate, int duration)
    : WSearch(entry.value("name").toString(), entry.value("desc").toString()),
      id(CourseJson::Id(entry.value("_id"))),
      type(entry.value("type").toString()),
      kind(kind),
      number(number),
      duration(duration),
      segment(segment),
      gate(gate) {}

bool WContent::Unlocked() const {
    return !gate || gate->passed;
}
