#pragma once

#include <QByteArray>
#include <QList>
#include <QWidget>
#include <memory>

#include "app/CourseSession.h"
#include "app/Engine.h"
#include "app/PlaybackControl.h"
#include "app/SessionView.h"
#include "app/WindowChrome.h"
#include "app/WindowInput.h"
#include "library/Host.h"

class QGridLayout;
class QNetworkAccessManager;
class QSizeGrip;
class WMain;
class WSide;

// The program's only top-level window: the player area beside (or above) the sidebar. It
// composes the learner's session, playback and the window's own chrome, shows what the session
// tells it, and turns keys and gestures into their actions.
class Win : public QWidget, public Host {
    Q_OBJECT
public:
    explicit Win(QWidget* parent = nullptr);
    ~Win() override;

    // Host: what the library's rows ask.
    void Course(const QByteArray& lid, const QByteArray& cid) override { session_->Open(lid, cid); }
    void Continue(const QByteArray& lid, const QByteArray& cid, const QByteArray& item) override {
        session_->Continue(lid, cid, item);
    }
    void CloseCourse(int code, int systemCode, const QString& text) override {
        session_->Close(code, systemCode, text);
    }
    void OpenItem(WContent* item) override { session_->OpenItem(item); }
    void OpenAt(WContent* item, int second) override { session_->OpenAt(item, second); }
    void MarkDone(WContent* item, bool done) override { session_->MarkDone(item, done); }
    void AddDownload(WMedia* media, bool low) override { session_->AddDownload(media, low); }
    void DeleteFiles(WMedia* media) override;
    bool DbError(const QSqlError& error) override;
    void ClearError() override;
    Server* Client() const override { return server_; }
    WPane* DownloadList(QWidget* parent) override;
    void Schedule(int from, int till) override { emit ScheduleChanged(from, till); }
    void DropDownloads(const QByteArray& lid, const QByteArray& cid, const QByteArray& item) override {
        emit DownloadsDropped(lid, cid, item);
    }

    // Replaces the decoder's side (the decoder installs itself; tests install a stand-in).
    void SetEngine(std::unique_ptr<Engine> engine);
    WindowInput* Input() const { return input_; }

    CourseSession* Session() const { return session_; }
    PlaybackControl* Playback() const { return playback_; }
    WindowChrome* Chrome() const { return chrome_; }
    WSide* Side() const { return side_; }
    WMain* Main() const { return main_; }
    QGridLayout* Grid() const { return grid_; }
    QNetworkAccessManager* Network() const;

signals:
    // Seams to the download manager, which connects here.
    void ScheduleChanged(int from, int till);
    void DownloadsDropped(const QByteArray& lid, const QByteArray& cid, const QByteArray& item);

protected:
    void timerEvent(QTimerEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The window starts without OpenGL unless the GPU surface is asked for (Mesa alone costs
    // tens of MiB); choosing it later makes the window anew with a surface that can hold GL.
    void AllowGL();
    void WireControls();
    void WirePlayback();
    void WireSession();
    void RestoreSettings();
    void CheckVersion();
    void ShowRate(int v);
    // The Add Course dialog from the error overlay; the course opens again once it is added.
    void AddCourse();
    // Where the learner left the course, stored at close and brought back at start.
    void StoreState();
    void RestoreState();

    Server* server_ = nullptr;
    PlaybackControl* playback_ = nullptr;
    CourseSession* session_ = nullptr;
    WindowChrome* chrome_ = nullptr;
    WindowInput* input_ = nullptr;
    WMain* main_ = nullptr;
    WSide* side_ = nullptr;
    QGridLayout* grid_ = nullptr;
    std::unique_ptr<SessionView> view_;  // the session, which asks it, goes first
    int timer_ = 0;
};
