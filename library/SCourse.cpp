#include "SCourse.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QSet>
#include <QVBoxLayout>
#include <utility>

#include "core/Bidi.h"
#include "core/CourseJson.h"
#include "library/RowLook.h"
#include "library/SafeHtml.h"
#include "library/WExam.h"
#include "library/WMedia.h"
#include "library/WSegHead.h"
#include "library/WSegment.h"
#include "library/WText.h"
#include "widgets/BButton.h"
#include "widgets/BidiLabel.h"

SCourse::SCourse(QWidget* parent) : WSPane(parent) {
    notes_ = new BButton("notes", tr("Notes"), 18, 30, 0, 0, headRow_);
    headRowLayout_->addWidget(notes_);
    slices_.setInterval(0);
    connect(&slices_, &QTimer::timeout, this, &SCourse::NextSlice);
    burial_.setInterval(0);
    connect(&burial_, &QTimer::timeout, this, &SCourse::NextBurial);
    // Trees come and go inside one holder: taking a tree of tens of thousands of rows out of
    // the scroll area would walk every one of them.
    auto* holder = new QWidget;
    trees_ = new QVBoxLayout(holder);
    trees_->setContentsMargins(0, 0, 0, 0);
    trees_->setSpacing(0);
    SetContent(holder);
}

SCourse::~SCourse() {
    DropUnplaced(true);
}

void SCourse::Build(const QDir& folder, const QJsonObject& info, const QJsonArray& content,
                    const QJsonObject& user, std::function<void()> made) {
    ClearSearch();
    const QString courseName = info.value("name").toString();
    BidiLabel::SetText(Title(), RowLook::Elide(courseName));
    Title()->setToolTip(SafeHtml::Tip(courseName));

    // The old rows go with the old tree; nothing may keep pointers to them.
    DropUnplaced(false);
    if (layout_)
        Bury(layout_->parentWidget());
    searchText_.clear();
    searchHit_ = false;
    rows_.clear();
    items_.clear();
    placed_ = placedRows_ = 0;
    auto* root = new QWidget;
    layout_ = new QVBoxLayout(root);
    layout_->setSpacing(0);
    layout_->setContentsMargins(0, 0, 0, 10);
    layout_->addStretch();

    folder_ = folder;
    content_ = content;
    read_ = 0;
    passed_.clear();
    for (const QJsonValue& exam : user.value("exams").toArray()) passed_.insert(exam.toString());
    segment_ = nullptr;
    gate_ = nullptr;
    counter_ = 0;
    made_ = std::move(made);

    MakeSlice(kMakeRows, -1);
    PlaceSlice(kSliceRows, -1);
    trees_->addWidget(root);
    show();
    if (Pending() > 0)
        slices_.start();
    const int build = ++builds_;
    if (Unmade() == 0 && made_)
        std::exchange(made_, {})();
    if (build == builds_ && Pending() == 0)
        emit Built();
}

void SCourse::MakeSlice(int rows, qint64 ms) {
    QElapsedTimer clock;
    clock.start();
    const int start = int(order_.size());
    // Every row is made as values only; its widgets follow as it is placed.
    while (read_ < content_.size() && (rows < 0 || int(order_.size()) - start < rows) &&
           (ms < 0 || int(order_.size()) == start || clock.elapsed() < ms)) {
        const QJsonObject entry = content_.at(read_++).toObject();
        const QString type = entry.value("type").toString();
        const bool media = type == "vid" || type == "aud";
        if (CourseJson::Int(entry.value("stat")) == 0 || (media && entry.value("cdn").toArray().isEmpty()))
            continue;
        if (type == "seg") {
            segment_ = new WSegment(entry, folder_);
            rows_.append(segment_);
            order_.append(segment_);
            continue;
        }
        ++counter_;
        WContent* item = nullptr;
        if (media) {
            item = new WMedia(counter_, entry, segment_, gate_, folder_, this);
        } else if (type == "txt" || type == "dls") {
            item = new WText(counter_, entry, segment_, gate_, folder_);
        } else if (type == "exm") {
            auto* exam = new WExam(counter_, entry, segment_, gate_,
                                   passed_.contains(entry.value("_id").toString()), folder_);
            item = exam;
            if (exam->prerequisite)
                gate_ = exam;
        } else {
            continue;  // the number stays used, so the list shows a gap
        }
        items_.append(item);
        order_.append(item);
        if (!segment_)
            rows_.append(item);
    }
}

void SCourse::PlaceSlice(int rows, qint64 ms) {
    QElapsedTimer clock;
    clock.start();
    WSearch* touched = nullptr;  // the top-level row the last placed rows went into
    QList<WSearch*> research;
    const int start = placed_;
    const int end = qMin(int(order_.size()), placed_ + rows);
    while (placed_ < end && (ms < 0 || placed_ == start || clock.elapsed() < ms)) {
        WSearch* row = order_[placed_++];
        auto* item = qobject_cast<WContent*>(row);
        if (item && item->segment) {
            item->segment->Add(item);
        } else {
            if (item)
                item->Realize();
            else
                static_cast<WSegment*>(row)->Realize();
            layout_->insertWidget(layout_->count() - 1, row);  // before the stretch
            ++placedRows_;
        }
        WSearch* top = item && item->segment ? item->segment : row;
        if (top != touched)
            research.append(top);
        touched = top;
        // Each row's layouts post a layout request, and Qt compares every new one with all
        // still pending: delivering them now and then keeps a long course from taking
        // quadratic time.
        if (placed_ % kFlushRows == 0)
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    }
    if (searchText_.isEmpty())
        return;
    // Rows placed under a search take it as they come; a segment with new items is searched again.
    for (WSearch* row : research) searchHit_ = row->search(searchText_) || searchHit_;
    SetNoResults(!searchHit_);
}

void SCourse::NextSlice() {
    if (Unmade() > 0) {
        MakeSlice(-1, kSliceMs);
        const int build = builds_;
        if (Unmade() == 0 && made_)
            std::exchange(made_, {})();
        if (build != builds_)
            return;  // made built another course, which runs its own slices
    }
    // A hidden screen (a closed course, the notes shown instead) places nothing until it shows.
    if (isVisible() && placed_ < order_.size())
        PlaceSlice(kSliceRows, kSliceMs);
    if (Pending() == 0) {
        slices_.stop();
        emit Built();
    } else if (Unmade() == 0 && !isVisible()) {
        slices_.stop();
    }
}

void SCourse::showEvent(QShowEvent* event) {
    WSPane::showEvent(event);
    if (Pending() > 0)
        slices_.start();
}

void SCourse::DropUnplaced(bool now) {
    slices_.stop();
    made_ = {};
    content_ = QJsonArray();
    read_ = 0;
    for (int i = placed_; i < order_.size(); ++i) {
        if (now)
            delete order_[i];
        else
            order_[i]->deleteLater();
    }
    order_.clear();
    placed_ = 0;
}

void SCourse::Bury(QWidget* tree) {
    if (!tree)
        return;
    tree->hide();
    delete tree->layout();  // rows then leave no layout to search through
    buried_.append(tree);
    burial_.start();
}

void SCourse::NextBurial() {
    QElapsedTimer clock;
    clock.start();
    while (!buried_.isEmpty() && clock.elapsed() < kSliceMs) {
        QWidget* tree = buried_.first();
        const QList<QWidget*> rows =
            tree ? tree->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly) : QList<QWidget*>();
        if (rows.isEmpty()) {
            delete tree;
            buried_.removeFirst();
            continue;
        }
        for (QWidget* row : rows) {
            delete row;
            if (clock.elapsed() >= kSliceMs)
                break;
        }
    }
    if (buried_.isEmpty())
        burial_.stop();
}

void SCourse::search(const QString& text) {
    searchText_ = text;
    bool any = false;
    for (int i = 0; i < placedRows_; ++i) any = rows_[i]->search(text) || any;
    searchHit_ = any;
    SetNoResults(!any && !text.isEmpty());
}

WContent* SCourse::After(const WContent* item) const {
    return WContent::After(items_, item);
}

QList<int> SCourse::Expanded() const {
    QList<int> out;
    int index = 0;
    for (WSearch* row : rows_)
        if (auto* segment = qobject_cast<WSegment*>(row)) {
            if (segment->expanded)
                out.append(index);
            ++index;
        }
    return out;
}

void SCourse::ShowProgress(const QHash<QByteArray, Progress::Item>& records) {
    for (WContent* item : items_) {
        const Progress::Item record = records.value(item->id);
        if (item->kind == WContent::Exam) {
            item->ShowProgress(static_cast<WExam*>(item)->passed, 0);
        } else {
            // Short of done, the line never reads full.
            const int percent =
                item->duration > 0 ? qMin(99, int(qint64(record.seen) * 100 / item->duration)) : 0;
            item->ShowProgress(record.done, percent);
        }
        item->ShowLock();
    }
    // Counted from the whole course: a segment's own list holds only the items placed so far.
    QHash<WSegment*, int> done, total;
    for (WContent* item : items_)
        if (item->segment) {
            total[item->segment] += 1;
            done[item->segment] += item->Done() ? 1 : 0;
        }
    for (WSearch* row : rows_)
        if (auto* segment = qobject_cast<WSegment*>(row))
            segment->SetCount(done.value(segment), total.value(segment));
}

int SCourse::DoneCount() const {
    int done = 0;
    for (WContent* item : items_) done += item->Done() ? 1 : 0;
    return done;
}

WContent* SCourse::Find(const QByteArray& id) const {
    if (id.isEmpty())
        return nullptr;
    for (WContent* item : items_)
        if (item->id == id)
            return item;
    return nullptr;
}

void SCourse::Expand(const QList<int>& segments) {
    int index = 0;
    for (WSearch* row : rows_)
        if (auto* segment = qobject_cast<WSegment*>(row))
            if (segments.contains(index++))
                segment->SetExpanded(true);
}
