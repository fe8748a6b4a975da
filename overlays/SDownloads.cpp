/*
 * Keeps a persisted download queue on screen and feeds it to one worker one file at a time, only
 * while not paused and inside a daily window of whole hours. Rows are loaded from DownloadStore at
 * construction. Evaluate judges the window and rearms a single-shot timer past its next edge, then
 * SetPaused either stops the worker or calls Next. Next posts the first eligible row as a numbered
 * job. Progress receives the worker's reports, ignores those of older jobs, updates the row, and
 * removes it on completion or moves on after an error; a second timer clears rows set aside.
 */
#include "SDownloads.h"

#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QUrl>
#include <QVBoxLayout>

#include "core/Bidi.h"
#include "core/CourseJson.h"
#include "core/CourseSync.h"
#include "core/Log.h"
#include "engine/MediaFile.h"
#include "overlays/WDownload.h"
#include "platform/Platform.h"
#include "widgets/BButton.h"
#include "widgets/Shell.h"

namespace {
constexpr int kEdgeDelay = 1000;    // ms after an edge of the window before it is judged again
constexpr int kPausePoll = 10;      // ms between looks at the worker while the player waits for it
constexpr qint64 kRateSpan = 5000;  // ms of reports the rate is averaged over
constexpr qint64 kRateMin = 1000;   // ms of reports before a rate is shown
// ms before rows set aside are tried again once nothing else is left: a network that was down
// for every row comes back without the learner's help, and a file that cannot come is asked for
// a few times an hour, not every few seconds.
constexpr int kAsidePause = 10 * 60 * 1000;

// A centred, word-wrapped rich-text banner, used for the off and empty notices.
QLabel* Notice(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::RichText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    label->setContentsMargins(15, 15, 15, 15);
    label->setStyleSheet("background: #402; border-top: 1px solid #102;");
    return label;
}

// The same name is used for the server address and for the path on disk: the mid in hex, with L
// before the extension for the low variant.
QString FileName(const DownloadStore::Entry& e) {
    return CourseJson::Hex(e.mid) + (e.low ? "L.dulk" : ".dulk");
}

}  // namespace

// The clock defaults to local time; SetClock replaces it for tests.
SDownloads::SDownloads(QWidget* parent) : WPane(parent), clock_([] { return QDateTime::currentDateTime(); }) {
    title_->setText(tr("Download List"));
    reset_ = new BButton("refresh", tr("Reset Errors"), 18, 30, 0, 0, headRow_);
    reset_->hide();
    pause_ = new BButton("pause", tr("Pause/Download"), 18, 30, 0, 0, headRow_);
    help_ = new BButton("help", tr("Downloads Help"), 18, 30, 0, 0, headRow_);
    for (BButton* b : {reset_, pause_, help_}) headRowLayout_->addWidget(b);
    connect(reset_, &QPushButton::clicked, this, &SDownloads::ResetErrors);
    // An empty item means the toggle never waits for the worker.
    connect(pause_, &QPushButton::clicked, this, [this] { SetPaused(!paused_, {}); });
    connect(help_, &QPushButton::clicked, this,
            [] { Platform::Get().OpenUrl(QUrl(Shell::HelpUrl("/player/help/downloads"))); });

    off_ = Notice(tr("Downloads Off."), this);
    empty_ = Notice(tr("Downloads Empty."), this);
    main_->insertWidget(1, off_);
    main_->insertWidget(2, empty_);

    auto* content = new QWidget;
    auto* body = new QVBoxLayout(content);
    body->setContentsMargins(15, 15, 15, 15);
    body->setSpacing(0);
    list_ = new QVBoxLayout;
    list_->setContentsMargins(0, 0, 0, 0);
    list_->setSpacing(15);
    body->addLayout(list_);
    total_ = new QLabel(content);
    total_->setObjectName("total");
    total_->setContentsMargins(0, 15, 0, 0);
    total_->setStyleSheet("color: #BBB");
    total_->hide();
    body->addWidget(total_);
    body->addStretch();
    SetContent(content);

    // Rows come from the persisted queue in the store's order, which is also the order Next tries
    // them in.
    for (const DownloadStore::Entry& e : DownloadStore::List()) Append(e);
    empty_->setVisible(rows_.isEmpty());
    ShowTotal();

    // The worker reports through this callback, and Progress filters the reports by job number.
    worker_ = new SDownloader(this, [this](const SDownloader::Report& r) { Progress(r); });
    timer_.setSingleShot(true);
    // Second-level precision is enough, since each edge is judged a full kEdgeDelay late anyway.
    timer_.setTimerType(Qt::VeryCoarseTimer);
    connect(&timer_, &QTimer::timeout, this, &SDownloads::Evaluate);
    asideTimer_.setSingleShot(true);
    asideTimer_.setTimerType(Qt::VeryCoarseTimer);
    connect(&asideTimer_, &QTimer::timeout, this, [this] {
        // The reason stays shown until the file arrives or the learner acts.
        for (WDownload* row : rows_)
            if (row->error == SDownloader::kAside)
                row->error = 0;
        Next();
    });
    // Nothing is fetched until a schedule arrives.
    SetSchedule(-1, 0);
}

SDownloads::~SDownloads() {
    delete worker_;
}

// Creates a row under content_ and measures how much its file still lacks on disk, so the total is
// right before any report arrives.
WDownload* SDownloads::Append(const DownloadStore::Entry& entry) {
    auto* row = new WDownload(entry, content_);
    connect(row, &WDownload::DeleteClicked, this, &SDownloads::Remove);
    connect(row, &WDownload::RetryClicked, this, &SDownloads::Retry);
    list_->addWidget(row);
    rows_.append(row);
    row->left = Left(row);
    return row;
}

void SDownloads::Add(const QByteArray& lid, const QByteArray& cid, const QByteArray& mid, bool low,
                     qint64 size, const QString& name) {
    DownloadStore::Entry e{0, lid, cid, mid, low, size, name};
    // The store assigns the id; 0 means the entry was already queued or could not be saved, and
    // then no row is made.
    e.id = DownloadStore::Add(e);
    if (e.id == 0)
        return;
    Append(e);
    empty_->hide();
    ShowTotal();
    Next();
}

void SDownloads::Take(WDownload* row) {
    DownloadStore::Remove(row->entry.id);
    row->hide();
    list_->removeWidget(row);
    // The row object stays while the screen lives: a queued report may still name it.
    rows_.removeOne(row);
}

void SDownloads::Remove(WDownload* row) {
    if (!rows_.contains(row))
        return;
    Take(row);
    empty_->setVisible(rows_.isEmpty());
    ShowTotal();
    // A running attempt into a removed row is stopped rather than awaited. Its final report
    // reaches Progress, which calls Next because the row is no longer in rows_.
    if (row == current_ && worker_->Busy()) {
        worker_->Stop();  // the end of that attempt starts the next file
        return;
    }
    Next();
}

void SDownloads::Drop(const QByteArray& lid, const QByteArray& cid, const QByteArray& item) {
    const auto dropped = [&](const WDownload* row) {
        const DownloadStore::Entry& e = row->entry;
        return e.lid == lid && e.cid == cid && (item.isEmpty() || e.mid == item);
    };
    // Iterates over a copy because Take removes from rows_.
    const QList<WDownload*> rows = rows_;
    for (WDownload* row : rows)
        if (dropped(row))
            Take(row);
    empty_->setVisible(rows_.isEmpty());
    ShowTotal();
    // Also a row deleted by hand just before, whose attempt may not have ended yet.
    if (current_ && dropped(current_) && worker_->Busy()) {
        worker_->Stop();
        // Left open, the file would be finished after its deletion, into no file at all.
        while (worker_->Busy()) QThread::msleep(kPausePoll);
    }
    // The worker is idle here, so Next may post a new job at once; the stopped job's report
    // arrives later with an older number and is ignored.
    Next();
}

void SDownloads::SetSchedule(int from, int till) {
    off_->setVisible(from == -1);
    pause_->setVisible(from != -1);
    from_ = from;
    till_ = till;
    // Every schedule change starts outside the window until Evaluate judges it.
    inWindow_ = false;
    timer_.stop();
    if (from == -1) {
        worker_->Stop();
        ShowPauseIcon();
    } else {
        Evaluate();
    }
}

void SDownloads::Evaluate() {
    if (from_ < 0)
        return;
    const QDateTime now = clock_();
    const QDate today = now.date();
    // Example: with a window of 9 to 17 at 10:00, a is −1 h and b is +7 h, so it is inside and the
    // next look is at 17:00:01. At 8:30, a is +30 min, so it is outside and the next look is at
    // 9:00:01. At 18:00 both are negative and the wait runs to 9:00 tomorrow.
    const QDateTime from(today, QTime(from_, 0));
    // A till of 24 or more means midnight at the end of today.
    const QDateTime till =
        till_ >= 24 ? QDateTime(today.addDays(1), QTime(0, 0)) : QDateTime(today, QTime(till_, 0));
    const qint64 a = now.msecsTo(from);
    const qint64 b = now.msecsTo(till);
    // The start itself counts as outside (a is 0), which is why the timer fires one kEdgeDelay
    // after each edge.
    if (a < 0 && b > 0) {
        inWindow_ = true;
        timer_.start(int(b + kEdgeDelay));
    } else {
        inWindow_ = false;
        const qint64 wait = a >= 0 ? a : now.msecsTo(QDateTime(today.addDays(1), QTime(from_, 0)));
        timer_.start(int(wait + kEdgeDelay));
    }
    qCDebug(lcDownload) << "window" << from_ << till_ << "inside" << inWindow_ << "next look in"
                        << timer_.interval() << "ms";
    // Applies the new window to the worker without changing the pause state, and refreshes the
    // icon.
    SetPaused(paused_, {});
}

void SDownloads::SetPaused(bool paused, const QByteArray& item) {
    paused_ = paused;
    // Outside the window the worker is stopped even when not paused; paused_ is kept, so fetching
    // resumes when the window opens.
    if (paused || !inWindow_) {
        worker_->Stop();
        // The player opens this very file next: it must have one writer only.
        if (!item.isEmpty() && current_ && current_->entry.mid == item)
            while (worker_->Busy()) QThread::msleep(kPausePoll);
    } else {
        Next();
    }
    ShowPauseIcon();
}

void SDownloads::ShowPauseIcon() {
    pauseIcon_ = QString(paused_ ? "play" : "pause") + (inWindow_ ? "_on" : "");
    pause_->setIcon(QIcon(":/img/" + pauseIcon_ + ".svg"));
}

// Posts the first row whose error is 0 or negative. Rows with a positive error are skipped until
// Retry or ResetErrors clears them, or the aside timer does for rows set aside.
void SDownloads::Next() {
    if (paused_ || !inWindow_ || worker_->Busy() || rows_.isEmpty())
        return;
    bool aside = false;
    for (WDownload* row : rows_) {
        aside = aside || row->error == SDownloader::kAside;
        if (row->error >= 1)
            continue;
        DownloadStore::Source source;
        if (!DownloadStore::Find(row->entry.lid, row->entry.cid, &source) || !QDir(source.folder).exists()) {
            // The course, its package or its folder is gone: nothing could be fetched into it.
            row->SetError(2, 0);
            reset_->show();
            continue;
        }
        current_ = row;
        const QString address =
            CourseSync::ContentPrefix(row->entry.lid, source.seg, row->entry.cid) + FileName(row->entry);
        // Each job starts its rate samples afresh.
        samples_.clear();
        since_.start();
        // ++job_ numbers the job so that Progress can drop reports from earlier ones.
        worker_->Fetch(address, QDir(source.folder).filePath(FileName(row->entry)), row->entry.size, row,
                       ++job_);
        row->SetBusy(true);
        return;
    }
    // Reached only when no row could be posted; once the timer runs, later calls do not restart
    // it.
    if (aside && !asideTimer_.isActive())
        asideTimer_.start(kAsidePause);
}

void SDownloads::ResetErrors() {
    // Positive errors are cleared through SetError so the icon and reason go; negative ones only
    // reset the field.
    for (WDownload* row : rows_)
        if (row->error > 0)
            row->SetError(0, 0);
        else
            row->error = 0;
    reset_->hide();
    Next();
}

void SDownloads::Retry(WDownload* row) {
    if (!rows_.contains(row) || row->error <= 0)
        return;
    row->SetError(0, 0);
    bool failed = false;
    for (const WDownload* r : rows_) failed = failed || r->error > 0;
    // The reset button stays only while some row still has a positive error.
    reset_->setVisible(failed);
    Next();
}

void SDownloads::Progress(const SDownloader::Report& r) {
    if (r.job != job_ || !r.row)
        return;  // a stopped job's late word: a newer one runs already
    auto* row = static_cast<WDownload*>(r.row);
    // A complete report leaves the row's visuals alone, since the row is about to be removed.
    if (r.fraction < 1) {
        row->SetProgress(r.fraction);
        if (r.code != 0)
            row->SetError(r.code, r.system);
        if (r.code == SDownloader::kAside)
            row->SetAside(r.lastError, r.foreign);
    }
    // Example: with 5 MB expected and 2 MB received, 3 MB are left; a complete file leaves 0.
    row->left = r.fraction >= 1 ? 0 : std::max<qint64>(0, r.expected - r.bytes);
    // A retried attempt restarts the rate samples, so bytes from before the retry do not skew the
    // average.
    if (r.retry != 0) {
        samples_.clear();
        row->SetRetry(r.retry);
    } else if (r.code == 0 && r.fraction < 1) {
        ShowRate(row, r.bytes, r.expected);
    }
    ShowTotal();
    // A complete row that is still queued is removed, which starts the next file; one already
    // taken by Remove or Drop only needs Next. Any non-zero code also ends this file's turn.
    if (r.fraction >= 1 && rows_.contains(row))
        Remove(row);
    else if (r.fraction >= 1 || r.code != 0)
        Next();
    if (r.code > 0)
        reset_->show();
}

// A missing or unopenable file is read as a new header, as if nothing had arrived. Example: 1000
// expected with 400 in the header gives 600.
qint64 SDownloads::Left(const WDownload* row) const {
    DownloadStore::Source source;
    if (!DownloadStore::Find(row->entry.lid, row->entry.cid, &source))
        return -1;
    QFile file(QDir(source.folder).filePath(FileName(row->entry)));
    const MediaFile::Header header =
        file.open(QIODevice::ReadOnly) ? MediaFile::ReadHeader(file) : MediaFile::NewHeader();
    if (!header.Known())
        return -1;
    return std::max<qint64>(0, header.Expected(row->entry.size) - header.size);
}

void SDownloads::ShowTotal() {
    qint64 left = 0;
    // Rows of unknown length (-1) add nothing to the total.
    for (const WDownload* row : rows_)
        if (row->left > 0)
            left += row->left;
    total_->setVisible(!rows_.isEmpty());
    total_->setText(tr("Queue Left %1 %2.")
                        .arg(Bidi::Isolate(rows_.size()))
                        .arg(WDownload::Amount(QLocale().formattedDataSize(left))));
}

void SDownloads::ShowRate(WDownload* row, qint64 bytes, qint64 expected) {
    const qint64 now = since_.elapsed();
    samples_.append({now, bytes});
    while (samples_.size() > 2 && now - samples_.first().first > kRateSpan) samples_.removeFirst();
    const qint64 span = now - samples_.first().first;
    // No rate is shown until a full second is covered, nor while the byte count has not grown.
    if (span < kRateMin || bytes <= samples_.first().second) {
        row->SetDetail({});
        return;
    }
    // Example: 0 bytes at 0 ms and 1,000,000 at 2000 ms give 500,000 B/s; with 3,000,000 expected,
    // 4 s are left.
    const double rate = double(bytes - samples_.first().second) * 1000.0 / double(span);
    row->SetRate(qint64(rate), qint64((expected - bytes) / rate));
}
