#include "STranscript.h"

#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QScrollArea>
#include <QStandardItemModel>
#include <QVBoxLayout>
#include <cmath>

#include "app/core/Bidi.h"
#include "app/core/StyleSheet.h"
#include "media/Captions.h"
#include "overlays/BButton.h"

namespace {
const QColor kCurrent(255, 255, 255, 46);  // behind the cue playing now
const QColor kText("#FFF");
const QColor kUnreachable("#888");  // cues not downloaded yet
}  // namespace

STranscript::STranscript(QWidget* parent) : WPane(parent) {
    setObjectName("transcript");
    Title()->setText(tr("Transcript"));
    Back()->setToolTip(tr("Back to Course"));
    scroll_->hide();

    field_ = new QLineEdit(this);
    field_->setPlaceholderText(tr("Search Transcript"));
    field_->setClearButtonEnabled(true);
    StyleSheet::DimPlaceholder(field_);
    auto* bar = new QWidget(this);
    auto* barLayout = new QVBoxLayout(bar);
    barLayout->setContentsMargins(10, 8, 10, 8);
    barLayout->addWidget(field_);
    main_->addWidget(bar);

    model_ = new QStandardItemModel(this);
    list_ = new QListView(this);
    list_->setModel(model_);
    list_->setWordWrap(true);
    list_->setUniformItemSizes(false);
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

void STranscript::SetCaptions(Captions* captions) {
    captions_ = captions;
    connect(captions, &Captions::CuesChanged, this, &STranscript::Rebuild);
    connect(captions, &Captions::CurrentChanged, this, &STranscript::Mark);
    Rebuild();
}

QString STranscript::Time(double seconds) {
    const int s = std::max(0, int(std::floor(seconds)));
    if (s >= 3600)
        return QString("%1:%2:%3")
            .arg(s / 3600)
            .arg(s / 60 % 60, 2, 10, QChar('0'))
            .arg(s % 60, 2, 10, QChar('0'));
    return QString("%1:%2").arg(s / 60).arg(s % 60, 2, 10, QChar('0'));
}

void STranscript::Rebuild() {
    cues_ = captions_ ? captions_->Cues() : QList<Cue>();
    model_->clear();
    marked_ = -1;
    for (const Cue& cue : cues_) {
        QString text = cue.text;
        text.replace('\n', ' ');
        // The time reads left to right beside a cue in either direction.
        auto* row = new QStandardItem(Bidi::Isolate(Time(cue.start)) + "   " + Bidi::Name(text));
        row->setToolTip(text);
        model_->appendRow(row);
    }
    SetDownloaded(downloaded_);
    Filter(field_->text());
    if (captions_)
        Mark(captions_->Current());
}

void STranscript::SetDownloaded(int seconds) {
    downloaded_ = seconds;
    for (int i = 0; i < cues_.size(); ++i)
        if (QStandardItem* row = model_->item(i))
            row->setForeground(Reachable(i) ? kText : kUnreachable);
}

bool STranscript::Reachable(int cue) const {
    return cue >= 0 && cue < cues_.size() && int(std::floor(cues_[cue].start)) <= downloaded_;
}

void STranscript::Filter(const QString& text) {
    const QString wanted = text.trimmed();
    for (int i = 0; i < cues_.size(); ++i)
        list_->setRowHidden(i, !wanted.isEmpty() && !cues_[i].text.contains(wanted, Qt::CaseInsensitive));
}

QStandardItem* STranscript::Row(int cue) const {
    return cue >= 0 && cue < model_->rowCount() ? model_->item(cue) : nullptr;
}

void STranscript::Mark(int current) {
    if (QStandardItem* old = Row(marked_))
        old->setBackground(Qt::NoBrush);
    marked_ = current;
    if (QStandardItem* row = Row(current)) {
        row->setBackground(kCurrent);
        if (!list_->isRowHidden(current))
            list_->scrollTo(row->index(), QAbstractItemView::PositionAtCenter);
    }
}

void STranscript::Clicked(const QModelIndex& index) {
    // Like a click on the position bar beyond the downloaded part: nothing to play there yet.
    if (!Reachable(index.row()))
        return;
    emit SeekRequested(int(std::floor(cues_[index.row()].start)));
}
