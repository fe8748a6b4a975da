#pragma once

#include <QByteArray>
#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QPoint>
#include <QPointer>
#include <QWidget>
#include <cmath>
#include <memory>

#include "app/core/CourseSync.h"
#include "library/Host.h"
#include "media/Cue.h"
#include "platform/Platform.h"

class FrameSlot;
class QGridLayout;
class QNetworkAccessManager;
class QSizeGrip;
class WExam;
class WMain;
class WSide;

// The program's only top-level window: the player area beside (or above) the sidebar. It
// owns the decoder, knows the open course and the active item, turns keys, mouse gestures
// and window events into player actions, and runs the orderly close.
class Win : public QWidget, public Host {
    Q_OBJECT
public:
    // What the window asks of the decoder. The decoder's side implements it; until it is
    // installed nothing plays.
    class Engine {
    public:
        virtual ~Engine() = default;
        virtual void Play(WMedia* item) = 0;
        virtual void Stop(bool final) = 0;
        virtual bool SetPlaying(int state) = 0;  // -1 toggle, 0 pause, 1 play; the new state
        virtual void Seek(int second, int hint) = 0;
        virtual void SetRate(double rate) = 0;
        virtual void SetGain(double gain) = 0;
        virtual void SetSize(int width, int height) = 0;
        virtual void SetCourse(const QDir& folder, const QString& prefix) = 0;
        virtual int Pending() const = 0;  // Play requests queued or running
        // Where the pictures go; an engine without pictures ignores it.
        virtual void SetPictures(FrameSlot*) {}
        // Any time: the media second playing now, NaN when unknown (nothing plays, or a seek
        // has not landed yet).
        virtual double Clock() const { return NAN; }
    };

    explicit Win(QWidget* parent = nullptr);
    ~Win() override;

    // What a state of the player asks of the machine: a playing video keeps the display and
    // the system up, playing audio only the system; anything else lets the machine sleep.
    static Platform::Awake AwakeFor(bool playing, const WMedia* media);

    // Opens a course of the library: asks the server for its current documents, stores them,
    // and opens it; from the stored documents when the server cannot be reached.
    void Course(const QByteArray& lid, const QByteArray& cid, bool flag) override;
    // Opens the database error dialog unless the error is "no error"; true when it did,
    // and the caller abandons its operation.
    bool DbError(const QSqlError& error) override;
    // Applies a playback rate step: the rate is (v + 5) / 10.
    void Rate(int v);
    // Steps of the rate and volume controls (delta added to the current value).
    void StepRate(int delta);
    void StepGain(int delta);

    // 1 play, 0 pause, -1 toggle; returns the new playing state.
    bool Play(int request);
    void OpenItem(WContent* item) override;
    // Opens a media item at a second (a note's); the open one only seeks there.
    void OpenAt(WContent* item, int second) override;
    void CloseItem(bool keepView, bool deferReport);
    void CloseCourse(int code, int systemCode, const QString& text) override;
    void AddDownload(WMedia* media, bool low) override;
    void DeleteFiles(WMedia* media) override;
    void DropDownloads(const QByteArray& lid, const QByteArray& cid, const QByteArray& item) override {
        emit DownloadsDropped(lid, cid, item);
    }
    // An exam attempt ended with a result for the publisher: it goes out through the report
    // queue, and a pass is kept in the package user document.
    void ExamDone(WExam* exam, const QByteArray& record);
    void MarkDone(WContent* item, bool done) override;
    void Continue(const QByteArray& lid, const QByteArray& cid, const QByteArray& item) override;
    WPane* DownloadList(QWidget* parent) override;
    void Schedule(int from, int till) override;
    // Shows the "exam is not over" notice and returns true while an exam is under way.
    bool ExamRunning();
    void ShowIdle();
    void ClearError() override;
    void Pin();
    void ToggleSidebar();
    // The note field at the playing second of the open media item; nothing without one.
    void AddNote();
    // The sheet of keys and gestures.
    void ShowKeys();

    // The decoder's reports.
    void OnStarted(const QByteArray& id, int width, int height);
    void OnPlaying(int seconds, bool jumped);
    void OnDownloading(int seconds);
    void OnLoading(double progress, const QString& text);
    void OnError(int code, int systemCode, const QString& text);
    void OnTracks(const QList<CaptionTrack>& tracks);
    void OnCues(int track, const QList<Cue>& cues, bool whole);

    // Replaces the decoder's side (the decoder installs itself; tests install a stand-in).
    void SetEngine(std::unique_ptr<Engine> engine);
    Engine& CurrentEngine() const { return *engine_; }

    WSide* Side() const { return side_; }
    WMain* Main() const { return main_; }
    QSizeGrip* Grip() const { return grip_; }
    QGridLayout* Grid() const { return grid_; }
    QNetworkAccessManager* Network() const;
    Server* Client() const override { return server_; }
    WContent* ActiveItem() const;
    WMedia* CurrentMedia() const;
    WExam* CurrentExam() const;
    bool Pinned() const { return pinned_; }
    bool Playing() const { return playing_; }
    bool CourseBusy() const { return busy_; }
    int Position() const { return position_; }
    int LayoutState() const { return layoutState_; }
    const QList<QPair<qint16, qint16>>& Ranges() const { return ranges_; }
    const QDir& Folder() const { return folder_; }
    QByteArray PackageId() const { return lid_; }
    QByteArray CourseId() const { return cid_; }
    const QJsonObject& UserDocument() const { return user_; }
    QString CourseName() const { return courseName_; }

signals:
    // Seams to the server client's pending reports and the download manager, which
    // connect here.
    void ViewingReported(const QByteArray& report, bool deferred);
    void DownloadAdded(const QByteArray& lid, const QByteArray& cid, const QByteArray& mid, bool low,
                       int size, const QString& name);
    void DownloadsPaused(bool paused, const QByteArray& mid);
    // Files about to be deleted: the download manager lets go of them before this returns.
    void DownloadsDropped(const QByteArray& lid, const QByteArray& cid, const QByteArray& item);
    void ScheduleChanged(int from, int till);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Layout();
    // The window starts without OpenGL unless the GPU surface is asked for (Mesa alone costs
    // tens of MiB); choosing it later makes the window anew with a surface that can hold GL.
    void AllowGL();
    void Seek(int delta);
    void AddRange();
    void ToggleFullScreen();
    void Finish(int code, int systemCode, const QString& text);
    // Shows the course an opening brought, or why it did not open.
    void Opened(const CourseSync::Result& result);
    void ShowSidebar();
    // A lesson ended: the card for what follows it in the course, unless the learner turned it off.
    void OfferNext();
    void NextAccepted();
    // The open course's rows marked with what the learner has done, as the store has it.
    void ShowProgress();
    // An article shown to its end is done.
    void ArticleRead();
    // Where the learner left the window and the course, stored at close and brought back at start.
    void StoreState();
    void RestoreState();
    // The Add Course dialog from the error overlay; the course opens again once it is added.
    void AddCourse();
    void SaveNote(const QString& text);
    void CloseNote();

    bool pinned_ = false;
    bool dragging_ = false;
    bool busy_ = false;
    bool playing_ = false;
    int position_ = 0;
    int rangeStart_ = 0;
    int startAt_ = -1;  // the second an item opened from a note starts at once it runs
    int layoutState_ = -1;
    QString courseName_;
    QPoint dragOrigin_;
    QDir folder_;
    Server* server_ = nullptr;
    CourseSync* sync_ = nullptr;
    QByteArray lid_, cid_;
    QString seg_;
    QJsonObject user_;
    std::unique_ptr<Engine> engine_;
    // Rows of the course tree, which is replaced on every opening: guarded, never dangling.
    QPointer<WContent> active_;
    QPointer<WMedia> media_;
    QPointer<WExam> exam_;
    QPointer<WContent> next_;     // what the next-lesson card offers
    QList<int> restoreSegments_;  // unfolded again once the course restored at start has opened
    QByteArray continue_;         // the item Continue opens once its course has opened
    WMain* main_ = nullptr;
    WSide* side_ = nullptr;
    QSizeGrip* grip_ = nullptr;
    QGridLayout* grid_ = nullptr;
    QList<QPair<qint16, qint16>> ranges_;  // finished stretches of viewing, in units of 5 s
    int timer_ = 0;
    bool sideOpen_ = true;
};
