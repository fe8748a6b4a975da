#include "WMedia.h"

#include <QJsonArray>

#include "library/CourseJson.h"

WMedia::WMedia(int number, const QJsonObject& entry, WSegment* segment, WExam* gate, const QDir& folder,
               SCourse* screen)
    : WContent(Media, number, entry, segment, gate, CourseJson::Int(entry.value("time")) / 1000),
      audio(entry.value("type").toString() == "aud"),
      img(entry.value("img").toString()),
      folder(folder),
      screen(screen) {
    const QJsonArray sizes = entry.value("size").toArray();
    const QJsonArray cdns = entry.value("cdn").toArray();
    for (int i = 0; i < 2; ++i) {
        size[i] = CourseJson::Int(sizes.at(i));
        cdn[i] = CourseJson::Int(cdns.at(i));
    }
    for (const QJsonValue& c : entry.value("items").toArray()) {
        const QJsonObject chapter = c.toObject();
        chapters.append({chapter.value("name").toString(), CourseJson::Int(chapter.value("time"))});
    }
}

QString WMedia::FilePath(bool low) const {
    return folder.filePath(CourseJson::Hex(id) + (low ? "L.dulk" : ".dulk"));
}

bool WMedia::search(const QString& text) {
    return text.isEmpty() || name.toLower().contains(text) || desc.toLower().contains(text);
}
