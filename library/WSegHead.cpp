/*
 * Builds a segment's heading row from an elided name, a done count added on first use, and an
 * arrow. The arrow's picture shows the fold state and its opacity shows whether the heading may
 * fold. Clicks, Enter, Space and the arrow keys fold only through WSegment::SetExpanded, which
 * calls SetExpanded here to turn the arrow, so the heading keeps no fold state of its own.
 */
#include "WSegHead.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>

#include "core/Bidi.h"
#include "core/BuildSettings.h"
#include "library/RowKeys.h"
#include "library/RowLook.h"
#include "library/SafeHtml.h"
#include "library/WSegment.h"
#include "widgets/Accessible.h"
#include "widgets/BidiLabel.h"

WSegHead::WSegHead(WSegment* segment) : QWidget(segment), segment_(segment) {
    setObjectName("head");
    setCursor(Qt::PointingHandCursor);
    RowKeys::MakeRow(this);
    Accessible::SetRole(this, QAccessible::TreeItem);
    setAccessibleName(segment->name);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(15, 15, 15, 0);
    layout->setSpacing(0);
    name_ = new QLabel(this);
    name_->setObjectName("name");
    name_->setTextFormat(Qt::PlainText);
    BidiLabel::SetText(name_, RowLook::Elide(segment->name));
    // The label shows the elided name, while the tooltip carries the full one.
    name_->setToolTip(SafeHtml::Tip(segment->name));
    // The done count beside it may leave less room than the elided name needs: clipped then,
    // never widening the list past the sidebar.
    name_->setMinimumWidth(1);
    layout->addWidget(name_, 1);
    arrow_ = new QLabel(this);
    opacity_ = new QGraphicsOpacityEffect(arrow_);
    opacity_->setOpacity(1.0);
    arrow_->setGraphicsEffect(opacity_);
    layout->addWidget(arrow_);
    // Starts folded; WSegment::Realize then sets the segment's real state.
    SetExpanded(false);
}

void WSegHead::SetExpanded(bool expanded) {
    arrow_->setPixmap(RowLook::Icon((expanded ? "d" : "u") + BuildSettings::Get().iconVariant));
    Accessible::SetExpanded(this, expanded);
}

void WSegHead::SetCount(int done, int total) {
    if (!count_) {
        count_ = new QLabel(this);
        count_->setObjectName("count");
        count_->setContentsMargins(8, 0, 8, 0);
        // Inserted at the arrow's index, so the row reads name, count, arrow.
        static_cast<QHBoxLayout*>(layout())->insertWidget(layout()->indexOf(arrow_), count_);
    }
    count_->setText(tr("%1 of %2 done").arg(done).arg(total));
    // A total of 0 or less hides the count and clears the accessible description with it.
    count_->setVisible(total > 0);
    setAccessibleDescription(total > 0 ? count_->text() : QString());
}

void WSegHead::SetCollapsible(bool collapsible) {
    collapsible_ = collapsible;
    // 0.999 rather than 1.0 keeps the effect from switching itself off and re-rendering.
    opacity_->setOpacity(collapsible ? 0.999 : 0.3);
}

double WSegHead::ArrowOpacity() const {
    return opacity_->opacity();
}

void WSegHead::keyPressEvent(QKeyEvent* event) {
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const int key = event->key();
    if (RowKeys::Activates(event)) {
        if (collapsible_)
            segment_->SetExpanded(!segment_->expanded);
    } else if (key == Qt::Key_Left || key == Qt::Key_Right) {
        // Right unfolds and Left folds left to right; comparing with rtl swaps them right to left.
        // The fold changes only when it differs, so Right on an open segment does nothing.
        const bool unfold = (key == Qt::Key_Right) != rtl;
        if (collapsible_ && unfold != segment_->expanded)
            segment_->SetExpanded(unfold);
    } else if (!RowKeys::Move(this, event)) {
        // Keys handled neither here nor by RowKeys::Move get the default handling.
        QWidget::keyPressEvent(event);
    }
}

void WSegHead::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && collapsible_)
        segment_->SetExpanded(!segment_->expanded);
    // Accepted even when the heading may not fold, so the release never passes on to the parent.
    event->accept();
}
