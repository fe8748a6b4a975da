/*
 * Lists a caption track's cues as rows, highlights the cue playing now, greys those past the
 * downloaded part, filters them by a search text and asks for a seek when a row is clicked. The
 * model keeps its own copy of the cues and, while a filter is set, the indices of the cues that
 * pass. The pane follows its Captions through three signals: a whole new list resets the model,
 * appended cues extend it and a new current cue moves the highlight. The downloaded seconds come
 * in from outside through SetDownloaded. Reveal centres the highlighted row, retrying on a timer
 * until the batched layout has reached it.
 */
#include "STranscript.h"

#include <QAbstractListModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QLocale>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>
#include <QVector>
#include <algorithm>
#include <cmath>

#include "core/Bidi.h"
#include "engine/Captions.h"
#include "widgets/BButton.h"
#include "widgets/StyleSheet.h"

namespace {
const QColor kCurrent(255, 255, 255, 46);  // behind the cue playing now
const QColor kText("#FFF");
const QColor kUnreachable("#888");  // cues not downloaded yet
// Rows the list lays out per turn of the event loop: each is a wrapped paragraph to measure.
constexpr int kLayoutBatch = 200;
// ms between looks for the marked row while the list is still laying its rows out.
constexpr int kRevealRetry = 20;
}  // namespace

// The rows: the cues that pass the filter, their text made when the list asks for it, so a row
// costs what its cue costs and a change of the playing cue or the downloaded part redraws only.
class STranscript::Model : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    // Only the root has children; while a filter is set the count is the number of passing cues.
    int rowCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : (filtered_ ? shown_.size() : cues_.size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        // CueOf checks the row against the current count, so an index from before a reset gives -1
        // and an empty value.
        const int cue = CueOf(index.row());
        if (!index.isValid() || cue < 0)
            return QVariant();
        const Cue& c = cues_[cue];
        switch (role) {
            case Qt::DisplayRole: {
                QString text = c.text;
                // The row shows the cue on one line; the tooltip keeps its line breaks.
                text.replace('\n', ' ');
                // The time reads left to right beside a cue in either direction.
                return Bidi::Isolate(Time(c.start)) + "   " + Bidi::Name(text);
            }
            case Qt::ToolTipRole:
                return c.text;
            case Qt::ForegroundRole:
                return Reachable(cue) ? kText : kUnreachable;
            case Qt::BackgroundRole:
                return cue == marked_ ? QVariant(kCurrent) : QVariant();
            default:
                return QVariant();
        }
    }

    const QVector<Cue>& Cues() const { return cues_; }
    int CueOf(int row) const {
        if (row < 0 || row >= rowCount(QModelIndex()))
            return -1;
        return filtered_ ? shown_[row] : row;
    }
    int RowOf(int cue) const {
        if (cue < 0 || cue >= cues_.size())
            return -1;
        if (!filtered_)
            return cue;
        // shown_ is ascending because Select and Append both add cues in order, so a binary search
        // finds the row; a cue the filter left out gives -1. Example: shown_ {2, 5, 9}, cue 5
        // gives row 1 and cue 6 gives -1.
        const auto at = std::lower_bound(shown_.begin(), shown_.end(), cue);
        return at != shown_.end() && *at == cue ? int(at - shown_.begin()) : -1;
    }
    bool Reachable(int cue) const {
        // The start is floored to whole seconds before the comparison: a cue at 12.7 s is
        // reachable once downloaded_ is 12.
        return cue >= 0 && cue < cues_.size() && int(std::floor(cues_[cue].start)) <= downloaded_;
    }

    void Reset(const QList<Cue>& cues, int marked) {
        beginResetModel();
        cues_ = cues.toVector();
        marked_ = marked;
        Select();
        endResetModel();
    }
    // first is the index of the first new cue in cues, and cues_ must already hold the ones before
    // it. The passing cues are counted before the insert so that begin and end cover only the rows
    // that appear; with no filter every cue passes.
    void Append(const QList<Cue>& cues, int first) {
        QVector<int> rows;
        for (int i = first; i < cues.size(); ++i)
            if (Passes(cues[i]))
                rows.append(i);
        // Example: 10 rows shown and 3 new passing cues insert rows 10 to 12.
        const int from = rowCount(QModelIndex());
        if (!rows.isEmpty())
            beginInsertRows(QModelIndex(), from, from + rows.size() - 1);
        // Every new cue joins cues_, passing or not, so cue indices stay those of Captions.
        for (int i = first; i < cues.size(); ++i) cues_.append(cues[i]);
        if (filtered_)
            shown_ += rows;
        if (!rows.isEmpty())
            endInsertRows();
    }
    void SetFilter(const QString& wanted) {
        beginResetModel();
        wanted_ = wanted;
        Select();
        endResetModel();
    }
    void SetDownloaded(int seconds) {
        if (seconds == downloaded_)
            return;
        downloaded_ = seconds;
        // Any row's colour may change; with no rows, last is -1 and nothing is emitted.
        Changed(0, rowCount(QModelIndex()) - 1, Qt::ForegroundRole);
    }
    void SetMarked(int cue) {
        const int old = marked_;
        marked_ = cue;
        // Only the old and the new row are redrawn; either may be -1 (no cue, or filtered out),
        // which Changed skips.
        Changed(RowOf(old), RowOf(old), Qt::BackgroundRole);
        Changed(RowOf(cue), RowOf(cue), Qt::BackgroundRole);
    }

private:
    bool Passes(const Cue& cue) const {
        return wanted_.isEmpty() || cue.text.contains(wanted_, Qt::CaseInsensitive);
    }
    // An empty filter means unfiltered: rows are cue indices and shown_ stays empty.
    void Select() {
        filtered_ = !wanted_.isEmpty();
        shown_.clear();
        if (filtered_)
            for (int i = 0; i < cues_.size(); ++i)
                if (Passes(cues_[i]))
                    shown_.append(i);
    }
    void Changed(int first, int last, int role) {
        if (first >= 0 && last >= first)
            emit dataChanged(index(first), index(last), {role});
    }

    QVector<Cue> cues_;
    QVector<int> shown_;  // while filtered, the cues that pass, in order
    bool filtered_ = false;
    QString wanted_;
    int downloaded_ = 0;
    int marked_ = -1;
};

STranscript::STranscript(QWidget* parent) : WPane(parent) {
    setObjectName("transcript");
    Title()->setText(tr("Transcript"));
    Back()->setToolTip(tr("Back to Course"));
    Back()->setAccessibleName(Back()->toolTip());
    // The list scrolls itself, so the pane's own scroll area stays hidden.
    scroll_->hide();

    field_ = new QLineEdit(this);
    field_->setPlaceholderText(tr("Search Transcript"));
    field_->setClearButtonEnabled(true);
    StyleSheet::DimPlaceholder(field_);
    note_ = new QLabel(this);
    note_->setWordWrap(true);
    note_->setStyleSheet("color: #AAA; font-size: 12px");
    note_->hide();
    auto* bar = new QWidget(this);
    auto* barLayout = new QVBoxLayout(bar);
    barLayout->setContentsMargins(10, 8, 10, 8);
    barLayout->addWidget(field_);
    barLayout->addWidget(note_);
    main_->addWidget(bar);

    model_ = new Model(this);
    list_ = new QListView(this);
    list_->setModel(model_);
    list_->setWordWrap(true);
    list_->setUniformItemSizes(false);
    // Laying out in batches keeps a long track from stalling the event loop, which is why Reveal
    // may have to wait for a row.
    list_->setLayoutMode(QListView::Batched);
    list_->setBatchSize(kLayoutBatch);
    // Adjust lays the rows out again on a resize, so the wrapped paragraphs are measured at the
    // new width.
    list_->setResizeMode(QListView::Adjust);
    list_->setSelectionMode(QAbstractItemView::NoSelection);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list_->setFocusPolicy(Qt::NoFocus);
    list_->setStyleSheet(
        "QListView {border: none; outline: 0; background: transparent; font-family: qxfont; font-size: 14px}"
        "QListView::item {padding: 5px 8px}");
    main_->addWidget(list_, 1);
    connect(list_, &QListView::clicked, this, &STranscript::Clicked);
    connect(field_, &QLineEdit::textChanged, this, &STranscript::Filter);
}

STranscript::~STranscript() = default;

void STranscript::SetCaptions(Captions* captions) {
    captions_ = captions;
    connect(captions, &Captions::CuesChanged, this, &STranscript::Reload);
    connect(captions, &Captions::CuesAppended, this, &STranscript::Append);
    connect(captions, &Captions::CurrentChanged, this, &STranscript::Mark);
    // The list is built at once from whatever cues the captions already hold.
    Reload();
}

QString STranscript::Time(double seconds) {
    // A negative start reads as 0:00. Example: 3725.4 s gives 1:02:05, and 125 s gives 2:05.
    const int s = std::max(0, int(std::floor(seconds)));
    if (s >= 3600)
        return QString("%1:%2:%3")
            .arg(s / 3600)
            .arg(s / 60 % 60, 2, 10, QChar('0'))
            .arg(s % 60, 2, 10, QChar('0'));
    return QString("%1:%2").arg(s / 60).arg(s % 60, 2, 10, QChar('0'));
}

void STranscript::Reload() {
    // The pane keeps the current cue as well, so Reveal can find its row after a reload or a new
    // filter.
    marked_ = captions_ ? captions_->Current() : -1;
    model_->Reset(captions_ ? captions_->Cues() : QList<Cue>(), marked_);
    ShowNote();
    Reveal();
}

void STranscript::Append(int first) {
    if (!captions_)
        return;
    const QList<Cue>& cues = captions_->Cues();
    // Out of step (cannot happen while this follows every report): read the list again.
    if (first != model_->Cues().size() || first > cues.size()) {
        Reload();
        return;
    }
    model_->Append(cues, first);
    ShowNote();
}

void STranscript::ShowNote() {
    // The note shows only when the track was cut short and at least one cue is listed; it names
    // the time of the last one kept.
    const bool cut = captions_ && captions_->Truncated() && !model_->Cues().isEmpty();
    if (cut)
        note_->setText(tr("Captions after %1 are left out: a track lists at most %2.")
                           .arg(Bidi::Isolate(Time(model_->Cues().last().start)),
                                QLocale().toString(Cue::kMaxPerTrack)));
    note_->setVisible(cut);
}

void STranscript::SetDownloaded(int seconds) {
    model_->SetDownloaded(seconds);
}

bool STranscript::Reachable(int cue) const {
    return model_->Reachable(cue);
}

void STranscript::Filter(const QString& text) {
    // Trimmed, so spaces around the words change nothing; a text of spaces alone clears the
    // filter.
    model_->SetFilter(text.trimmed());
    Reveal();
}

QModelIndex STranscript::Row(int cue) const {
    const int row = model_->RowOf(cue);
    return row >= 0 ? model_->index(row) : QModelIndex();
}

void STranscript::Mark(int current) {
    marked_ = current;
    model_->SetMarked(current);
    Reveal();
}

void STranscript::showEvent(QShowEvent* event) {
    WPane::showEvent(event);
    Reveal();
}

void STranscript::Reveal() {
    // Hidden, the list lays nothing out; a look now would make it lay out every row at once.
    if (revealing_ || !isVisible())
        return;
    const QModelIndex row = Row(marked_);
    if (!row.isValid())
        return;
    // An invalid rectangle means the batched layout has not reached this row yet.
    if (list_->visualRect(row).isValid()) {
        list_->scrollTo(row, QAbstractItemView::PositionAtCenter);
        return;
    }
    // Not laid out yet: the list does it a batch per turn.
    revealing_ = true;
    // The retries stop once the row is laid out, once no row is highlighted or it is filtered out,
    // or once the pane is hidden.
    QTimer::singleShot(kRevealRetry, this, [this] {
        revealing_ = false;
        Reveal();
    });
}

void STranscript::Clicked(const QModelIndex& index) {
    // The row is mapped back to its cue through the current filter.
    const int cue = model_->CueOf(index.row());
    // Like a click on the position bar beyond the downloaded part: nothing to play there yet.
    if (!Reachable(cue))
        return;
    // The seek is to the floored second, the same value Reachable compared against the downloaded
    // part.
    emit SeekRequested(int(std::floor(model_->Cues()[cue].start)));
}
