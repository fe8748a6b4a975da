/*
 * Makes a text item from its entry: "time" as seconds, and "text" HTML with "/img" turned into the
 * folder's data path.
 */
#include "WText.h"

#include "core/CourseJson.h"

WText::WText(int number, const QJsonObject& entry, WSegment* segment, WExam* gate, const QDir& folder)
    : WContent(Text, number, entry, segment, gate, CourseJson::Seconds(CourseJson::Int(entry.value("time"))),
               folder),
      html(entry.value("text").toString().replace("/img", folder.filePath("data"))) {}
