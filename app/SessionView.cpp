/*
 * Carries out the CourseSession's display requests on the window's player area, sidebar and
 * chrome. ShowOpening disables the sidebar and shows the wait cursor, and OpeningEnded undoes
 * both, so each opening needs both calls. ShowCourse prepares the drawing surface, and once the
 * sidebar has built the course, its callback unfolds the saved segments, loads the notes and hands
 * the item list back through shown. The refusal and notice dialogs are made with the window as
 * parent.
 */
#include "SessionView.h"

#include "app/WindowChrome.h"
#include "core/Bidi.h"
#include "core/ErrorCode.h"
#include "core/Settings.h"
#include "engine/Captions.h"
#include "library/SCourse.h"
#include "library/SNotes.h"
#include "library/STranscript.h"
#include "library/WSide.h"
#include "library/WText.h"
#include "player/WFoot.h"
#include "player/WMain.h"
#include "widgets/StoreErrorDialog.h"
#include "widgets/WDialog.h"
#include "widgets/WNoteEdit.h"

SessionView::SessionView(QWidget* window, WMain* main, WSide* side, WindowChrome* chrome,
                         std::function<void()> allowGL)
    : window_(window), main_(main), side_(side), chrome_(chrome), allowGL_(std::move(allowGL)) {}

void SessionView::ShowOpening() {
    window_->setCursor(Qt::WaitCursor);
    side_->setEnabled(false);
    main_->Loading(0, QString());
}

void SessionView::ShowCourse(const CourseSync::Result& r,
                             std::function<void(const QList<WContent*>&)> shown) {
    const Settings& s = Settings::Get();
    // allowGL_ runs before PrepareSurface so the window can hold an OpenGL surface by the time the
    // player is set up for one.
    if (s.vgpu)
        allowGL_();
    main_->PrepareSurface(s.vgpu, s.vhwd, s.vquality);
    // The picture on disk at once; the fetch shows it again once it is current.
    main_->SetCourse(r.info.value("img").toString(), QDir(r.folder.filePath("data")));
    // Without a course widget, shown still runs with an empty list, so the session gets its answer
    // either way.
    if (!side_->Course()) {
        shown({});
        return;
    }
    side_->ShowCourse(
        r.folder, r.info, r.data, r.user,
        [this, lid = r.lid, cid = r.cid, name = r.info.value("name").toString(), shown = std::move(shown)] {
            SCourse* course = side_->Course();
            course->Expand(restoreSegments_);
            // Used once: only the first course opened after RestoreSegments unfolds the saved
            // segments, and later courses open folded.
            restoreSegments_.clear();
            side_->Notes()->Load(lid, cid, name, course->Items());
            shown(course->Items());
        });
}

void SessionView::OpeningEnded(bool opened, int code, int detail) {
    // An error code takes precedence; a failed opening without a code still clears the loading
    // state.
    if (code)
        main_->ShowError(code, detail, QString());
    else if (!opened)
        main_->ShowError(0, 0, QString());  // takes the loading ring away
    window_->setCursor(Qt::ArrowCursor);
    side_->setEnabled(true);
}

void SessionView::PictureArrived(const QString& name) {
    main_->PictureArrived(name);
}

void SessionView::ShowLibrary(int code, int detail, const QString& text) {
    // With no code the player is stopped; either way the sidebar reappears with the course list.
    if (code)
        main_->ShowError(code, detail, text);
    else
        main_->Stop();
    chrome_->ShowSidebar();
    side_->ShowCourses();
}

void SessionView::ShowItem(WContent* item) {
    main_->Loading(0, QString());
    // Every item first shows the loading state; only text and exam items get a page here.
    if (item->kind == WContent::Text)
        main_->ShowText(static_cast<WText*>(item));
    else if (item->kind == WContent::Exam)
        main_->ShowExam(static_cast<WExam*>(item));
}

void SessionView::ItemClosed(bool keepView) {
    main_->HidePages();
    // keepView leaves the current picture in place instead of going back to the course picture.
    if (!keepView)
        main_->ShowPicture();
    main_->CaptionsModel()->Clear();
    // A download extent of 0 clears the previous item's mark from the transcript.
    if (STranscript* transcript = side_->Transcript())
        transcript->SetDownloaded(0);
}

void SessionView::ShowNext(MNext::Mode mode, const QString& name) {
    main_->ShowNext(mode, name);
}

void SessionView::ShowError(int code, int detail, const QString& text) {
    main_->ShowError(code, detail, text);
}

void SessionView::ShowProgress(const QHash<QByteArray, Progress::Item>& items) {
    if (SCourse* course = side_->Course())
        course->ShowProgress(items);
}

void SessionView::NotesChanged() {
    if (SNotes* notes = side_->Notes())
        notes->Reload();
}

void SessionView::ShowNoteField(int second) {
    // The bars are shown so the note field is visible.
    main_->Chrome(true);
    main_->Foot()->OpenNote(second);
}

void SessionView::CloseNoteField() {
    WFoot* foot = main_->Foot();
    // Nothing to do when the field is already closed, and the focus is left where it is.
    if (!foot->NoteEdit()->isVisible())
        return;
    const QSignalBlocker blocker(foot->NoteEdit());  // emptying it is not the learner's edit
    foot->CloseNote();
    window_->setFocus();  // the keys are the window's again
}

// Each refusal opens its own dialog with a single Close button, parented to the window.
void SessionView::NoteRefused() {
    (new WDialog(window_))->AddButton(tr("Close"))->SetMessage(tr("Note Not Stored."), true);
}

void SessionView::ResultRefused(const QString& exam) {
    (new WDialog(window_))
        ->AddButton(tr("Close"))
        ->SetMessage(tr("Result Refused %1.").arg(Bidi::Name(exam)), true);
}

bool SessionView::StoreError(const QSqlError& error) {
    return StoreErrorDialog::Open(window_, error);
}

void SessionView::ExamRunningNotice() {
    (new WDialog(window_))->AddButton(tr("Close"))->SetMessage(tr("Exam Active."), true);
}

void SessionView::ShowNotice(int code) {
    main_->ShowError(code, 0, QString());
    // An unsupported version also hides the sidebar, leaving the notice alone in view.
    if (code == ErrorCode::VersionUnsupported)
        chrome_->HideSidebar();
}
