#include "MText.h"

#include <QPointer>
#include <QScrollBar>
#include <QScroller>
#include <QScrollerProperties>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>

#include "ArticleDocument.h"
#include "library/SafeHtml.h"
#include "library/WText.h"
#include "platform/Platform.h"

namespace {
constexpr int kSharpenMs = 300;  // a view being dragged wider reads its pictures once, at the end

// Drawn in a picture's place until it has been read: the document would read the file itself,
// at full size and on this thread, if it got nothing.
QImage Placeholder() {
    static const QImage blank = [] {
        QImage image(1, 1, QImage::Format_ARGB32);
        image.fill(QColor(128, 128, 128, 40));
        return image;
    }();
    return blank;
}

QSize Shown(const QSize& natural, int limit) {
    const int w = qMax(1, qMin(limit, natural.width()));
    return QSize(w, qMax(1, int(qint64(natural.height()) * w / qMax(1, natural.width()))));
}
}  // namespace

MText::MText(QWidget* parent) : QTextBrowser(parent) {
    setFrameShape(QFrame::NoFrame);
    // Articles are mostly Farsi whatever the interface speaks.
    setLayoutDirection(Qt::RightToLeft);
    // Asks for the widget's actions, of which there are none: no menu at all.
    setContextMenuPolicy(Qt::ActionsContextMenu);
    // The browser never follows a link itself: that would load a local file into the view.
    setOpenLinks(false);
    setOpenExternalLinks(false);
    sharpen_.setSingleShot(true);
    sharpen_.setInterval(kSharpenMs);
    connect(&sharpen_, &QTimer::timeout, this, &MText::Sharpen);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &MText::CheckEnd);
    connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, &MText::CheckEnd);
    connect(this, &QTextBrowser::anchorClicked, this, [](const QUrl& url) {
        if (SafeHtml::WebLink(url))
            Platform::Get().OpenUrl(url);
    });
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QScroller::grabGesture(viewport(), QScroller::LeftMouseButtonGesture);
    QScrollerProperties properties = QScroller::scroller(viewport())->scrollerProperties();
    properties.setScrollMetric(QScrollerProperties::HorizontalOvershootPolicy,
                               QVariant::fromValue(QScrollerProperties::OvershootAlwaysOff));
    properties.setScrollMetric(QScrollerProperties::VerticalOvershootPolicy,
                               QVariant::fromValue(QScrollerProperties::OvershootWhenScrollable));
    QScroller::scroller(viewport())->setScrollerProperties(properties);
    document()->setUndoRedoEnabled(false);
    hide();
}

void MText::CheckEnd() {
    const QScrollBar* bar = verticalScrollBar();
    if (ended_ || building_ || !isVisible() || bar->value() < bar->maximum())
        return;
    ended_ = true;
    emit ReadToEnd();
}

void MText::Show(WText* item) {
    if (item)
        Show(item->name, item->html, item->folder.filePath("data"));
}

void MText::Show(const QString& name, const QString& html, const QString& dataFolder) {
    ended_ = false;
    pictures_.clear();
    natural_.clear();
    if (page_)
        *page_ = true;
    page_ = std::make_shared<std::atomic_bool>(false);
    read_.clear();
    used_ = 0;
    pending_ = 0;
    data_ = dataFolder;
    building_ = true;
    // The last article goes at once, with the pictures handed to its document.
    Replace(new QTextDocument);
    show();
    raise();
    ArticleDocument::Start(name, html, dataFolder, font(), this, page_,
                           [this](ArticleDocument::Built& built) { Adopt(built); });
}

void MText::Adopt(ArticleDocument::Built& built) {
    QTextDocument* doc = built.doc.release();
    pictures_ = built.pictures;
    natural_ = built.natural;
    PlanPictures(doc);
    FitPictures(doc);
    building_ = false;
    Replace(doc);
    // The view lays the article out once shown; one that fits has its end in sight from the start.
    QTimer::singleShot(0, this, &MText::CheckEnd);
    emit Ready();
}

void MText::Replace(QTextDocument* doc) {
    // Asked for its pictures, the document asks its parent: this view.
    doc->setParent(this);
    const QPointer<QTextDocument> old = document();
    setDocument(doc);
    // The view deletes its first document itself.
    if (old && old->parent() == this)
        delete old;
}

void MText::PlanPictures(QTextDocument* doc) {
    const int limit = qMax(1, width() - kSideRoom);
    QTextCursor cursor(doc);
    QList<int> over;
    for (int at : pictures_) {
        cursor.setPosition(at);
        cursor.setPosition(at + 1, QTextCursor::KeepAnchor);
        QTextImageFormat format = cursor.charFormat().toImageFormat();
        const QString name = format.name();
        if (!read_.contains(name)) {
            const QSize natural = natural_.value(name);
            const QSize size = Shown(natural, limit);
            if (!PictureLoader::Fits(natural) || used_ + qint64(size.width()) * size.height() > kPageBudget) {
                over.append(at);
                continue;
            }
            read_[name].natural = natural;
            ReadPicture(name, size);
        }
        const QSize natural = read_[name].natural;
        format.setProperty(kNaturalWidth, natural.width());
        format.setProperty(kNaturalHeight, natural.height());
        cursor.setCharFormat(format);
    }
    // From the last back, so a note never moves a picture still to be replaced.
    for (int i = over.size() - 1; i >= 0; --i) {
        cursor.setPosition(over[i]);
        cursor.setPosition(over[i] + 1, QTextCursor::KeepAnchor);
        QTextCharFormat note;
        note.setFontItalic(true);
        note.setForeground(palette().color(QPalette::PlaceholderText));
        cursor.insertText(
            tr("(A picture is not shown: this article has more pictures than can be held at once.)"), note);
    }
    if (!over.isEmpty())
        pictures_ = ArticleDocument::FindPictures(*doc);
}

void MText::ReadPicture(const QString& name, const QSize& size) {
    Picture& picture = read_[name];
    used_ += qint64(size.width()) * size.height() - qint64(picture.asked.width()) * picture.asked.height();
    picture.asked = size;
    const int serial = ++picture.serial;
    if (!picture.reading)
        ++pending_;
    picture.reading = true;
    const PictureLoader::Cancel page = page_;
    PictureLoader::Request(
        name, size, this,
        [this, name, serial, page](const QImage& image) {
            if (!*page)
                Arrived(name, serial, image);
        },
        PictureLoader::Small::Later, page);
}

void MText::Arrived(const QString& name, int serial, const QImage& image) {
    auto it = read_.find(name);
    if (it == read_.end() || it->serial != serial)
        return;
    it->reading = false;
    --pending_;
    if (image.isNull()) {
        // Nothing to hold: the place stays blank.
        used_ -= qint64(it->asked.width()) * it->asked.height();
        it->asked = QSize();
        return;
    }
    document()->addResource(QTextDocument::ImageResource, QUrl(name), image);
    QTextCursor cursor(document());
    for (int at : pictures_) {
        cursor.setPosition(at);
        cursor.setPosition(at + 1, QTextCursor::KeepAnchor);
        if (cursor.charFormat().toImageFormat().name() == name)
            document()->markContentsDirty(at, 1);
    }
    // The view may have widened while it was read.
    sharpen_.start();
}

void MText::Sharpen() {
    const int limit = qMax(1, width() - kSideRoom);
    for (auto it = read_.begin(); it != read_.end(); ++it) {
        const QSize size = Shown(it->natural, limit);
        const qint64 more =
            qint64(size.width()) * size.height() - qint64(it->asked.width()) * it->asked.height();
        // Only wider than it was read, and within the budget; a narrower view draws it smaller.
        if (it->asked.isValid() && !it->reading && size.width() > it->asked.width() &&
            used_ + more <= kPageBudget)
            ReadPicture(it.key(), size);
    }
}

void MText::FitPictures(QTextDocument* doc) {
    const int limit = qMax(1, width() - kSideRoom);
    QTextCursor cursor(doc);
    for (int at : pictures_) {
        cursor.setPosition(at);
        cursor.setPosition(at + 1, QTextCursor::KeepAnchor);
        QTextImageFormat format = cursor.charFormat().toImageFormat();
        if (!format.isValid())
            continue;
        const QSize size =
            Shown(QSize(format.intProperty(kNaturalWidth), format.intProperty(kNaturalHeight)), limit);
        format.setQuality(100);
        format.setWidth(size.width());
        format.setHeight(size.height());
        cursor.setCharFormat(format);
    }
    if (!read_.isEmpty())
        sharpen_.start();
}

QVariant MText::loadResource(int type, const QUrl& name) {
    // Only the course's own pictures; never the base class, which reads any local file.
    if (type != QTextDocument::ImageResource)
        return QVariant();
    // The course's pictures are read on worker threads (Arrived() hands them to the document);
    // until then, or when one cannot be read, a blank keeps the document from reading the file
    // itself, whole and on this thread, as it does when it gets nothing.
    const QString key = name.isLocalFile() ? name.toLocalFile() : name.toString();
    if (read_.contains(key) || !SafeHtml::DataFile(key, data_).isEmpty())
        return Placeholder();
    return QVariant();
}

void MText::resizeEvent(QResizeEvent* event) {
    FitPictures(document());
    QTextBrowser::resizeEvent(event);
}
