#include "SafeHtml.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextTable>
#include <QUrl>
#include <algorithm>

#include "app/core/Server.h"
#include "platform/Platform.h"

namespace {
// Parsing alone asks for background pictures; this document hands out none.
class InertDocument : public QTextDocument {
protected:
    QVariant loadResource(int, const QUrl&) override { return QVariant(); }
};

template <typename Format>
bool DropBackground(Format& format) {
    if (!format.hasProperty(QTextFormat::BackgroundImageUrl) &&
        format.background().style() != Qt::TexturePattern)
        return false;
    format.clearProperty(QTextFormat::BackgroundImageUrl);
    format.clearBackground();
    return true;
}

void CleanFrame(QTextFrame* frame) {
    QTextFrameFormat format = frame->frameFormat();
    if (DropBackground(format))
        frame->setFrameFormat(format);
    if (auto* table = qobject_cast<QTextTable*>(frame))
        for (int r = 0; r < table->rows(); ++r)
            for (int c = 0; c < table->columns(); ++c) {
                QTextTableCell cell = table->cellAt(r, c);
                QTextCharFormat cellFormat = cell.format();
                if (DropBackground(cellFormat))
                    cell.setFormat(cellFormat);
            }
    for (QTextFrame* child : frame->childFrames()) CleanFrame(child);
}

// Whether html nests elements deeper than limit, read loosely as a parser would: an opening tag
// opens a level, a closing tag closes its own element and those inside it, and a closing tag of
// nothing open closes nothing. Empty elements and those the next of their kind closes open no
// level (an article of a hundred "<p>" without "</p>" is flat; lists and tables nest by their
// own tags).
bool Deeper(const QString& html, int limit) {
    static const QRegularExpression tag("<(/?)([A-Za-z][A-Za-z0-9]*)[^>]*?(/?)>");
    static const QStringList flat{"br",  "img", "hr", "meta", "input", "link", "col", "area", "base",
                                  "wbr", "p",   "li", "td",   "th",    "tr",   "dt",  "dd",   "option"};
    QStringList open;
    for (auto it = tag.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString name = m.captured(2).toLower();
        if (flat.contains(name))
            continue;
        if (m.captured(1).isEmpty()) {
            if (!m.captured(3).isEmpty())
                continue;  // written as empty
            open.append(name);
            if (open.size() > limit)
                return true;
        } else if (const int at = open.lastIndexOf(name); at >= 0) {
            open.erase(open.begin() + at, open.end());
        }
    }
    return false;
}

bool Drawable(const QString& file) {
    return PictureLoader::Fits(file);
}
}  // namespace

QString SafeHtml::Clean(const QString& html, const QString& dataFolder, const QString& styleSheet) {
    InertDocument doc;
    doc.setDefaultStyleSheet(styleSheet);
    if (Deeper(html, kMaxDepth)) {
        static const QRegularExpression tag("<[^>]*>");
        doc.setPlainText(QString(html).replace(tag, " ").simplified());
    } else {
        doc.setHtml(html);
    }
    CleanFrame(doc.rootFrame());

    struct Edit {
        int from, to;
        bool remove;
        QTextCharFormat format;
    };
    QList<Edit> edits;
    QTextCursor cursor(&doc);
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        cursor.setPosition(block.position());
        QTextBlockFormat blockFormat = block.blockFormat();
        if (DropBackground(blockFormat))
            cursor.setBlockFormat(blockFormat);
        QTextCharFormat blockChar = block.charFormat();
        if (DropBackground(blockChar))
            cursor.setBlockCharFormat(blockChar);
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            QTextCharFormat format = fragment.charFormat();
            bool changed = DropBackground(format);
            bool remove = false;
            if (format.isImageFormat()) {
                QTextImageFormat image = format.toImageFormat();
                QString file = DataFile(image.name(), dataFolder);
                // A picture too large to draw would be decoded by whoever shows the text.
                if (!file.isEmpty() && !Drawable(file))
                    file.clear();
                remove = file.isEmpty();
                image.setName(file);
                format = image;
                changed = true;
            }
            if (format.isAnchor() && !WebLink(QUrl(format.anchorHref()))) {
                format.setAnchor(false);
                format.clearProperty(QTextFormat::AnchorHref);
                changed = true;
            }
            if (changed)
                edits.append({fragment.position(), fragment.position() + fragment.length(), remove, format});
        }
    }
    // From the end, so that removing a picture moves nothing still to edit.
    std::reverse(edits.begin(), edits.end());
    for (const Edit& e : edits) {
        cursor.setPosition(e.from);
        cursor.setPosition(e.to, QTextCursor::KeepAnchor);
        if (e.remove)
            cursor.removeSelectedText();
        else
            cursor.setCharFormat(e.format);
    }
    // A fragment carries no page font, so the label's own style sheet still sets the font.
    return QTextDocumentFragment(&doc).toHtml();
}

QString SafeHtml::DataFile(const QString& name, const QString& dataFolder) {
    // A relative folder would resolve against wherever the program was started.
    if (!QDir::isAbsolutePath(dataFolder) || name.isEmpty())
        return QString();
    const QString data = QDir(dataFolder).absolutePath();
    QString plain = name;
    if (plain.startsWith("file://"))
        plain = QUrl(plain).toLocalFile();
    if (plain.startsWith(data + "/"))
        plain = plain.mid(data.size() + 1);
    else if (plain.startsWith("/img/"))
        plain = plain.mid(5);
    if (!Server::SafePictureName(plain))
        return QString();
    // A link inside the folder may still lead out of it, to a device or another user's file.
    const QFileInfo file(QDir(data).filePath(plain));
    const QString real = file.canonicalFilePath();
    const QString realData = QFileInfo(data).canonicalFilePath();
    if (real.isEmpty() || realData.isEmpty() || !real.startsWith(realData + "/") || !QFileInfo(real).isFile())
        return QString();
    return file.absoluteFilePath();
}

QImage SafeHtml::LoadPicture(const QString& file, const QSize& bound) {
    if (file.isEmpty() || !QFileInfo(file).isFile())
        return QImage();
    return PictureLoader::Load(file, bound);
}

QString SafeHtml::Tip(const QString& text) {
    // Qt takes a tooltip for rich text when it looks like it; other text shows as it is anyway.
    if (!Qt::mightBeRichText(text))
        return text;
    return "<p style='white-space:pre'>" + text.toHtmlEscaped() + "</p>";
}

bool SafeHtml::WebLink(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == "http" || scheme == "https") && !url.host().isEmpty();
}

void SafeHtml::OpenWebLinks(QLabel* label) {
    label->setOpenExternalLinks(false);
    QObject::connect(label, &QLabel::linkActivated, label, [](const QString& link) {
        const QUrl url(link);
        if (WebLink(url))
            Platform::Get().OpenUrl(url);
    });
}
