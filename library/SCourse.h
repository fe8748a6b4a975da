#pragma once

#include <QDir>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <functional>

#include "core/Progress.h"
#include "widgets/WSPane.h"

class BButton;
class QVBoxLayout;
class WContent;
class WExam;
class WSearch;
class WSegment;

// The open course: its title in the head, then its segments and items.
class SCourse : public WSPane {
    Q_OBJECT
public:
    explicit SCourse(QWidget* parent = nullptr);
    ~SCourse() override;

    // Replaces the tree with one built from the course's documents and shows the screen. The
    // first kMakeRows rows are made and kSliceRows placed at once; the rest are made a slice per
    // turn of the event loop, shown or not, and placed a slice per turn while the screen shows,
    // so a long course never holds the window. Rows, Items, Find and After answer for the whole
    // course once made has been called: before Build returns when the course is short. A new
    // Build drops what the old one had not placed, and its made.
    void Build(const QDir& folder, const QJsonObject& info, const QJsonArray& content,
               const QJsonObject& user, std::function<void()> made = {});
    // Entries still to be read into rows; 0 once every row exists.
    int Unmade() const { return int(content_.size()) - read_; }
    // Entries still to be read or placed; 0 once the whole tree shows.
    int Pending() const { return Unmade() + int(order_.size()) - placed_; }
    // Old trees still being deleted.
    int Burying() const { return int(buried_.size()); }

    void search(const QString& text) override;

    // The top-level rows in order: segments and the items before the first segment.
    QList<WSearch*> Rows() const { return rows_; }
    // Every item built, in number order.
    QList<WContent*> Items() const { return items_; }
    QVBoxLayout* Layout() const { return layout_; }
    // Opens the course's notes.
    BButton* NotesButton() const { return notes_; }
    // The item that follows this one in course order, across segments; items that can never
    // open are passed over. None after the last.
    WContent* After(const WContent* item) const;
    // The segments shown unfolded, by their place among the segments, and the same unfolded again.
    QList<int> Expanded() const;
    void Expand(const QList<int>& segments);

    // Marks every row with what the learner has done (exams by their pass, the others by the
    // records given) and counts the done items of each segment; the lock marks follow the passes.
    void ShowProgress(const QHash<QByteArray, Progress::Item>& records);
    // Items done, of all items, as last shown.
    int DoneCount() const;
    // The item with this id, if the course has it.
    WContent* Find(const QByteArray& id) const;

    // Rows made by Build itself; rows placed per slice at most; the time making, and placing,
    // may take in a slice after the first.
    static constexpr int kMakeRows = 500;
    static constexpr int kSliceRows = 200;
    static constexpr int kSliceMs = 20;

signals:
    // The last row of the tree was placed.
    void Built();

protected:
    void showEvent(QShowEvent* event) override;

private:
    static constexpr int kFlushRows = 50;  // pending requests stay few, flushes stay rare

    // Reads entries into rows, values only, until `rows` are made or, when ms >= 0, ms have gone.
    void MakeSlice(int rows, qint64 ms);
    // Places made rows in course order until `rows` are placed or, when ms >= 0, ms have gone.
    void PlaceSlice(int rows, qint64 ms);
    void NextSlice();
    // Rows of the last build not yet placed belong to no widget: deleted here.
    void DropUnplaced(bool now);
    // An old tree, out of sight, is deleted a slice of rows per turn: tens of thousands of rows
    // at once would hold the window for a second.
    void Bury(QWidget* tree);
    void NextBurial();

    QVBoxLayout* layout_ = nullptr;
    BButton* notes_;
    QList<WSearch*> rows_;
    QList<WContent*> items_;
    // What making needs from one entry to the next.
    QDir folder_;
    QJsonArray content_;
    int read_ = 0;  // of content_
    QSet<QString> passed_;
    WSegment* segment_ = nullptr;  // the segment the next items go into
    WExam* gate_ = nullptr;        // the prerequisite exam before the next items
    int counter_ = 0;              // the last item number given
    std::function<void()> made_;
    int builds_ = 0;  // so that a slice sees a build begun by made

    QList<WSearch*> order_;  // every row made, in course order, each segment before its items
    int placed_ = 0;         // of order_
    int placedRows_ = 0;     // of rows_
    QTimer slices_;
    QVBoxLayout* trees_;               // holds the tree shown and those still being deleted
    QList<QPointer<QWidget>> buried_;  // old trees still being deleted, oldest first
    QTimer burial_;
    QString searchText_;  // the search in force, applied to rows as they are placed
    bool searchHit_ = false;
};
