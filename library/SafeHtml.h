#pragma once

#include <QString>

class QLabel;
class QUrl;

// What server text may do once shown. Names are plain text; a description keeps its markup but
// loads nothing beyond the course's own pictures, and its links reach only the web.
class SafeHtml {
public:
    // The description with every picture that is not a plain name of a file in dataFolder
    // dropped (the others point at that file), every background picture gone and every link
    // that is not http or https turned into text. Parsing it reads no file.
    static QString Clean(const QString& html, const QString& dataFolder);
    // A tooltip that shows text as it is, markup included.
    static QString Tip(const QString& text);
    static bool WebLink(const QUrl& url);
    // Makes label open its links itself, web links only, in the desktop browser.
    static void OpenWebLinks(QLabel* label);
};
