#pragma once

#include <QString>
#include <QStringList>

// The per-publisher record compiled into the build (brand/<name>.json). The program reads
// Get(); tests replace it with Set() to point at their own servers.
struct BuildSettings {
    QString publisher;  // 24 hex digits, query key u of every request
    QString site;       // host of the publisher's web site (help pages)
    QString app;        // application server host[:port]
    QString content;    // content domain; hosts are dl<N>.<content>
    QString lang;       // default language the chooser pre-selects
    QString accent;
    QString sidebar;
    QString heading;
    QString text;
    QString highlight;
    QString highlightText;
    QString submit;
    QString warning;
    QString handleStart;
    QString handleEnd;
    QString link;
    QString iconVariant;  // "w" or "b"
    QString languages;    // interface languages joined by "&"
    QString extraCa;      // a CA file trusted besides the system's, when it exists

    // The language list split at "&", empty parts kept.
    QStringList LanguageList() const;

    static BuildSettings Compiled();
    static const BuildSettings& Get();
    static void Set(const BuildSettings& settings);
};
