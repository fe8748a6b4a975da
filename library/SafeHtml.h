#pragma once

#include <QCoreApplication>
#include <QImage>
#include <QString>

#include "core/PictureLoader.h"

class QLabel;
class QUrl;

// What server text may do once shown. Names are plain text; a description keeps its markup but
// loads nothing beyond the course's own pictures, and its links reach only the web.
class SafeHtml {
    Q_DECLARE_TR_FUNCTIONS(SafeHtml)

public:
    // How much server markup one place reads at all. Checked by a linear scan before any parser
    // sees the text: what lies past a limit is cut at a tag or character, and the shown text ends
    // with a line saying so. Layout grows with characters and table cells, so both are bounded.
    struct Limits {
        int chars;  // characters of markup and text
        int tags;   // tags, opening and closing
        int cells;  // table cells
    };
    // A course, segment or item description: a few lines, rarely a short table.
    static constexpr Limits kDescription{16 * 1024, 2000, 200};
    // A question or one of its options: a label lays its text out several times to size itself.
    static constexpr Limits kQuestion{8 * 1024, 1000, 100};
    // An article: real ones stay near 50,000 characters. A table is laid out whole at once.
    static constexpr Limits kArticle{256 * 1024, 20000, 500};
    // A run of text longer than this without a space gets a zero-width break opportunity every
    // kMaxWord characters: a line that cannot break is laid out again at every try to fit it.
    static constexpr int kMaxWord = 80;

    struct Cleaned {
        QString html;      // the markup to show
        QString text;      // its visible text, without the line that tells of a cut
        bool cut = false;  // something lay past the limits
    };

    // The description with every picture that is not a plain name of a file in dataFolder
    // dropped (the others point at that file), every background picture gone and every link
    // that is not http or https turned into text. Parsing it reads no file.
    // Markup nested deeper than kMaxDepth is read as its bare text, so that no parser or
    // layout recursion can run out of stack. styleSheet is the default style sheet the
    // document is read with.
    // What lies past limits is cut first.
    static QString Clean(const QString& html, const QString& dataFolder, const Limits& limits,
                         const QString& styleSheet = QString());
    // As Clean(), with the visible text; leadMark starts the text with the mark of its own
    // direction (U+200E or U+200F), as rich descriptions are shown.
    static Cleaned Read(const QString& html, const QString& dataFolder, const Limits& limits,
                        const QString& styleSheet = QString(), bool leadMark = false);
    // html within limits, words of over kMaxWord characters broken, and whether anything was cut.
    // Linear in the text's length; no parser runs.
    static QString Bound(const QString& html, const Limits& limits, bool* cut = nullptr);
    // The line that ends a text cut short.
    static QString CutNote();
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
    // A tooltip that shows text as it is, markup included; a long text shows its start.
    static QString Tip(const QString& text);
    static bool WebLink(const QUrl& url);
    // Makes label open its links itself, web links only, in the desktop browser.
    static void OpenWebLinks(QLabel* label);
};
