/*
 * Adds a search bar to the pane's head and a busy ring that takes the scroll area's place while a
 * search is pending. Each user edit hides the results, spins the ring and restarts a single-shot
 * timer; when it fires, RunSearch passes the text to the overridable search and shows the results
 * again. Closing the bar stops a pending run and searches for the empty text.
 */
#include "WSPane.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

#include "widgets/BButton.h"
#include "widgets/StyleSheet.h"
#include "widgets/WLoad.h"

WSPane::WSPane(QWidget* parent) : WPane(parent) {
    ring_ = new WLoad(this, 50, 8, 22, QColor("#61D"));
    ring_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    // The ring, hidden until a search starts, stretches into the space the hidden scroll area
    // leaves.
    main_->addWidget(ring_, 1);

    noResults_ = new QLabel(tr("No Results."), this);
    noResults_->setObjectName("noResults");
    noResults_->setAlignment(Qt::AlignCenter);
    noResults_->setContentsMargins(10, 20, 10, 20);
    noResults_->hide();
    // main_ then holds the head, this label, the scroll area and the ring, in that order.
    main_->insertWidget(1, noResults_);  // right under the head

    bar_ = new QWidget(headRow_->parentWidget());
    bar_->setObjectName("search");
    auto* barLayout = new QHBoxLayout(bar_);
    barLayout->setContentsMargins(0, 0, 0, 0);
    field_ = new QLineEdit(bar_);
    field_->setPlaceholderText(tr("Search"));
    StyleSheet::DimPlaceholder(field_);
    barLayout->addWidget(field_);
    close_ = new BButton("close", tr("Close Search"), 18, 30, 0, 0, bar_);
    barLayout->addWidget(close_);
    bar_->hide();
    head_->addWidget(bar_);
    // Posted, so the field handles the key once the event loop runs.
    QApplication::postEvent(field_, new QKeyEvent(QEvent::KeyPress, Qt::Key_Direction_R, Qt::NoModifier));

    open_ = new BButton("search", tr("Search"), 18, 30, 0, 0, headRow_);
    headRowLayout_->addWidget(open_);

    debounce_.setSingleShot(true);
    connect(&debounce_, &QTimer::timeout, this, &WSPane::RunSearch);
    connect(open_, &QPushButton::clicked, this, [this] {
        field_->setFocus();
        bar_->show();
        headRow_->hide();
    });
    // textEdited fires only for the user's edits, so the clear() in ClearSearch starts no search.
    connect(field_, &QLineEdit::textEdited, this, [this] {
        scroll_->hide();
        ring_->SetValue(0);
        // Each keystroke restarts the timer, so typing with pauses shorter than kDebounceMs runs
        // one search at the end.
        debounce_.start(kDebounceMs);
    });
    connect(close_, &QPushButton::clicked, this, [this] {
        debounce_.stop();
        search(QString());
        ring_->SetValue(1);
        scroll_->show();
        ClearSearch();
    });
}

void WSPane::search(const QString&) {}

void WSPane::SetNoResults(bool none) {
    noResults_->setVisible(none);
}

void WSPane::RunSearch() {
    // As typed: the screens match without regard to case.
    search(field_->text());
    ring_->SetValue(1);
    scroll_->show();
}

void WSPane::ClearSearch() {
    field_->clear();
    noResults_->hide();
    headRow_->show();
    bar_->hide();
}
