#include "MText.h"

#include <QRegularExpression>
#include <QScrollBar>
#include <QScroller>
#include <QScrollerProperties>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>

#include "library/SafeHtml.h"
#include "library/WText.h"
#include "platform/Platform.h"

namespace {
constexpr int kLineHeight = 125;  // percent: articles written for the web read tight otherwise
const char* const kStyle = "pre {white-space: normal}";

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

QTextBlockFormat LineHeight() {
    QTextBlockFormat format;
    format.setLineHeight(kLineHeight, QTextBlockFormat::ProportionalHeight);
    return format;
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
    document()->setDefaultStyleSheet(kStyle);
    document()->setDocumentMargin(20);
    hide();
}

QString MText::Tidy(QString html) {
    static const QRegularExpression breakBefore("<br/?>\\s*<(pre|img)");
    return html.replace(breakBefore, "<\\1");
}

void MText::CheckEnd() {
    const QScrollBar* bar = verticalScrollBar();
    if (ended_ || !isVisible() || bar->value() < bar->maximum())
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
    // The view lays the article out once shown; one that fits has its end in sight from the start.
    QTimer::singleShot(0, this, &MText::CheckEnd);
    pictures_.clear();
    if (page_)
        *page_ = true;
    page_ = std::make_shared<std::atomic_bool>(false);
    read_.clear();
    used_ = 0;
    pending_ = 0;
    data_ = dataFolder;
    // Pictures handed to the document stay there across setHtml; the clearing lets them go.
    document()->clear();
    // Cut before the tidying too: whatever passes the limits is well within this.
    const int most = SafeHtml::kArticle.chars;
    setHtml(SafeHtml::Clean("<h2 style='text-align: center;'>" + name.left(most).toHtmlEscaped() + "</h2>" +
                                Tidy(html.left(most)),
                            data_, SafeHtml::kArticle, kStyle));
    FindPictures();

    QTextCursor cursor(document());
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
    QTextBlockFormat centred;
    centred.setTopMargin(5);
    centred.setBottomMargin(10);
    centred.setAlignment(Qt::AlignCenter);
    // From the last picture back, so a break never moves a picture still to be handled.
    for (int i = pictures_.size() - 1; i >= 0; --i) {
        const int at = pictures_[i];
        if (i + 1 >= pictures_.size() || pictures_[i + 1] != at + 1) {
            cursor.setPosition(at + 1);
            cursor.insertBlock(LineHeight());
        }
        cursor.setPosition(at);
        cursor.insertBlock(centred);
    }
    FindPictures();
    PlanPictures();
    show();
    raise();
    FitPictures();
}

void MText::PlanPictures() {
    const int limit = qMax(1, width() - kSideRoom);
    QTextCursor cursor(document());
    QList<int> over;
    for (int at : pictures_) {
        cursor.setPosition(at);
        cursor.setPosition(at + 1, QTextCursor::KeepAnchor);
        QTextImageFormat format = cursor.charFormat().toImageFormat();
        const QString name = format.name();
        if (!read_.contains(name)) {
            // The cleaning kept only pictures of the course whose header is within the caps.
            const QSize natural = PictureLoader::Announced(name);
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
        FindPictures();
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

void MText::FindPictures() {
    pictures_.clear();
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.charFormat().isImageFormat())
                for (int i = 0; i < fragment.length(); ++i) pictures_.append(fragment.position() + i);
        }
}

void MText::FitPictures() {
    const int limit = qMax(1, width() - kSideRoom);
    QTextCursor cursor(document());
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
    FitPictures();
    QTextBrowser::resizeEvent(event);
}
