#pragma once

#include <QWidget>

#include "core/DownloadStore.h"

class BButton;
class QLabel;
class WLoad;

// One row of the download list: one queued file.
class WDownload : public QWidget {
    Q_OBJECT
public:
    explicit WDownload(const DownloadStore::Entry& entry, QWidget* parent = nullptr);

    // Hides the error icon; true shows the busy ring turning, false hides it.
    void SetBusy(bool busy);
    // 0 none, -1 interrupted, above 0 failed: the error icon with the code's tooltip.
    void SetError(int code, int system);
    // The whole-number percentage of a file not yet complete.
    void SetProgress(double fraction);
    // The rate and time left of the running row; empty hides them.
    void SetDetail(const QString& text);
    void SetRate(qint64 bytesPerSecond, qint64 secondsLeft);
    // The running row's attempt failed with a network error and is tried again.
    void SetRetry(int networkError);
    // The row gave way to the others after failing again and again: the reason under its name
    // (another length on the server, else the last network error) and its Try Again button.
    // SetError(0, 0) takes them away.
    void SetAside(int networkError, bool foreign);
    static QString AsideText(int networkError, bool foreign);
    // A number with its unit kept in reading order inside a right-to-left sentence.
    static QString Amount(const QString& text);
    // The error icon's tooltip for a code, empty when the code has none.
    static QString ErrorText(int code, int system);

    const DownloadStore::Entry entry;
    int error = 0;
    int system = 0;    // the file's error code with the last failure
    qint64 left = -1;  // bytes still to fetch, -1 while unknown

    BButton* DeleteButton() const { return delete_; }
    QLabel* ProgressLabel() const { return progress_; }
    QLabel* ErrorIcon() const { return icon_; }  // null until first needed
    WLoad* Ring() const { return ring_; }        // null until first needed
    QLabel* Detail() const { return detail_; }
    QLabel* Reason() const { return reason_; }
    BButton* RetryButton() const { return retry_; }

signals:
    void DeleteClicked(WDownload* row);
    void RetryClicked(WDownload* row);

private:
    QLayout* line_;
    BButton* delete_;
    QLabel* name_;
    QLabel* progress_;
    QLabel* detail_;
    QLabel* reason_;
    BButton* retry_;
    QLabel* icon_ = nullptr;
    WLoad* ring_ = nullptr;
};
