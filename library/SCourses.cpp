#include "SCourses.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>

#include "app/core/CourseStore.h"
#include "library/Host.h"
#include "library/WAddCourse.h"
#include "library/WCourse.h"
#include "library/WSearch.h"
#include "overlays/BButton.h"

SCourses::SCourses(QWidget* parent) : WSPane(parent) {
    Title()->setText(tr("Courses List"));
    Back()->hide();
    downloads_ = new BButton("download", tr("Scheduled Downloads"), 18, 30, 0, 0, this);
    settings_ = new BButton("setting", tr("Settings"), 18, 30, 0, 0, this);
    add_ = new BButton("add", tr("Add Course"), 18, 30, 0, 0, this);
    HeadRow()->addWidget(downloads_);
    HeadRow()->addWidget(settings_);
    HeadRow()->addWidget(add_);
    connect(add_, &QPushButton::clicked, this, [this] {
        if (Host* host = Host::Of(this))
            WAddCourse::Open(window(), host->Client(), [this] { Load(); });
    });
}

bool SCourses::Load() {
    ClearSearch();
    rows_.clear();
    auto* root = new QWidget;
    auto* layout = new QVBoxLayout(root);
    layout->setContentsMargins(15, 15, 15, 15);
    layout->setSpacing(15);

    QSqlError error;
    for (const CourseStore::Course& course : CourseStore::List(&error)) {
        auto* row = new WCourse(this, course);
        layout->addWidget(row);
        rows_.append(row);
    }
    if (Host* host = Host::Of(this))
        host->DbError(error);
    layout->addStretch();
    SetContent(root);
    show();
    QApplication::processEvents();
    setEnabled(true);
    return !rows_.isEmpty();
}

void SCourses::Leave() {
    setEnabled(false);
    QApplication::processEvents();
    hide();
}

void SCourses::search(const QString& text) {
    bool any = false;
    for (WCourse* row : rows_) {
        const bool shown = WSearch::Matches(text, row->name, row->desc);
        row->setVisible(shown);
        any = any || shown;
    }
    SetNoResults(!any && !text.isEmpty());
}
