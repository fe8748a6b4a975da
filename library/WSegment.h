#pragma once

#include <QDir>
#include <QJsonObject>

#include "library/WSearch.h"

class QLabel;
class QVBoxLayout;
class WContent;
class WSegHead;

// A heading that groups the items after it; starts collapsed.
class WSegment : public WSearch {
    Q_OBJECT
public:
    WSegment(const QJsonObject& entry, const QDir& folder);

    void Add(WContent* item);
    // Shows or hides the container and turns the arrow.
    void SetExpanded(bool expanded);

    // Items decide their own visibility; a segment holding a hit unfolds.
    bool search(const QString& text) override;

    WSegHead* Head() const { return head_; }
    QWidget* Container() const { return container_; }
    QLabel* DescLabel() const { return descLabel_; }
    QList<WContent*> Items() const { return items_; }

    bool expanded = false;
    bool holdsActive = false;  // its heading may not fold while an item of it is open

private:
    WSegHead* head_;
    QWidget* container_;
    QVBoxLayout* containerLayout_;
    QLabel* descLabel_ = nullptr;
    QList<WContent*> items_;
    bool searchOpened_ = false;  // unfolded by a search, not by the learner
};
