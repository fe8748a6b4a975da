#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QElapsedTimer>
#include <QIcon>
#include <QList>
#include <QTimer>
#include <functional>

#include "core/DownloadStore.h"
#include "engine/SDownloader.h"
#include "widgets/WPane.h"

class BButton;
class QLabel;
class QVBoxLayout;
class WDownload;

// The download list screen and the download manager: the persistent queue, the daily window,
// pausing around playback and the reactions to the worker's reports. Lives as long as the
// sidebar, so queued files are fetched whether or not the screen is shown.
class SDownloads : public WPane {
    Q_OBJECT
public:
    using Clock = std::function<QDateTime()>;

    explicit SDownloads(QWidget* parent = nullptr);
    ~SDownloads() override;

    // Queues a file variant; nothing happens when it is queued already or the store fails.
    void Add(const QByteArray& lid, const QByteArray& cid, const QByteArray& mid, bool low, qint64 size,
             const QString& name);
    void Remove(WDownload* row);
    // The learner deletes files of a course (one item's, or with item empty all of them): their
    // rows go, and a transfer into one of them is stopped; returns once the worker has closed
    // the file, so the deletion that follows finds nobody writing.
    void Drop(const QByteArray& lid, const QByteArray& cid, const QByteArray& item);
    // The daily window [from, till) in whole hours; from -1 turns scheduled downloading off.
    void SetSchedule(int from, int till);
    // Decides whether now is inside the window and sets the timer for one second after the
    // next edge.
    void Evaluate();
    // By the pause button, and by the window around playback: item is the item being opened,
    // whose file the worker must leave before this returns.
    void SetPaused(bool paused, const QByteArray& item);
    void Next();
    void ResetErrors();
    // Gives a row set aside, or failed, another go in its turn.
    void Retry(WDownload* row);
    void Progress(const SDownloader::Report& report);

    // Tests: the time the window is judged by (the machine's local time by default).
    void SetClock(Clock clock) { clock_ = std::move(clock); }

    const QList<WDownload*>& Rows() const { return rows_; }
    WDownload* Current() const { return current_; }
    SDownloader* Worker() const { return worker_; }
    const QTimer& Timer() const { return timer_; }
    // Runs while only rows set aside are left; they get another go when it fires.
    const QTimer& AsideTimer() const { return asideTimer_; }
    bool InWindow() const { return inWindow_; }
    bool Paused() const { return paused_; }
    BButton* PauseButton() const { return pause_; }
    BButton* ResetButton() const { return reset_; }
    BButton* HelpButton() const { return help_; }
    QLabel* OffNotice() const { return off_; }
    QLabel* EmptyNotice() const { return empty_; }
    QLabel* Total() const { return total_; }
    // The pause button's icon name: "play", "pause", "play_on" or "pause_on".
    QString PauseIcon() const { return pauseIcon_; }

private:
    WDownload* Append(const DownloadStore::Entry& entry);
    // Takes a row off the queue and the screen, and nothing else.
    void Take(WDownload* row);
    void ShowPauseIcon();
    // Bytes a row's file still lacks, from its length on disk; -1 when it cannot be told.
    qint64 Left(const WDownload* row) const;
    void ShowTotal();
    // The rate and time left of the running row from its recent reports.
    void ShowRate(WDownload* row, qint64 bytes, qint64 expected);

    int from_ = -1;
    int till_ = 0;
    bool inWindow_ = false;
    bool paused_ = false;
    QTimer timer_;
    QTimer asideTimer_;
    Clock clock_;
    QLabel* empty_;
    QLabel* off_;
    QLabel* total_;
    BButton* pause_;
    BButton* reset_;
    BButton* help_;
    QVBoxLayout* list_;
    QList<WDownload*> rows_;
    WDownload* current_ = nullptr;
    int job_ = 0;  // the number of the last job posted; older jobs' reports are stale
    QString pauseIcon_;
    // Recent (ms, bytes) samples of the running job, for its rate.
    QList<QPair<qint64, qint64>> samples_;
    QElapsedTimer since_;
    // Last: its thread ends before the rows it reports on go.
    SDownloader* worker_;
};
