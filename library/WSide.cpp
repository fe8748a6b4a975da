/*
 * Holds the sidebar's screens in one vertical layout and shows one at a time by hiding the others.
 * The constructor makes only the course list. Build must follow to add the download list,
 * settings, course, notes and transcript screens and wire their buttons, so the Show methods check
 * those pointers. Each switch reads HoldsKeys before hiding the screen that had the focus, then
 * FocusScreen moves the focus into the new screen. While the sidebar is disabled that move waits
 * in pendingFocus_ until changeEvent sees it enabled.
 */
#include "WSide.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/Settings.h"
#include "engine/Captions.h"
#include "library/Host.h"
#include "library/RowKeys.h"
#include "library/SCourse.h"
#include "library/SCourses.h"
#include "library/SNotes.h"
#include "library/SSettings.h"
#include "library/STranscript.h"
#include "widgets/BButton.h"

WSide::WSide(QWidget* parent) : QFrame(parent) {
    setObjectName("side");
    // The Ignored policy with a fixed width keeps the contents' size hints from resizing the
    // sidebar.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    setFixedWidth(350);
    setLayoutDirection(Settings::Get().rtl ? Qt::RightToLeft : Qt::LeftToRight);
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    courses_ = new SCourses(this);
    courses_->hide();
    layout_->addWidget(courses_);
    ShowCourses();
    // While a course opens the sidebar is disabled, which hands its focus to the player's
    // buttons; where the keys were before is what counts once the course shows.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        // Changes while disabled are not recorded, so keys_ keeps where the focus was before the
        // sidebar was disabled.
        if (now && isEnabled())
            keys_ = isAncestorOf(now);
    });
}

void WSide::Build() {
    Host* host = Host::Of(this);
    // A Host's own download list is used when it gives one; otherwise a plain pane with only its
    // title.
    downloads_ = host ? host->DownloadList(this) : nullptr;
    if (!downloads_) {
        downloads_ = new WPane(this);
        downloads_->Title()->setText(QCoreApplication::translate("SDownloads", "Download List"));
    }
    layout_->addWidget(downloads_);
    settings_ = new SSettings(this);
    layout_->addWidget(settings_);
    course_ = new SCourse(this);
    layout_->addWidget(course_);
    notes_ = new SNotes(this);
    layout_->addWidget(notes_);
    transcript_ = new STranscript(this);
    layout_->addWidget(transcript_);
    transcriptButton_ =
        new BButton("transcript", QCoreApplication::translate("STranscript", "Transcript"), 20, 30);
    transcriptButton_->hide();
    course_->HeadRow()->addWidget(transcriptButton_);
    // Every screen made here starts hidden.
    for (QWidget* screen :
         {static_cast<QWidget*>(downloads_), static_cast<QWidget*>(settings_), static_cast<QWidget*>(course_),
          static_cast<QWidget*>(notes_), static_cast<QWidget*>(transcript_)})
        screen->hide();
    connect(transcriptButton_, &QPushButton::clicked, this, &WSide::ShowTranscript);
    connect(transcript_->Back(), &QPushButton::clicked, this, &WSide::HideTranscript);

    connect(courses_->DownloadsButton(), &QPushButton::clicked, this, &WSide::ShowDownloads);
    connect(courses_->SettingsButton(), &QPushButton::clicked, this, &WSide::ShowSettings);
    connect(courses_, &SCourses::Changed, this, &WSide::ShowCourses);
    connect(downloads_->Back(), &QPushButton::clicked, this, &WSide::ShowCourses);
    connect(settings_->Back(), &QPushButton::clicked, this, &WSide::ShowCourses);
    connect(course_->NotesButton(), &QPushButton::clicked, this, &WSide::ShowNotes);
    connect(notes_->Back(), &QPushButton::clicked, this, [this] {
        // Read before hiding notes_, because hiding the screen that has the focus moves the focus
        // away.
        const bool keys = HoldsKeys();
        notes_->hide();
        course_->show();
        FocusScreen(course_, keys);
    });
    connect(course_->Back(), &QPushButton::clicked, this, [this] {
        // Without a Host the sidebar returns to the course list by itself.
        if (Host* host = Host::Of(this))
            host->CloseCourse(0, 0, QString());
        else
            ShowCourses();
    });
}

bool WSide::HoldsKeys() const {
    // No focus at all: the focused row was rebuilt away under the learner.
    const QWidget* focus = QApplication::focusWidget();
    // Example: the learner was tabbing in the sidebar, then a course opened and disabled it,
    // handing the focus to the player. The focus is outside, but the sidebar is disabled and keys_
    // is true, so this gives true.
    return !focus || isAncestorOf(focus) || (!isEnabled() && keys_);
}

void WSide::FocusScreen(WPane* screen, bool keys) {
    // Only a learner who was working in the sidebar by keys is taken along to the new screen; the
    // player keeps its keys otherwise.
    if (!keys || !screen || !screen->isVisible())
        return;
    // A course shows while the sidebar is still disabled for its opening: once it is enabled.
    if (!isEnabled()) {
        pendingFocus_ = screen;
        return;
    }
    pendingFocus_ = nullptr;
    // Fallback order: the content's first row, the first visible, enabled, tab-focusable control
    // inside the content, the back button, and last whatever follows the screen in the focus
    // chain.
    if (QWidget* row = RowKeys::First(screen->Content()))
        return RowKeys::Focus(row);
    for (QWidget* w : screen->findChildren<QWidget*>())
        if (w->isVisibleTo(screen) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) &&
            screen->Content()->isAncestorOf(w))
            return w->setFocus(Qt::TabFocusReason);
    if (screen->Back()->isVisibleTo(screen))
        return screen->Back()->setFocus(Qt::TabFocusReason);
    screen->nextInFocusChain()->setFocus(Qt::TabFocusReason);
}

void WSide::changeEvent(QEvent* event) {
    QFrame::changeEvent(event);
    // Finishes a FocusScreen that was held back while the sidebar was disabled.
    if (event->type() == QEvent::EnabledChange && isEnabled() && pendingFocus_)
        FocusScreen(pendingFocus_, true);
}

void WSide::ShowCourses() {
    const bool keys = HoldsKeys();
    for (QWidget* screen :
         {static_cast<QWidget*>(course_), static_cast<QWidget*>(settings_), static_cast<QWidget*>(downloads_),
          static_cast<QWidget*>(notes_), static_cast<QWidget*>(transcript_)})
        if (screen)
            screen->hide();
    courses_->hide();
    courses_->Load();
    FocusScreen(courses_, keys);
}

void WSide::ShowDownloads() {
    const bool keys = HoldsKeys();
    if (Host* host = Host::Of(this))
        host->ClearError();
    courses_->hide();
    if (downloads_)
        downloads_->show();
    FocusScreen(downloads_, keys);
}

void WSide::ShowSettings() {
    const bool keys = HoldsKeys();
    if (Host* host = Host::Of(this))
        host->ClearError();
    courses_->hide();
    if (downloads_)
        downloads_->hide();
    if (settings_)
        settings_->show();
    FocusScreen(settings_, keys);
}

void WSide::ShowCourse(const QDir& folder, const QJsonObject& info, const QJsonArray& content,
                       const QJsonObject& user, std::function<void()> made) {
    const bool keys = HoldsKeys();
    courses_->Leave();
    if (settings_)
        settings_->hide();
    if (notes_)
        notes_->hide();
    if (transcript_)
        transcript_->hide();
    if (course_)
        course_->Build(folder, info, content, user, std::move(made));
    FocusScreen(course_, keys);
}

void WSide::ShowNotes() {
    if (!notes_ || !course_)
        return;
    const bool keys = HoldsKeys();
    notes_->Reload();
    course_->hide();
    notes_->show();
    FocusScreen(notes_, keys);
}

bool WSide::Back() {
    // The first visible screen in this order has its back button clicked, so that button's handler
    // does the switch. The course list and course tree are not checked and give false.
    for (WPane* screen : {static_cast<WPane*>(notes_), static_cast<WPane*>(transcript_), downloads_,
                          static_cast<WPane*>(settings_)})
        if (screen && screen->isVisible()) {
            screen->Back()->click();
            return true;
        }
    return false;
}

void WSide::ShowTranscript() {
    if (!transcript_ || !course_ || !course_->isVisible())
        return;
    const bool keys = HoldsKeys();
    course_->hide();
    transcript_->show();
    FocusScreen(transcript_, keys);
}

void WSide::HideTranscript() {
    if (!transcript_ || !transcript_->isVisible())
        return;
    const bool keys = HoldsKeys();
    transcript_->hide();
    course_->show();
    FocusScreen(course_, keys);
}

void WSide::SetCaptions(Captions* captions) {
    if (!transcript_)
        return;
    transcript_->SetCaptions(captions);
    // The transcript button shows only while the captions have at least one track.
    connect(captions, &Captions::TracksChanged, this,
            [this, captions] { transcriptButton_->setVisible(!captions->Tracks().isEmpty()); });
}
