/*
 * Builds the library screen. Load reads every course from CourseStore together with its progress
 * summary and gives each one a WCourse row in a fresh content widget. When the store reports an
 * error it shows an unreadable notice; when there are no courses it shows a welcome panel. Course
 * pictures are then shown a batch per timer tick, so the list appears before all of them are read.
 * search hides the rows whose name and description do not match. Leave disables and hides the
 * screen while a course opens.
 */
#include "SCourses.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSqlError>
#include <QVBoxLayout>

#include "core/CourseStore.h"
#include "core/Progress.h"
#include "library/Host.h"
#include "library/WAddCourse.h"
#include "library/WCourse.h"
#include "library/WSearch.h"
#include "widgets/BButton.h"

SCourses::SCourses(QWidget* parent) : WSPane(parent) {
    Title()->setText(tr("Courses List"));
    // The library is the top screen, so there is nowhere to go back to.
    Back()->hide();
    downloads_ = new BButton("download", tr("Scheduled Downloads"), 18, 30, 0, 0, this);
    settings_ = new BButton("setting", tr("Settings"), 18, 30, 0, 0, this);
    add_ = new BButton("add", tr("Add Course"), 18, 30, 0, 0, this);
    HeadRow()->addWidget(downloads_);
    HeadRow()->addWidget(settings_);
    HeadRow()->addWidget(add_);
    pictures_.setInterval(0);
    connect(&pictures_, &QTimer::timeout, this, &SCourses::ShowPictures);
    connect(add_, &QPushButton::clicked, this, [this] {
        // With no Host found, the button does nothing; Load is handed to the dialog as its
        // callback to rebuild the list.
        if (Host* host = Host::Of(this))
            WAddCourse::Open(window(), host->Client(), [this] { Load(); });
    });
}

bool SCourses::Load() {
    ClearSearch();
    rows_.clear();
    // Restarts the picture batches from the first of the new rows, even if the timer was still
    // running for the old ones.
    nextPicture_ = 0;
    auto* root = new QWidget;
    auto* layout = new QVBoxLayout(root);
    layout->setContentsMargins(15, 15, 15, 15);
    layout->setSpacing(15);

    QSqlError error;
    const QHash<QByteArray, Progress::Summary> progress = Progress::Summaries();
    for (const CourseStore::Course& course : CourseStore::List(&error)) {
        // Summaries are keyed by lid and cid joined; a course with none gets a default Summary.
        auto* row = new WCourse(this, course, progress.value(course.lid + course.cid));
        layout->addWidget(row);
        rows_.append(row);
    }
    // The error reaches the host even when it holds no error.
    if (Host* host = Host::Of(this))
        host->DbError(error);
    // Reset before the choice below, so each accessor is null for any case not shown.
    welcome_ = nullptr;
    unreadable_ = nullptr;
    if (error.type() != QSqlError::NoError) {
        // The store failed: its courses may well be there, so no welcome to an empty library.
        unreadable_ = new QLabel(tr("Library Unreadable."), root);
        unreadable_->setObjectName("noResults");
        unreadable_->setWordWrap(true);
        unreadable_->setAlignment(Qt::AlignCenter);
        unreadable_->setContentsMargins(10, 30, 10, 10);
        layout->addWidget(unreadable_);
    } else if (rows_.isEmpty()) {
        welcome_ = new QWidget(root);
        welcome_->setObjectName("welcome");
        auto* column = new QVBoxLayout(welcome_);
        column->setContentsMargins(10, 30, 10, 10);
        column->setSpacing(15);
        auto* text = new QLabel(tr("Library Welcome."), welcome_);
        text->setObjectName("text");
        text->setWordWrap(true);
        text->setAlignment(Qt::AlignCenter);
        column->addWidget(text);
        auto* add = new QPushButton(tr("Add Course"), welcome_);
        add->setObjectName("add");
        add->setCursor(Qt::PointingHandCursor);
        // The welcome button clicks the head's button, so both run the same add handler.
        connect(add, &QPushButton::clicked, add_, &QPushButton::click);
        column->addWidget(add, 0, Qt::AlignHCenter);
        layout->addWidget(welcome_);
    }
    layout->addStretch();
    SetContent(root);
    show();
    if (!rows_.isEmpty())
        pictures_.start();
    // Delivers pending events before enabling; setEnabled(true) also undoes Leave's disabling.
    QApplication::processEvents();
    setEnabled(true);
    return !rows_.isEmpty();
}

void SCourses::ShowPictures() {
    // With 20 rows, ticks show rows 0–7, 8–15 and 16–19, then the timer stops. An interval of 0
    // means one batch per turn of the event loop.
    const int end = qMin(nextPicture_ + kPictureBatch, rows_.size());
    for (; nextPicture_ < end; ++nextPicture_) rows_[nextPicture_]->ShowPicture();
    if (nextPicture_ >= rows_.size())
        pictures_.stop();
}

void SCourses::Leave() {
    setEnabled(false);
    // Lets the disabled state be delivered before the screen hides.
    QApplication::processEvents();
    hide();
}

void SCourses::search(const QString& text) {
    bool any = false;
    for (WCourse* row : rows_) {
        // A row that does not match is hidden, not removed. No-results shows only for a non-empty
        // search.
        const bool shown = WSearch::Matches(text, row->name, row->desc);
        row->setVisible(shown);
        any = any || shown;
    }
    SetNoResults(!any && !text.isEmpty());
}
