#pragma once

#include <QImage>
#include <QString>

#include "app/core/PictureLoader.h"

class QLabel;
class QUrl;

// What server text may do once shown. Names are plain text; a description keeps its markup but
// loads nothing beyond the course's own pictures, and its links reach only the web.
class SafeHtml {
public:
    // The description with every picture that is not a plain name of a file in dataFolder
    // dropped (the others point at that file), every background picture gone and every link
    // that is not http or https turned into text. Parsing it reads no file.
    // Markup nested deeper than kMaxDepth is read as its bare text, so that no parser or
    // layout recursion can run out of stack. styleSheet is the default style sheet the
    // document is read with.
    static QString Clean(const QString& html, const QString& dataFolder,
                         const QString& styleSheet = QString());
    // Server markup may not nest deeper: real articles stay near ten levels.
    static constexpr int kMaxDepth = 48;
    // A picture is drawn only up to this many pixels a side: a larger one (a few bytes of a
    // crafted file can announce gigapixels) is not decoded at all.
    static constexpr int kMaxSide = PictureLoader::kMaxSide;
    static constexpr qint64 kMaxPixels = PictureLoader::kMaxPixels;
    // The real file a server picture name stands for: a plain name, "/img/" + name, or a path
    // into dataFolder; only regular files whose real path lies in dataFolder. Empty otherwise.
    static QString DataFile(const QString& name, const QString& dataFolder);
    // The picture in file, or a null image when it is not a picture or is too large; decoded to
    // fit within bound when one is given. Blocks: large pictures go through PictureLoader::LoadAsync.
    static QImage LoadPicture(const QString& file, const QSize& bound = QSize());
    // A tooltip that shows text as it is, markup included.
    static QString Tip(const QString& text);
    static bool WebLink(const QUrl& url);
    // Makes label open its links itself, web links only, in the desktop browser.
    static void OpenWebLinks(QLabel* label);
};
