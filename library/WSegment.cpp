#include "WSegment.h"

#include <QLabel>
#include <QVBoxLayout>

#include "library/RowLook.h"
#include "library/WContent.h"
#include "library/WSegHead.h"

WSegment::WSegment(const QJsonObject& entry, const QDir& folder)
    : WSearch(entry.value("name").toString(), entry.value("desc").toString()) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    head_ = new WSegHead(this);
    layout->addWidget(head_);
    container_ = new QWidget(this);
    containerLayout_ = new QVBoxLayout(container_);
    containerLayout_->setContentsMargins(0, 7, 0, 7);
    containerLayout_->setSpacing(0);
    if (WContent::HasVisibleText(desc)) {
        descLabel_ = WContent::MakeDescLabel(desc, folder, container_);
        descLabel_->setContentsMargins(15, 0, 15, 7);
        containerLayout_->addWidget(descLabel_);
    }
    layout->addWidget(container_);
    container_->hide();
}

void WSegment::Add(WContent* item) {
    item->setParent(container_);
    containerLayout_->addWidget(item);
    items_.append(item);
}

void WSegment::SetExpanded(bool on) {
    searchOpened_ = false;
    expanded = on;
    container_->setVisible(on);
    head_->SetExpanded(on);
}

bool WSegment::search(const QString& text) {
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
