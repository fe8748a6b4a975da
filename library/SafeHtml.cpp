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

#include "core/Bidi.h"
#include "core/Server.h"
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

QString SafeHtml::Clean(const QString& html, const QString& dataFolder, const Limits& limits,
                        const QString& styleSheet) {
    return Read(html, dataFolder, limits, styleSheet).html;
}

SafeHtml::Cleaned SafeHtml::Read(const QString& raw, const QString& dataFolder, const Limits& limits,
                                 const QString& styleSheet, bool leadMark) {
    Cleaned out;
    const QString html = Bound(raw, limits, &out.cut);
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
    out.text = doc.toPlainText();
    if (leadMark) {
        cursor.setPosition(0);
        cursor.insertText(Bidi::Mark(out.text));
    }
    if (out.cut) {
        // After every frame: a cut inside a table still ends the text, not the cell.
        cursor.movePosition(QTextCursor::End);
        cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
        QTextCharFormat note;
        note.setFontItalic(true);
        cursor.insertText(CutNote(), note);
    }
    // A fragment carries no page font, so the label's own style sheet still sets the font.
    out.html = QTextDocumentFragment(&doc).toHtml();
    return out;
}

QString SafeHtml::CutNote() {
    return tr("The rest of this text is too long to show.");
}

QString SafeHtml::Bound(const QString& html, const Limits& limits, bool* cut) {
    const int n = html.size();
    QString out;
    out.reserve(qMin(n, limits.chars) + qMin(n, limits.chars) / kMaxWord + 1);
    int tags = 0, cells = 0, word = 0;
    int entity = -1;  // where an entity being read started in out
    bool over = false;
    int i = 0;
    while (i < n) {
        if (i >= limits.chars) {
            over = true;
            break;
        }
        const QChar c = html[i];
        const QChar next = i + 1 < n ? html[i + 1] : QChar();
        if (c == '<' && (next.isLetter() || next == '/' || next == '!')) {
            int end;
            if (html.midRef(i, 4) == QLatin1String("<!--")) {
                end = html.indexOf(QLatin1String("-->"), i + 4);
                end = end < 0 ? n : end + 3;
            } else {
                end = html.indexOf('>', i + 1);
                end = end < 0 ? n : end + 1;
            }
            const bool closing = next == '/';
            int nameEnd = i + (closing ? 2 : 1);
            while (nameEnd < end && html[nameEnd].isLetterOrNumber()) ++nameEnd;
            const QStringRef name = html.midRef(i + (closing ? 2 : 1), nameEnd - i - (closing ? 2 : 1));
            const bool cell = !closing && (name.compare(QLatin1String("td"), Qt::CaseInsensitive) == 0 ||
                                           name.compare(QLatin1String("th"), Qt::CaseInsensitive) == 0);
            if (end > limits.chars || ++tags > limits.tags || (cell && ++cells > limits.cells)) {
                over = true;
                break;
            }
            // Style and script text is no reading text: copied whole, never broken.
            if (!closing && (name.compare(QLatin1String("style"), Qt::CaseInsensitive) == 0 ||
                             name.compare(QLatin1String("script"), Qt::CaseInsensitive) == 0)) {
                const int close = html.indexOf(QLatin1String("</") + name, end, Qt::CaseInsensitive);
                end = close < 0 ? n : close;
                if (end > limits.chars) {
                    over = true;
                    break;
                }
            }
            out.append(html.midRef(i, end - i));
            i = end;
            word = 0;
            entity = -1;
            continue;
        }
        if (c.isSpace()) {
            word = 0;
        } else if (++word > kMaxWord && entity < 0 && !c.isLowSurrogate()) {
            out.append(QChar(0x200B));
            word = 1;
        }
        if (c == '&')
            entity = out.size();
        else if (entity >= 0 && !c.isLetterOrNumber() && c != '#')
            entity = -1;
        out.append(c);
        if (c == ';')
            entity = -1;
        ++i;
    }
    if (over && entity >= 0)
        out.truncate(entity);  // half an entity would show as its letters
    if (over && !out.isEmpty() && out.at(out.size() - 1).isHighSurrogate())
        out.chop(1);
    if (cut)
        *cut = over;
    return out;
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

QString SafeHtml::Tip(const QString& whole) {
    // A tooltip is laid out whole when it shows: a name of megabytes would hold the window.
    constexpr int kTipChars = 1000;
    QString text = whole.size() > kTipChars ? whole.left(kTipChars) + QChar(0x2026) : whole;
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
