#include "SafeHtml.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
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

// The picture's file in the data folder, or nothing. Article pictures are written "/img/name".
QString Picture(QString name, const QString& dataFolder) {
    // A relative folder would resolve against wherever the program was started.
    if (!QDir::isAbsolutePath(dataFolder))
        return QString();
    const QDir data(dataFolder);
    if (name.startsWith("/img/"))
        name = name.mid(5);
    if (!Server::SafePictureName(name))
        return QString();
    const QFileInfo file(data.filePath(name));
    return file.isFile() ? file.absoluteFilePath() : QString();
}
}  // namespace

QString SafeHtml::Clean(const QString& html, const QString& dataFolder) {
    InertDocument doc;
    doc.setHtml(html);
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
                const QString file = Picture(image.name(), dataFolder);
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
