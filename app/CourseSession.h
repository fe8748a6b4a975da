#pragma once

#include <QByteArray>
#include <QDir>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>

#include "core/CourseSync.h"
#include "core/Progress.h"
#include "library/WExam.h"
#include "library/WMedia.h"
#include "overlays/MNext.h"

class PlaybackControl;
class QSqlError;
class Server;

// The learner's session: the open course and the item open in it, from opening to closing.
// Everything the learner makes while an item is open (the position, the stretches watched, a
// note being written, an exam passed) is kept here and reaches the store or the publisher at
// every edge of the item's life: closing, switching, the lesson's end, an error, the window's
// close, and, for the position, every few seconds against a kill. It holds no widget: the
// window shows what it is told through View. User-interface thread only.
class CourseSession : public QObject {
    Q_OBJECT
public:
    // What the session asks of the screens; the window implements it, tests record it.
    class View {
    public:
        // A course is being opened: the loading ring, the rows held until it is in.
        virtual void ShowOpening() = 0;
        // The opened course's documents on screen; shown is given its items in course order once
        // they all exist, which for a long course is a few turns of the event loop later.
        virtual void ShowCourse(const CourseSync::Result& course,
                                std::function<void(const QList<WContent*>&)> shown) = 0;
        // The opening is over: the course opened or not, and why it shows stored documents or
        // did not open (code 0: nothing to say).
        virtual void OpeningEnded(bool opened, int code, int detail) = 0;
        virtual void PictureArrived(const QString& name) = 0;
        // The library again, with an error unless code is 0.
        virtual void ShowLibrary(int code, int detail, const QString& text) = 0;
        // An item's page: the loading ring of a media item, an article or an exam.
        virtual void ShowItem(WContent* item) = 0;
        // The item's page is gone; the player area keeps what it showed when keepView.
        virtual void ItemClosed(bool keepView) = 0;
        virtual void ShowNext(MNext::Mode mode, const QString& name) = 0;
        virtual void ShowError(int code, int detail, const QString& text) = 0;
        virtual void ShowProgress(const QHash<QByteArray, Progress::Item>& items) = 0;
        virtual void NotesChanged() = 0;
        // The note field, opened at a second, and closed; a refused note keeps it open.
        virtual void ShowNoteField(int second) = 0;
        virtual void CloseNoteField() = 0;
        virtual void NoteRefused() = 0;
        // The publisher refused the result of the exam named: it counts as not passed again.
        virtual void ResultRefused(const QString& exam) = 0;
        // Opens the store error dialog unless there is no error; true when it did.
        virtual bool StoreError(const QSqlError& error) = 0;
        virtual void ExamRunningNotice() = 0;
        // A notice of the publisher's about this program (a newer version, or this one no
        // longer served).
        virtual void ShowNotice(int code) = 0;

    protected:
        ~View() = default;
    };

    enum class State {
        Closed,    // no course
        Opening,   // a course is being opened
        Open,      // a course is open, no item
        Starting,  // a media item runs, no position yet
        Playing,   // a media item runs and has told its position
        Showing,   // an article or an exam shows
    };

    // How often a playing item's position is stored, so a kill loses no more.
    static constexpr int kPositionEvery = 5;

    CourseSession(Server* server, PlaybackControl* playback, View* view, QObject* parent = nullptr);

    // Opens a course of the library: its current documents from the publisher, stored ones when
    // it cannot be reached. Nothing while a course is open or opening, or an exam runs.
    void Open(const QByteArray& lid, const QByteArray& cid);
    // Opens it at the item opened last.
    void Continue(const QByteArray& lid, const QByteArray& cid, const QByteArray& item);
    void Close(int code, int detail, const QString& text);

    void OpenItem(WContent* item);
    // A media item at a second (a note's); the open one only seeks there.
    void OpenAt(WContent* item, int second);
    // keepView: the player area keeps what it shows; deferReport: the viewing report is stored
    // for the next start instead of being sent (the window is closing).
    void CloseItem(bool keepView, bool deferReport);
    void MarkDone(WContent* item, bool done);
    // An exam attempt ended with a result for the publisher; a pass is kept.
    void ExamDone(WExam* exam, const QByteArray& record);
    // An article shown to its end is done.
    void ArticleRead();
    // The card after a lesson: taken or put away.
    void NextAccepted();
    void NextCancelled();

    // The note field at the playing second of the open media item; nothing without one.
    void AddNote();
    void SetNoteText(const QString& text) { note_.text = text; }
    // Stores the note being written at its own item and second; the field closes when it is kept.
    void SaveNote(const QString& text);
    void CancelNote();
    bool NoteOpen() const { return note_.open; }

    // True, after telling the learner, while an exam is under way.
    bool ExamRunning();
    // The publisher's notice about this program; one that comes while an exam runs waits until
    // the exam's page closes, so the exam keeps its page.
    void Notice(int code);
    void AddDownload(WMedia* media, bool low);

    State CurrentState() const { return state_; }
    bool CourseOpen() const { return state_ >= State::Open; }
    WContent* ActiveItem() const { return active_; }
    WMedia* CurrentMedia() const { return media_; }
    WExam* CurrentExam() const { return exam_; }
    QByteArray PackageId() const { return lid_; }
    QByteArray CourseId() const { return cid_; }
    const QDir& Folder() const { return folder_; }
    const QJsonObject& UserDocument() const { return user_; }
    QString CourseName() const { return name_; }
    // The last position this item's run told; -1 before its first.
    int Position() const { return position_; }
    const QList<QPair<qint16, qint16>>& Ranges() const { return ranges_; }
    CourseSync* Sync() const { return sync_; }

signals:
    // Seams to the server client's report queue and the download manager.
    void ViewingReported(const QByteArray& report, bool deferred);
    void DownloadAdded(const QByteArray& lid, const QByteArray& cid, const QByteArray& mid, bool low,
                       qint64 size, const QString& name);
    void DownloadsPaused(bool paused, const QByteArray& mid);

private:
    void Opened(const CourseSync::Result& result);
    // The opened course's rows all exist: its records are kept, and Continue's item opens.
    void Shown(const CourseSync::Result& result, const QList<WContent*>& items, int code, int detail,
               const QByteArray& resume);
    void OnPosition(int second, bool jumped);
    void OnPlayingChanged(bool playing);
    void OnEnded();
    void OnFailed(int code, int detail, const QString& text);
    void OnIdle();
    // The publisher will never count this exam result: its pass goes, and the learner is told.
    void OnResultRefused(const QByteArray& lid, const QByteArray& cid, const QByteArray& exam);
    void StorePosition();
    void AddRange();
    // The viewing of the closing media item: reported, and added to the learner's record.
    void ReportViewing(WMedia* media, bool deferReport);
    // Stores the note being written, if anything was; false when the store refused it.
    bool KeepNote();
    // Stores the note being written as it stands; false, after telling the learner, when refused.
    bool StoreNote();
    void ShowProgress();
    void OfferNext();

    Server* const server_;
    CourseSync* const sync_;
    PlaybackControl* const playback_;
    View* const view_;

    State state_ = State::Closed;
    QByteArray lid_, cid_;
    QString seg_, name_;
    QDir folder_;
    QJsonObject user_;
    QByteArray continue_;  // the item Continue opens once its course has opened
    int notice_ = 0;       // a notice held back while an exam runs
    int openings_ = 0;     // counts openings, so a tree made for an older one is ignored
    QList<WContent*> items_;

    // Rows of the course tree, which is replaced on every opening: guarded, never dangling.
    QPointer<WContent> active_;
    QPointer<WMedia> media_;
    QPointer<WExam> exam_;
    QPointer<WContent> next_;  // what the next-lesson card offers

    int position_ = -1;
    int stored_ = -1;                      // the position last stored
    int rangeStart_ = -1;                  // where the stretch being watched began
    int startAt_ = -1;                     // the second an item opened from a note starts at once it runs
    QList<QPair<qint16, qint16>> ranges_;  // finished stretches of viewing, in units of 5 s

    // A note being written belongs to the item and second it was opened at.
    struct Note {
        bool open = false;
        QByteArray lid, cid, mid;
        int second = 0;
        QString text;
    } note_;
};
