/*
 * Builds one library row for a stored course from its record and progress summary, and serves its
 * clicks, keys, tap-and-hold and context menu. The constructor reads the name and description from
 * the course's info JSON and lays out the cover, the name, the cleaned description, and, when
 * there is progress, a bar and a "last watched" line with a Continue button. ShowPicture fills the
 * cover later. The destructive menu entries go through a confirmation dialog whose handlers hold
 * only copies of the ids and QPointers, then ask the screen to rebuild the list through its
 * Changed signal.
 */
#include "WCourse.h"

#include <QDir>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <utility>

#include "core/Bidi.h"
#include "core/CourseJson.h"
#include "core/PictureLoader.h"
#include "library/Host.h"
#include "library/MediaFiles.h"
#include "library/RowKeys.h"
#include "library/RowLook.h"
#include "library/SCourses.h"
#include "library/SafeHtml.h"
#include "library/TapAndHold.h"
#include "library/WAction.h"
#include "library/WContent.h"
#include "platform/Platform.h"
#include "widgets/Accessible.h"
#include "widgets/BidiLabel.h"
#include "widgets/Shell.h"
#include "widgets/WDialog.h"

namespace {
// Logical pixels: ShowPicture multiplies this by the device pixel ratio before decoding.
constexpr QSize kCover(96, 54);  // a 16:9 picture at the height of two text lines
}  // namespace

// The raw info is kept so ShowPicture can read the picture name later; only name and desc are
// parsed here.
WCourse::WCourse(SCourses* screen, const CourseStore::Course& course, const Progress::Summary& progress)
    : lid(course.lid),
      cid(course.cid),
      seg(course.seg),
      path(course.path),
      progress(progress),
      screen_(screen),
      info_(course.info) {
    setObjectName("course");
    grabGesture(Qt::TapAndHoldGesture);
    RowKeys::MakeRow(this);
    Accessible::SetRole(this, QAccessible::ListItem);
    // Malformed info gives an empty object, so name and desc become empty strings rather than
    // failing.
    const QJsonObject doc = QJsonDocument::fromJson(info_).object();
    name = doc.value("name").toString();
    desc = doc.value("desc").toString();

    auto* outer = new QHBoxLayout(this);
    // Room for the focus ring, which the picture would cover.
    outer->setContentsMargins(3, 3, 3, 3);
    outer->setSpacing(10);
    cover_ = new QLabel(this);
    cover_->setObjectName("cover");
    cover_->setFixedSize(kCover);
    cover_->setAlignment(Qt::AlignCenter);
    cover_->hide();  // until the list has been painted and the picture read
    outer->addWidget(cover_, 0, Qt::AlignTop);
    auto* layout = new QVBoxLayout;
    outer->addLayout(layout, 1);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(5);
    nameLabel_ = new QLabel(this);
    // The label shows the elided name; the tooltip keeps the full one.
    BidiLabel::SetText(nameLabel_, RowLook::Elide(name));
    nameLabel_->setObjectName("name");
    nameLabel_->setCursor(Qt::PointingHandCursor);
    // Plain text, so markup in a course name is shown as written.
    nameLabel_->setTextFormat(Qt::PlainText);
    nameLabel_->setToolTip(SafeHtml::Tip(name));
    // Beside the picture the column is narrower than an elided name: it is clipped, never
    // widening the row past the sidebar.
    nameLabel_->setMinimumWidth(1);
    layout->addWidget(nameLabel_);
    descLabel_ = new QLabel(this);
    descLabel_->setObjectName("desc");
    descLabel_->setTextFormat(Qt::RichText);
    descLabel_->setContentsMargins(0, 0, 0, 0);
    descLabel_->setWordWrap(true);
    SafeHtml::OpenWebLinks(descLabel_);
    descLabel_->setTextInteractionFlags(Qt::NoTextInteraction);
    // Colours are left to the style sheet. The label gets the cleaned HTML, and its direction
    // comes from the cleaned plain text, so the server's markup never reaches the label
    // unfiltered.
    const SafeHtml::Cleaned cleaned = WContent::Description(desc, QDir(path), false);
    descLabel_->setText(cleaned.html);
    BidiLabel::Follow(descLabel_, Bidi::Mark(cleaned.text));
    layout->addWidget(descLabel_);

    // A course never opened has no count of its items yet, and nothing to show.
    if (progress.items > 0) {
        bar_ = new QProgressBar(this);
        bar_->setObjectName("progress");
        // The value is clamped because a done count above the item count could not be shown on
        // this range; the tooltip still gives the raw numbers, e.g. "12 of 10 done".
        bar_->setRange(0, progress.items);
        bar_->setValue(qMin(progress.done, progress.items));
        bar_->setTextVisible(false);
        // A thin line under the texts rather than a full-height bar.
        bar_->setFixedHeight(4);
        bar_->setToolTip(tr("%1 of %2 done").arg(progress.done).arg(progress.items));
        layout->addWidget(bar_);
    }
    // The last-watched line and the Continue button appear only when an item was opened before.
    if (!progress.last.isEmpty()) {
        auto* row = new QHBoxLayout;
        row->setSpacing(5);
        last_ = new QLabel(this);
        last_->setObjectName("last");
        last_->setTextFormat(Qt::PlainText);
        last_->setWordWrap(true);  // a long lesson name takes a second line rather than being cut
        BidiLabel::SetText(last_, tr("Last watched: %1").arg(Bidi::Name(RowLook::Elide(progress.lastName))));
        row->addWidget(last_, 1);
        continue_ = new QPushButton(tr("Continue"), this);
        continue_->setObjectName("continue");
        continue_->setCursor(Qt::PointingHandCursor);
        // The constructor's progress parameter shadows the member, so the handler reads
        // this->progress, which lives as long as the row.
        connect(continue_, &QPushButton::clicked, this, [this] {
            // With no host above the row, the click does nothing.
            if (Host* host = Host::Of(this))
                host->Continue(lid, cid, this->progress.last);
        });
        row->addWidget(continue_, 0, Qt::AlignTop);
        layout->addLayout(row);
    }
    // A screen reader hears the name, then how far the learner has come.
    setAccessibleName(name);
    QStringList about;
    if (progress.items > 0)
        about << tr("%1 of %2 done").arg(progress.done).arg(progress.items);
    if (!progress.last.isEmpty())
        about << tr("Last watched: %1").arg(progress.lastName);
    // For example "3 of 10 done. Last watched: Intro"; empty when the course has neither.
    setAccessibleDescription(about.join(". "));
}

void WCourse::ShowPicture() {
    // The info is parsed again here rather than kept parsed, since only this call needs the
    // picture name.
    const QString img = QJsonDocument::fromJson(info_).object().value("img").toString();
    // An unsafe picture name or an unknown storage folder leaves the cover hidden.
    if (!Server::SafePictureName(img) || path.isEmpty()) {
        cover_->hide();
        return;
    }
    const qreal ratio = devicePixelRatioF();
    // At ratio 2 the bound is 192x108 device pixels; the ratio set on the pixmap below makes it
    // draw at 96x54 again.
    const QSize bound = kCover * ratio;
    // Decoded small, and a large one on a worker thread: a long library holds many pictures.
    PictureLoader::Request(
        QDir(path).filePath("data/" + img), bound, cover_, [this, bound, ratio](const QImage& image) {
            // A picture that failed to decode gives a null pixmap, and the cover is hidden instead
            // of showing an empty frame.
            QPixmap pixmap;
            if (!image.isNull())
                pixmap =
                    QPixmap::fromImage(image.scaled(bound, Qt::KeepAspectRatio, Qt::SmoothTransformation));
            pixmap.setDevicePixelRatio(ratio);
            cover_->setPixmap(pixmap);
            cover_->setVisible(!pixmap.isNull());
        });
}

QString WCourse::SupportUrl() const {
    // The help page path is the hex of the library id, then the course id.
    return Shell::HelpUrl("/" + CourseJson::Hex(lid) + "/" + CourseJson::Hex(cid));
}

QString WCourse::DownloadUrl() const {
    // Without a 32-hex-digit access segment the URL is empty, which also disables the Download
    // Page entry.
    if (!CourseJson::IsHex(seg, 32))
        return QString();
    return Shell::HelpUrl("/" + CourseJson::Hex(lid) + "/" + seg.toLower() + "/#" + CourseJson::Hex(cid));
}

// Each action is parented to menu, so it is deleted with it; the handlers use this as their
// context, so they are disconnected once the row is gone. Delete Files appears only when the
// folder holds course files, and Reset Progress is disabled while nothing is done or opened.
QList<QAction*> WCourse::MenuActions(QObject* menu) {
    QList<QAction*> actions;
    auto add = [&](const QString& text, std::function<void()> f) {
        auto* action = new WAction(text, menu);
        connect(action, &QAction::triggered, this, std::move(f));
        actions.append(action);
        return action;
    };
    add(tr("Support Page"), [this] { Platform::Get().OpenUrl(QUrl(SupportUrl())); });
    // Without its access segment the package has no download page to go to.
    add(tr("Download Page"), [this] {
        Platform::Get().OpenUrl(QUrl(DownloadUrl()));
    })->setEnabled(!DownloadUrl().isEmpty());
    add(tr("Show Storage Location"), [this] { ShowLocation(); });
    add(tr("Change Storage Location"), [this] { ChangeLocation(); });
    if (HasFiles())
        add(tr("Delete Files"), [this] { DeleteFiles(); });
    add(tr("Reset Progress"), [this] {
        ResetProgress();
    })->setEnabled(progress.done > 0 || !progress.last.isEmpty());
    add(tr("Delete Course"), [this] { DeleteCourse(); });
    return actions;
}

void WCourse::Menu(const QPoint& pos) {
    // The menu lives on the stack: exec blocks until a choice is made or the menu is dismissed,
    // and the actions go with it.
    QMenu menu(this);
    menu.addActions(MenuActions(&menu));
    menu.exec(pos);
}

void WCourse::ShowLocation() {
    // When the platform cannot open the folder, a dialog shows the escaped path with a button to
    // copy it.
    if (Platform::Get().OpenFolder(path))
        return;
    const QString text = path;
    (new WDialog(window()))
        ->AddButton(tr("Copy"), [text] { Platform::Get().SetClipboardText(text); })
        ->SetMessage(text.toHtmlEscaped(), true);
}

void WCourse::ChangeLocation() {
    // The picker starts at the current folder; an empty result means it was cancelled.
    const QString chosen = Platform::Get().ChooseFolder(window(), tr("Choose New Location"), path);
    if (chosen.isEmpty())
        return;
    path = chosen;
    // A failure is not reported; the row keeps the new path until the list is rebuilt.
    CourseStore::SetFolder(lid, cid, path);
}

bool WCourse::HasFiles() const {
    const QDir dir(path);
    // True for a non-empty path whose folder holds any .dulk file or a "data" entry.
    return !path.isEmpty() && (!dir.entryList({"*.dulk"}, QDir::Files).isEmpty() || dir.exists("data"));
}

void WCourse::DeleteFiles() {
    // Everything the handler needs is copied, so it never touches the row, which may be gone by
    // the time the button is pressed.
    const QString folder = path;
    const QByteArray info = info_, l = lid, c = cid;
    QPointer<QWidget> window = this->window();
    (new WDialog(window))
        ->AddButton(tr("Cancel"))
        ->AddButton(tr("Delete Files"),
                    [folder, info, l, c, window] {
                        // The download list lets go first: a file it writes would be finished
                        // after the delete.
                        if (Host* host = Host::Of(window))
                            host->DropDownloads(l, c, {});
                        // Only now: the list never needs the whole content document.
                        CourseStore::Course stored;
                        // When the stored course cannot be read, nothing is removed and nothing is
                        // reported.
                        if (CourseStore::Read(l, c, &stored))
                            MediaFiles::Report(
                                window,
                                RemoveFiles(folder, QJsonDocument::fromJson(stored.data).array(), info));
                    })
        ->SetMessage(tr("Delete %1 Files?").arg(Bidi::Name(name.toHtmlEscaped())), true);
}

QStringList WCourse::RemoveFiles(const QString& path, const QJsonArray& content, const QByteArray& info) {
    // An empty path or a missing folder removes nothing and reports no kept files.
    if (path.isEmpty())
        return {};
    QDir dir(path);
    if (!dir.exists())
        return {};
    QStringList files;
    for (const QJsonValue& v : content) {
        const QByteArray id = CourseJson::Id(v.toObject().value("_id"));
        // Items without a well-formed id cannot name a file and are skipped.
        if (id.isEmpty())
            continue;
        const QString hex = CourseJson::Hex(id);
        // Two names per item, the full file and the low one with an "L" suffix, the same names
        // WMedia::FilePath uses.
        files << dir.filePath(hex + ".dulk") << dir.filePath(hex + "L.dulk");
    }
    const QStringList pictures =
        Server::PictureNames(content) + Server::PictureNames({QJsonDocument::fromJson(info).object()});
    QDir data(dir.filePath("data"));
    for (const QString& picture : pictures) files << data.filePath(picture);
    QStringList kept = MediaFiles::Remove(files);
    // rmdir fails on a folder that is not empty, so anything the user keeps there also keeps both
    // folders.
    dir.rmdir("data");              // only once empty
    dir.rmdir(dir.absolutePath());  // only once empty
    return kept;
}

void WCourse::DeleteCourse() {
    const QByteArray l = lid, c = cid;
    QPointer<SCourses> screen = screen_;
    QPointer<QWidget> window = this->window();
    (new WDialog(window))
        ->AddButton(tr("Cancel"))
        ->AddButton(tr("Delete Course"),
                    [l, c, window, screen] {
                        const QSqlError error = CourseStore::Remove(l, c);
                        // A database error the host reports ends the handler without refreshing
                        // the list; with no host, the list is still refreshed.
                        if (Host* host = Host::Of(window); host && host->DbError(error))
                            return;
                        // After the menu's handler has returned, since the list replaces this row.
                        QTimer::singleShot(1, screen, [screen] {
                            if (screen)
                                emit screen->Changed();
                        });
                    })
        ->SetMessage(tr("Delete %1 Course?").arg(Bidi::Name(name.toHtmlEscaped())), true);
}

void WCourse::ResetProgress() {
    const QByteArray l = lid, c = cid;
    QPointer<SCourses> screen = screen_;
    (new WDialog(window()))
        ->AddButton(tr("Cancel"))
        ->AddButton(tr("Reset Progress"),
                    [l, c, screen] {
                        // No error is checked here; the list is refreshed regardless.
                        Progress::Reset(l, c);
                        // After the dialog's handler has returned, since the list replaces this row.
                        QTimer::singleShot(1, screen, [screen] {
                            if (screen)
                                emit screen->Changed();
                        });
                    })
        ->SetMessage(tr("Reset %1 Progress?").arg(Bidi::Name(name.toHtmlEscaped())), true);
}

void WCourse::mouseReleaseEvent(QMouseEvent* event) {
    // Accepted even when disabled, so the release never reaches the list around the row.
    event->accept();
    if (!isEnabled())
        return;
    if (event->button() == Qt::LeftButton) {
        if (Host* host = Host::Of(this))
            host->Course(lid, cid);
    } else if (event->button() == Qt::RightButton) {
        Menu(event->globalPos());
    }
}

void WCourse::keyPressEvent(QKeyEvent* event) {
    if (RowKeys::Activates(event)) {
        if (Host* host = Host::Of(this))
            host->Course(lid, cid);
    } else if (RowKeys::OpensMenu(event)) {
        // From the keyboard the menu opens at the row's centre, as there is no pointer position.
        Menu(mapToGlobal(rect().center()));
    } else if (!RowKeys::Move(this, event)) {
        // Keys that neither activate, open the menu nor move between rows get the default
        // handling.
        QWidget::keyPressEvent(event);
    }
}

bool WCourse::event(QEvent* event) {
    // A tap-and-hold, whose gesture the constructor grabs, opens the menu at the touch point; a
    // disabled row lets the event pass on.
    if (isEnabled() && TapAndHold::Handle(event, [this](QPoint at) { Menu(at); }))
        return true;
    return QWidget::event(event);
}
