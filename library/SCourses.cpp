#include "SCourses.h"

#include <QApplication>
#include <QLabel>
#include <QSqlError>
#include <QSqlQuery>
#include <QVBoxLayout>

#include "app/Win.h"
#include "library/WAddCourse.h"
#include "library/WCourse.h"
#include "overlays/BButton.h"

SCourses::SCourses(Win* win, QWidget* parent) : WSPane(parent), win_(win) {
    Title()->setText(tr("Courses List"));
    Back()->hide();
    downloads_ = new BButton("download", tr("Scheduled Downloads"), 18, 30, 0, 0, this);
    settings_ = new BButton("setting", tr("Settings"), 18, 30, 0, 0, this);
    add_ = new BButton("add", tr("Add Course"), 18, 30, 0, 0, this);
    HeadRow()->addWidget(downloads_);
    HeadRow()->addWidget(settings_);
    HeadRow()->addWidget(add_);
    connect(add_, &QPushButton::clicked, this, [this] {
        if (win_)
            WAddCourse::Open(win_, win_->Client(), [this] { Load(); });
    });
}

bool SCourses::Load() {
    ClearSearch();
    rows_.clear();
    auto* root = new QWidget;
    auto* layout = new QVBoxLayout(root);
    layout->setContentsMargins(15, 15, 15, 15);
    layout->setSpacing(15);

    QSqlQuery q;
    // The access segment lives with the package; a course migrated from the older store
    // may have none yet.
    if (q.exec("SELECT c.lid, c.cid, c.path, c.info, c.data, p.seg FROM courses c "
               "LEFT JOIN packages p ON p.lid = c.lid ORDER BY c.last DESC")) {
        while (q.next()) {
            auto* row = new WCourse(win_, this, q.value(0).toByteArray(), q.value(1).toByteArray(),
                                    q.value(5).toString(), q.value(2).toString(), q.value(3).toByteArray(),
                                    q.value(4).toByteArray());
            layout->addWidget(row);
            rows_.append(row);
        }
    } else if (win_) {
        win_->DbError(q.lastError());
    }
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
    for (WCourse* row : rows_)
        row->setVisible(text.isEmpty() || row->name.contains(text) || row->desc.contains(text));
}
