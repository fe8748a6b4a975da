/*
 * Builds a hidden sidebar screen: a styled head holding a row with a back button, a plain-text
 * title and a stretch, and under it a scroll area whose content SetContent swaps. Subclasses build
 * on the protected layouts and widgets.
 */
#include "WPane.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScroller>
#include <QScrollerProperties>
#include <QVBoxLayout>

#include "core/Settings.h"
#include "widgets/BButton.h"

WPane::WPane(QWidget* parent) : QWidget(parent) {
    hide();
    main_ = new QVBoxLayout(this);
    main_->setContentsMargins(0, 0, 0, 0);
    main_->setSpacing(0);

    auto* head = new QWidget(this);
    head->setObjectName("SHead");
    // Without this attribute a plain QWidget paints no style sheet background, so the SHead rule
    // would not show.
    head->setAttribute(Qt::WA_StyledBackground);
    head_ = new QVBoxLayout(head);
    head_->setContentsMargins(10, 14, 10, 16);
    main_->addWidget(head);

    headRow_ = new QWidget(head);
    headRowLayout_ = new QHBoxLayout(headRow_);
    headRowLayout_->setContentsMargins(0, 0, 0, 0);
    headRowLayout_->setSpacing(0);
    head_->addWidget(headRow_);

    // The arrow's icon follows the layout direction setting.
    back_ = new BButton(Settings::Get().rtl ? "a1r" : "a1l", tr("Back to Courses"), 18, 30, 0, 0, headRow_);
    headRowLayout_->addWidget(back_);
    headRowLayout_->addSpacing(3);
    title_ = new QLabel(headRow_);
    title_->setContentsMargins(0, 0, 0, 0);
    title_->setTextFormat(Qt::PlainText);  // course titles come from the server
    headRowLayout_->addWidget(title_);
    headRowLayout_->addStretch();

    scroll_ = new QScrollArea(this);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setFocusPolicy(Qt::NoFocus);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The content takes the viewport's width; with the horizontal bar off it never scrolls
    // sideways.
    scroll_->setWidgetResizable(true);
    content_ = new QWidget;
    scroll_->setWidget(content_);
    // Dragging with the left button scrolls the view kinetically; overshoot is off on both axes so
    // the content stops at its ends.
    QScroller::grabGesture(scroll_->viewport(), QScroller::LeftMouseButtonGesture);
    QScrollerProperties props = QScroller::scroller(scroll_->viewport())->scrollerProperties();
    props.setScrollMetric(QScrollerProperties::HorizontalOvershootPolicy,
                          QScrollerProperties::OvershootAlwaysOff);
    props.setScrollMetric(QScrollerProperties::VerticalOvershootPolicy,
                          QScrollerProperties::OvershootAlwaysOff);
    // The properties are a copy and take effect only once set back.
    QScroller::scroller(scroll_->viewport())->setScrollerProperties(props);
    main_->addWidget(scroll_);
}

void WPane::SetContent(QWidget* content) {
    // takeWidget gives up ownership of the old content, so it is deleted here.
    QWidget* old = scroll_->takeWidget();
    if (old)
        old->deleteLater();
    content_ = content;
    scroll_->setWidget(content);
}
