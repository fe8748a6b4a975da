#include "ArticleDocument.h"

#include <QCoreApplication>
#include <QPointer>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QThreadPool>
#include <atomic>

#include "core/Bidi.h"
#include "core/PictureLoader.h"
#include "library/SafeHtml.h"

namespace {
constexpr int kLineHeight = 125;  // percent: articles written for the web read tight otherwise
const char* const kStyle = "pre {white-space: normal}";

QTextBlockFormat LineHeight() {
    QTextBlockFormat format;
    format.setLineHeight(kLineHeight, QTextBlockFormat::ProportionalHeight);
    return format;
}

// Where a paragraph of text longer than the limit is cut: at the last space in its second half,
// else at the limit, never inside a surrogate pair.
int CutAt(const QString& text, int limit) {
    for (int i = limit; i > limit / 2; --i)
        if (text.at(i - 1).isSpace())
            return i;
    return text.at(limit - 1).isHighSurrogate() ? limit - 1 : limit;
}

// The parts of a long paragraph stand without a gap between them, so that they read as one.
void SplitLong(QTextDocument& doc) {
    QTextCursor cursor(&doc);
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        while (block.length() - 1 > ArticleDocument::kMaxBlock) {
            const int at = CutAt(block.text(), ArticleDocument::kMaxBlock);
            cursor.setPosition(block.position() + at);
            QTextBlockFormat joined = block.blockFormat();
            joined.setBottomMargin(0);
            cursor.setBlockFormat(joined);
            joined.setTopMargin(0);
            joined.setBottomMargin(block.blockFormat().bottomMargin());
            cursor.insertBlock(joined);
            block = cursor.block();
        }
    }
}
}  // namespace

QString ArticleDocument::Tidy(QString html) {
    static const QRegularExpression breakBefore("<br/?>\\s*<(pre|img)");
    return html.replace(breakBefore, "<\\1");
}

QList<int> ArticleDocument::FindPictures(const QTextDocument& doc) {
    QList<int> pictures;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.charFormat().isImageFormat())
                for (int i = 0; i < fragment.length(); ++i) pictures.append(fragment.position() + i);
        }
    return pictures;
}

ArticleDocument::Built ArticleDocument::Build(const QString& name, const QString& html,
                                              const QString& dataFolder, const QFont& font) {
    Built built;
    built.doc = std::make_unique<QTextDocument>();
    QTextDocument& doc = *built.doc;
    doc.setUndoRedoEnabled(false);
    doc.setDefaultFont(font);
    doc.setDefaultStyleSheet(kStyle);
    doc.setDocumentMargin(20);
    // Cut before the tidying too: whatever passes the limits is well within this.
    const int most = SafeHtml::kArticle.chars;
    doc.setHtml(SafeHtml::Clean("<h2 style='text-align: center;'>" + Bidi::Head(name).toHtmlEscaped() +
                                    "</h2>" + Tidy(html.left(most)),
                                dataFolder, SafeHtml::kArticle, kStyle));

    QTextCursor cursor(&doc);
    // The cleaning keeps the heading's letters but not its block, as a document's first block
    // goes: the block's look is put back as a second-level heading has it.
    QTextBlockFormat heading;
    heading.setAlignment(Qt::AlignHCenter);
    heading.setHeadingLevel(2);
    heading.setTopMargin(16);
    heading.setBottomMargin(12);
    cursor.mergeBlockFormat(heading);
    cursor.select(QTextCursor::Document);
    cursor.mergeBlockFormat(LineHeight());
    SplitLong(doc);

    QTextBlockFormat centred;
    centred.setTopMargin(5);
    centred.setBottomMargin(10);
    centred.setAlignment(Qt::AlignCenter);
    const QList<int> pictures = FindPictures(doc);
    // From the last picture back, so a break never moves a picture still to be handled.
    for (int i = pictures.size() - 1; i >= 0; --i) {
        const int at = pictures[i];
        if (i + 1 >= pictures.size() || pictures[i + 1] != at + 1) {
            cursor.setPosition(at + 1);
            cursor.insertBlock(LineHeight());
        }
        cursor.setPosition(at);
        cursor.insertBlock(centred);
    }
    built.pictures = FindPictures(doc);
    for (int at : built.pictures) {
        cursor.setPosition(at);
        cursor.setPosition(at + 1, QTextCursor::KeepAnchor);
        const QString file = cursor.charFormat().toImageFormat().name();
        // The cleaning kept only pictures of the course whose header is within the caps.
        if (!built.natural.contains(file))
            built.natural.insert(file, PictureLoader::Announced(file));
    }
    return built;
}

void ArticleDocument::Start(const QString& name, const QString& html, const QString& dataFolder,
                            const QFont& font, QObject* context,
                            const std::shared_ptr<std::atomic_bool>& cancelled, const Done& done) {
    if (html.size() + name.size() <= kAtOnce) {
        Built built = Build(name, html, dataFolder, font);
        if (!*cancelled)
            done(built);
        return;
    }
    QPointer<QObject> guard(context);
    QThreadPool::globalInstance()->start([=] {
        if (*cancelled)
            return;
        auto built = std::make_shared<Built>(Build(name, html, dataFolder, font));
        built->doc->moveToThread(QCoreApplication::instance()->thread());
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [guard, cancelled, built, done] {
                if (guard && !*cancelled)
                    done(*built);
            },
            Qt::QueuedConnection);
    });
}
