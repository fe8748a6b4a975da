/*
 * Paints the bar itself, each stretch between chapter starts in three layers (background,
 * downloaded, played), then has the style draw only the handle. The downloaded fraction also
 * limits the mouse: presses past it are ignored and drags are held at it. Chapter starts drive
 * both the gaps in the bar and the tooltip naming the chapter under the pointer.
 */
#include "WSlider.h"

#include <QApplication>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOptionSlider>
#include <QTextDocument>
#include <QToolTip>
#include <cmath>

#include "core/BuildSettings.h"
#include "widgets/SClickable.h"
#include "widgets/StyleSheet.h"

const QColor WSlider::kBackground("#555");
const QColor WSlider::kDownloaded("#CCC");

WSlider::WSlider(int minimum, int maximum, int value, QWidget* parent)
    : QSlider(Qt::Horizontal, parent), played_(BuildSettings::Get().accent) {
    setFocusPolicy(Qt::NoFocus);
    setRange(minimum, maximum);
    setValue(value);
    // A new instance of the application's current style, wrapped in SClickable and parented to the
    // slider so it is deleted with it.
    auto* style = new SClickable(QStyleFactory::create(QApplication::style()->objectName()));
    style->setParent(this);
    setStyle(style);
}

void WSlider::SetDownloaded(int seconds) {
    // For example 300 seconds of a 600 maximum gives 0.5; a zero maximum gives 0.
    fraction_ = maximum() == 0 ? 0 : double(seconds) / maximum();
    update();
}

void WSlider::SetChapters(const QList<MediaChapter>& chapters) {
    chapters_ = chapters;
    update();
}

void WSlider::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const int w = width();
    const int top = height() / 2 - 1;  // the bar is rows top and top + 1
    // Pixels per unit of value; a maximum below 2 counts as 1.
    const double unit = w / double(maximum() < 2 ? 1 : maximum());
    const int downloaded = int(std::lround(w * fraction_));
    const int played = int(std::lround(value() * unit));
    const auto fill = [&](int from, int to, const QColor& colour) {
        if (to >= from)
            painter.fillRect(QRect(QPoint(from, top), QPoint(to, top + 1)), colour);
    };
    // One stretch of bar from column m, n columns long.
    const auto stretch = [&](int m, int n) {
        // Ends are inclusive, so n columns end at m + n - 1; when the downloaded or played end
        // lies before m the end falls below m and that layer is skipped.
        fill(m, m + n - 1, kBackground);
        fill(m, m + std::min(n, downloaded - m) - 1, kDownloaded);
        fill(m, m + std::max(0, std::min(n, played - m)) - 1, played_);
    };
    int m = 0;
    for (const MediaChapter& chapter : chapters_) {
        const int a = int(std::lround(chapter.start * unit));
        // With w 300 and maximum 600, a chapter at 120 lands on column 60: this stretch ends at
        // 58, columns 59 and 60 stay unpainted, and the next starts at 61.
        stretch(m, a - m - 1);
        m = a + 1;
    }
    stretch(m, w - m);

    QStyleOptionSlider option;
    initStyleOption(&option);
    option.subControls = QStyle::SC_SliderHandle;
    style()->drawComplexControl(QStyle::CC_Slider, &option, &painter, this);
    // The bar paints itself, so the style sheet's focus ring is drawn here (the settings' slider).
    if (hasFocus()) {
        painter.setPen(QPen(StyleSheet::Focus(BuildSettings::Get()), 2));
        painter.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
    }
}

void WSlider::mousePressEvent(QMouseEvent* event) {
    // Nothing to play there yet.
    if (std::lround(event->localPos().x()) >= width() * fraction_) {
        event->ignore();
        return;
    }
    QSlider::mousePressEvent(event);
}

void WSlider::mouseMoveEvent(QMouseEvent* event) {
    const double limit = width() * fraction_;
    if (event->localPos().x() <= limit)
        return QSlider::mouseMoveEvent(event);
    const QPointF local(limit, event->localPos().y());
    // The same event moved to the downloaded edge, so a drag past it holds the handle there.
    QMouseEvent clamped(event->type(), local, mapToGlobal(local.toPoint()), event->button(), event->buttons(),
                        event->modifiers());
    QSlider::mouseMoveEvent(&clamped);
}

bool WSlider::event(QEvent* event) {
    if (event->type() != QEvent::ToolTip || chapters_.isEmpty() || maximum() <= 0)
        return QSlider::event(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    // A blank first, so the tip moves to the pointer even when the title stays the same.
    QToolTip::showText(help->globalPos(), " ", this);
    const MediaChapter* found = nullptr;
    // The last chapter in the list whose start lies at or left of the pointer; with chapters in
    // start order that is the one under it. When none is found the blank tip stays.
    for (const MediaChapter& chapter : chapters_)
        if (std::lround((width() - 2) * double(chapter.start) / maximum()) <= help->pos().x())
            found = &chapter;
    if (found)
        QToolTip::showText(help->globalPos(),
                           Qt::mightBeRichText(found->name)
                               ? "<span>" + found->name.toHtmlEscaped() + "</span>"
                               : found->name,
                           this);
    return true;
}
