#include "WSegment.h"

#include <QLabel>
#include <QVBoxLayout>

#include "library/RowLook.h"
#include "library/SafeHtml.h"
#include "library/WContent.h"
#include "library/WSegHead.h"

WSegment::WSegment(const QJsonObject& entry, const QDir& folder)
    : WSearch(entry.value("name").toString(), entry.value("desc").toString()), folder_(folder) {
    setAttribute(Qt::WA_WState_Polished);  // polished once made, as an item is
}

void WSegment::Realize() {
    // Made as the segment is placed: a long course makes its rows a slice at a time.
    if (head_)
        return;
    setAttribute(Qt::WA_WState_Polished, false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    head_ = new WSegHead(this);
    layout->addWidget(head_);
    container_ = new QWidget(this);
    containerLayout_ = new QVBoxLayout(container_);
    containerLayout_->setContentsMargins(0, 7, 0, 7);
    containerLayout_->setSpacing(0);
    if (const SafeHtml::Cleaned cleaned = WContent::Description(desc, folder_, true);
        WContent::HasVisibleText(cleaned)) {
        descLabel_ = WContent::MakeDescLabel(cleaned, container_);
        descLabel_->setContentsMargins(15, 0, 15, 7);
        containerLayout_->addWidget(descLabel_);
    }
    layout->addWidget(container_);
    container_->setVisible(expanded);
    head_->SetExpanded(expanded);
    if (count_[1] >= 0)
        head_->SetCount(count_[0], count_[1]);
}

void WSegment::Add(WContent* item) {
    Realize();
    item->Realize();
    item->setParent(container_);
    containerLayout_->addWidget(item);
    items_.append(item);
}

void WSegment::SetExpanded(bool on) {
    searchOpened_ = false;
    expanded = on;
    if (!head_)
        return;
    container_->setVisible(on);
    head_->SetExpanded(on);
}

void WSegment::SetCount(int done, int total) {
    count_[0] = done;
    count_[1] = total;
    if (head_)
        head_->SetCount(done, total);
}

bool WSegment::search(const QString& text) {
    Realize();
    bool any = false;
    for (WContent* item : items_) any = item->search(text) || any;
    const bool hits = any && !text.isEmpty();
    const bool visible = any || Matches(text);
    RowLook::Mark(head_->Name(), text);
    // A hit inside shows at once; the segment folds again when the search that opened it ends,
    // unless it was unfolded since (by the learner, or for the open item).
    if (hits && !expanded) {
        SetExpanded(true);
        searchOpened_ = true;
    } else if (!hits && searchOpened_) {
        SetExpanded(false);
    }
    setVisible(visible);
    return visible;
}
