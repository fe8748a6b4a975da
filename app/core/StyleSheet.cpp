/*
 * Builds the application style sheet from the embedded style.qss: its lines are trimmed and
 * joined, then each @name@ placeholder is replaced by the matching build colour. A warning is
 * logged when the resource is missing, and an empty sheet is returned then.
 */
#include "StyleSheet.h"

#include <QFile>
#include <utility>

#include "BuildSettings.h"
#include "Log.h"

QString StyleSheet::Make(const BuildSettings& b) {
    QFile file(":/style.qss");
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcUi) << "no style sheet in the resources";
        return {};
    }
    // The file holds one rule per line for reading; the sheet is the rules joined.
    QString s;
    for (const QByteArray& line : file.readAll().split('\n')) s += QString::fromUtf8(line.trimmed());

    const std::pair<const char*, QString> fields[] = {
        {"accent", b.accent},           {"sidebar", b.sidebar},
        {"heading", b.heading},         {"text", b.text},
        {"submit", b.submit},           {"warning", b.warning},
        {"handleStart", b.handleStart}, {"handleEnd", b.handleEnd},
    };
    for (const auto& [name, value] : fields) s.replace(QString("@%1@").arg(name), value);
    // An '@' still present means a placeholder named none of the fields above; the sheet is
    // returned all the same.
    if (s.contains('@'))
        qCWarning(lcUi) << "style sheet placeholder without a build setting";
    return s;
}
