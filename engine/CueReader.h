#pragma once

#include <QList>
#include <QString>
#include <QThread>
#include <atomic>

#include "engine/Cue.h"

// Reads every cue of a complete media file in a pass of its own, beside the playback, so that
// the transcript lists the whole lesson from the start rather than what has been played.
//
// Threads: Start and Cancel on the decoder thread (or any one thread); Read is emitted on the
// reader's own thread, once per track, only for a pass that was not cancelled.
class CueReader : public QThread {
    Q_OBJECT
public:
    CueReader();
    ~CueReader() override;

    // Gives up the pass under way, then reads the file (size bytes of media data after its
    // header) for the run of this serial.
    void Start(const QString& path, qint64 size, int serial);
    void Cancel();

signals:
    void Read(int track, const QList<Cue>& cues, int serial);

protected:
    void run() override;

private:
    // Written by Start while the thread is not running, read by the thread.
    QString path_;
    qint64 size_ = 0;
    int serial_ = 0;
    std::atomic<bool> stop_{false};
};
