/*
 * Runs Subtitles::ReadAll for one file on its own low-priority thread, emitting each track's cues
 * with the run's serial; Start and the destructor first cancel any pass in progress.
 */
#include "CueReader.h"

#include "engine/Subtitles.h"

CueReader::CueReader() {
    setObjectName("cues");
    qRegisterMetaType<QList<Cue>>("QList<Cue>");
}

CueReader::~CueReader() {
    Cancel();
}

void CueReader::Start(const QString& path, qint64 size, int serial) {
    Cancel();
    path_ = path;
    size_ = size;
    serial_ = serial;
    stop_ = false;
    start(QThread::LowPriority);
}

void CueReader::Cancel() {
    // Set before waiting, so a running pass can stop early.
    stop_ = true;
    wait();
}

void CueReader::run() {
    const QList<QList<Cue>> tracks = Subtitles::ReadAll(path_, size_, stop_);
    for (int i = 0; i < tracks.size() && !stop_; ++i) emit Read(i, tracks[i], serial_);
}
