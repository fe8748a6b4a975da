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
    data_ = dataFolder;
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
    show();
    raise();
    FitPictures();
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
        if (!format.hasProperty(kNaturalWidth)) {
            const QVariant picture = document()->resource(QTextDocument::ImageResource, QUrl(format.name()));
            format.setProperty(kNaturalWidth, picture.value<QImage>().width());
        }
        format.setQuality(100);
        format.setWidth(qMin(limit, format.intProperty(kNaturalWidth)));
        cursor.setCharFormat(format);
    }
}

QVariant MText::loadResource(int type, const QUrl& name) {
    // Only the course's own pictures; never the base class, which reads any local file.
    if (type != QTextDocument::ImageResource)
        return QVariant();
    const QString file = SafeHtml::DataFile(name.isLocalFile() ? name.toLocalFile() : name.toString(), data_);
    const QImage picture = SafeHtml::LoadPicture(file);
    return picture.isNull() ? QVariant() : QVariant(picture);
}

void MText::resizeEvent(QResizeEvent* event) {
    FitPictures();
    QTextBrowser::resizeEvent(event);
}
