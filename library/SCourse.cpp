#include "SCourse.h"

#include <QCoreApplication>
#include <QLabel>
#include <QSet>
#include <QVBoxLayout>

#include "app/core/Bidi.h"
#include "app/core/CourseJson.h"
#include "library/RowLook.h"
#include "library/SafeHtml.h"
#include "library/WExam.h"
#include "library/WMedia.h"
#include "library/WSegHead.h"
#include "library/WSegment.h"
#include "library/WText.h"
#include "overlays/BButton.h"

SCourse::SCourse(QWidget* parent) : WSPane(parent) {
    notes_ = new BButton("notes", tr("Notes"), 18, 30, 0, 0, headRow_);
    headRowLayout_->addWidget(notes_);
}

void SCourse::Build(const QDir& folder, const QJsonObject& info, const QJsonArray& content,
                    const QJsonObject& user) {
    ClearSearch();
    const QString courseName = info.value("name").toString();
    Bidi::SetText(Title(), RowLook::Elide(courseName));
    Title()->setToolTip(SafeHtml::Tip(courseName));

    // The old rows go with the old content widget; nothing may keep pointers to them.
    rows_.clear();
    items_.clear();
    auto* root = new QWidget;
    layout_ = new QVBoxLayout(root);
    layout_->setSpacing(0);
    layout_->setContentsMargins(0, 0, 0, 10);

    QSet<QString> passed;
    for (const QJsonValue& exam : user.value("exams").toArray()) passed.insert(exam.toString());

    WSegment* segment = nullptr;
    WExam* gate = nullptr;
    int counter = 0;
    for (const QJsonValue& value : content) {
        const QJsonObject entry = value.toObject();
        const QString type = entry.value("type").toString();
        const bool media = type == "vid" || type == "aud";
        if (CourseJson::Int(entry.value("stat")) == 0 || (media && entry.value("cdn").toArray().isEmpty()))
            continue;
        if (type == "seg") {
            segment = new WSegment(entry, folder);
            layout_->addWidget(segment);
            rows_.append(segment);
            continue;
        }
        ++counter;
        WContent* item = nullptr;
        if (media) {
            item = new WMedia(counter, entry, segment, gate, folder, this);
        } else if (type == "txt" || type == "dls") {
            item = new WText(counter, entry, segment, gate, folder);
        } else if (type == "exm") {
            auto* exam = new WExam(counter, entry, segment, gate,
                                   passed.contains(entry.value("_id").toString()), folder);
            item = exam;
            if (exam->prerequisite)
                gate = exam;
        } else {
            continue;  // the number stays used, so the list shows a gap
        }
        items_.append(item);
        // Each row's layouts post a layout request, and Qt compares every new one with all
        // still pending: delivering them now and then keeps a long course from taking
        // quadratic time.
        if (items_.size() % kFlushRows == 0)
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        if (segment) {
            segment->Add(item);
        } else {
            layout_->addWidget(item);
            rows_.append(item);
        }
    }
    layout_->addStretch();
    SetContent(root);
    show();
}

void SCourse::search(const QString& text) {
    bool any = false;
    for (WSearch* row : rows_) any = row->search(text) || any;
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
    for (WSearch* row : rows_)
        if (auto* segment = qobject_cast<WSegment*>(row)) {
            int done = 0;
            for (WContent* item : segment->Items()) done += item->Done() ? 1 : 0;
            segment->Head()->SetCount(done, segment->Items().size());
        }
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
