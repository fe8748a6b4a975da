#pragma once

#include <QWidget>

class QGraphicsOpacityEffect;
class QLabel;
class WSegment;

// A segment's heading: its name and the arrow; a left click folds or unfolds the segment.
class WSegHead : public QWidget {
    Q_OBJECT
public:
    explicit WSegHead(WSegment* segment);

    // Sets the arrow picture only.
    void SetExpanded(bool expanded);
    // While its segment holds the active item the heading ignores clicks and dims its arrow.
    void SetCollapsible(bool collapsible);
    // "n of m done" beside the arrow; nothing for a segment without items.
    void SetCount(int done, int total);

    bool Collapsible() const { return collapsible_; }
    QLabel* Name() const { return name_; }
    QLabel* Arrow() const { return arrow_; }
    QLabel* Count() const { return count_; }
    double ArrowOpacity() const;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    // Enter and Space fold or unfold; the arrow towards the reading end unfolds, the one back
    // folds (mirrored in a right-to-left interface); Up and Down move along the tree.
    void keyPressEvent(QKeyEvent* event) override;

private:
    WSegment* const segment_;
    QLabel* name_;
    QLabel* arrow_;
    QLabel* count_ = nullptr;
    QGraphicsOpacityEffect* opacity_;
    bool collapsible_ = true;
};
