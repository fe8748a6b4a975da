#include "WText.h"

#include "library/CourseJson.h"

WText::WText(int number, const QJsonObject& entry, WSegment* segment, WExam* gate, const QDir& folder)
    : WContent(Text, number, entry, segment, gate, CourseJson::Int(entry.value("time")) * 60),
      html(entry.value("text").toString().replace("/img", folder.filePath("data"))) {}

bool WText::search(const QString& text) {
    return text.isEmpty() || name.toLower().contains(text) || desc.toLower().contains(text);
}
