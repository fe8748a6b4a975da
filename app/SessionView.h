#pragma once

#include <QCoreApplication>
#include <functional>

#include "app/CourseSession.h"

class QWidget;
class WMain;
class WSide;
class WindowChrome;

// What the learner's session shows: the player area and the sidebar of the window, told by the
// session what to show as a course opens and its items open and close.
class SessionView : public CourseSession::View {
    Q_DECLARE_TR_FUNCTIONS(SessionView)
public:
    // allowGL: lets the window hold an OpenGL surface, before a course that asks for one.
    SessionView(QWidget* window, WMain* main, WSide* side, WindowChrome* chrome,
                std::function<void()> allowGL);

    // Segments unfolded again once the next course has opened (the one restored at start).
    void RestoreSegments(const QList<int>& segments) { restoreSegments_ = segments; }

    void ShowOpening() override;
    void ShowCourse(const CourseSync::Result& course,
                    std::function<void(const QList<WContent*>&)> shown) override;
    void OpeningEnded(bool opened, int code, int detail) override;
    void PictureArrived(const QString& name) override;
    void ShowLibrary(int code, int detail, const QString& text) override;
    void ShowItem(WContent* item) override;
    void ItemClosed(bool keepView) override;
    void ShowNext(MNext::Mode mode, const QString& name) override;
    void ShowError(int code, int detail, const QString& text) override;
    void ShowProgress(const QHash<QByteArray, Progress::Item>& items) override;
    void NotesChanged() override;
    void ShowNoteField(int second) override;
    void CloseNoteField() override;
    void NoteRefused() override;
    void ResultRefused(const QString& exam) override;
    bool StoreError(const QSqlError& error) override;
    void ExamRunningNotice() override;
    void ShowNotice(int code) override;

private:
    QWidget* const window_;
    WMain* const main_;
    WSide* const side_;
    WindowChrome* const chrome_;
    const std::function<void()> allowGL_;
    QList<int> restoreSegments_;
};
