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

    // Makes the heading, the container and the description once; a segment holds only its
    // values before, so that a long course is made a slice at a time.
    void Realize();
    // Places item, made, at the end of the container.
    void Add(WContent* item);
    // Shows or hides the container and turns the arrow (once made).
    void SetExpanded(bool expanded);

    // The heading's done count, kept until the heading is made.
    void SetCount(int done, int total);

    // Items decide their own visibility; a segment holding a hit unfolds.
    bool search(const QString& text) override;

    // Null until made.
    WSegHead* Head() const { return head_; }
    QWidget* Container() const { return container_; }
    QLabel* DescLabel() const { return descLabel_; }
    // The items placed so far.
    QList<WContent*> Items() const { return items_; }

    bool expanded = false;
    bool holdsActive = false;  // its heading may not fold while an item of it is open

private:
    const QDir folder_;
    WSegHead* head_ = nullptr;
    QWidget* container_ = nullptr;
    QVBoxLayout* containerLayout_ = nullptr;
    int count_[2] = {0, -1};
    QLabel* descLabel_ = nullptr;
    QList<WContent*> items_;
    bool searchOpened_ = false;  // unfolded by a search, not by the learner
};
