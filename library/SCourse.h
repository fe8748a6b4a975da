#pragma once

#include <QDir>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>

#include "app/core/Progress.h"
#include "overlays/WSPane.h"

class BButton;
class QVBoxLayout;
class WContent;
class WSearch;
class WSegment;

// The open course: its title in the head, then its segments and items.
class SCourse : public WSPane {
    Q_OBJECT
public:
    explicit SCourse(QWidget* parent = nullptr);

    // Replaces the tree with one built from the course's documents and shows the screen.
    void Build(const QDir& folder, const QJsonObject& info, const QJsonArray& content,
               const QJsonObject& user);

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

private:
    static constexpr int kFlushRows = 50;  // pending requests stay few, flushes stay rare

    QVBoxLayout* layout_ = nullptr;
    BButton* notes_;
    QList<WSearch*> rows_;
    QList<WContent*> items_;
};
