/*
 * Every setter or action appends to or overwrites a public field that a test reads afterwards.
 * Every query answers from a public field the test may preset. The actions report success without
 * doing anything. Only the folders and the audio devices reach the real system.
 */
#pragma once

#include <QStringList>

#include "platform/Platform.h"

// A platform that records what the program asks of it and touches nothing real but the
// sound output.
class RecordingPlatform : public Platform {
    Q_OBJECT
public:
    void SetAwake(Awake awake) override { awakes.append(awake); }
    // Reports the last awake state set, or Nothing before any has been set.
    Awake CurrentAwake() const override { return awakes.isEmpty() ? Awake::Nothing : awakes.last(); }
    // Records the claim and always succeeds.
    bool ClaimPlayPauseKey(QWidget*) override { return keyClaimed = true; }
    void ReleasePlayPauseKey() override { keyClaimed = false; }
    void SetTopmost(QWidget*, bool on) override { topmost = on; }
    void SetNowPlaying(const NowPlaying& now) override { playing.append(now); }
    // Each entry pairs the position in microseconds with whether it jumped.
    void SetPlaybackPosition(qint64 us, bool jumped) override { positions.append({us, jumped}); }
    bool OpenUrl(const QUrl& url) override {
        urls.append(url.toString());
        return true;
    }
    bool OpenFolder(const QString& path) override {
        folders.append(path);
        return true;
    }
    qint64 FreeSpace(const QString&) override { return freeSpace; }
    QString VolumeName(const QString&) override { return volumeName; }
    bool RestartDetached() override {
        ++restarts;
        return true;
    }
    QString DataFolder() override;
    QString DocumentsFolder() override;
    void SetClipboardText(const QString& text) override { clipboard = text; }
    QString ChooseFolder(QWidget*, const QString&, const QString&) override { return chosenFolder; }
    // Keeps the suggested start for the test to check, then answers chosenFile.
    QString ChooseSaveFile(QWidget*, const QString&, const QString& start, const QString&) override {
        suggestedFile = start;
        return chosenFile;
    }
    // Sound still goes to the machine's default output (the null sink in tests).
    QAudioDeviceInfo AudioDevice(const QString&) override { return QAudioDeviceInfo::defaultOutputDevice(); }
    QList<QAudioDeviceInfo> AudioDevices() override {
        return QAudioDeviceInfo::availableDevices(QAudio::AudioOutput);
    }

    QList<Awake> awakes;
    bool keyClaimed = false;
    bool topmost = false;
    QStringList urls;
    QStringList folders;
    // One TiB free, so space checks pass unless a test lowers it.
    qint64 freeSpace = qint64(1) << 40;
    QString volumeName = "Test Volume";
    int restarts = 0;
    QString clipboard;
    QString chosenFolder;
    QString suggestedFile;
    QString chosenFile;  // empty: the learner cancels
    QList<NowPlaying> playing;
    QList<QPair<qint64, bool>> positions;
};
