#pragma once

#include <QAudioDeviceInfo>
#include <QObject>
#include <QString>
#include <QUrl>

class QWidget;

// The few calls that differ between Windows and Linux. The program talks to the one
// instance from Get(); tests install a recording stand-in with Install().
class Platform : public QObject {
    Q_OBJECT
public:
    // What the machine must stay awake for while something plays.
    enum class Awake {
        Nothing,          // the machine sleeps as usual
        System,           // the system stays up (away mode where there is one), the display may sleep
        SystemAndDisplay  // both stay on
    };

    static Platform& Get();
    // Takes ownership; nullptr restores the native implementation.
    static void Install(Platform* platform);

    virtual void SetAwake(Awake awake) = 0;
    virtual Awake CurrentAwake() const = 0;

    // The global media Play/Pause key; PlayPausePressed() fires while it is claimed.
    virtual bool ClaimPlayPauseKey(QWidget* window) = 0;
    virtual void ReleasePlayPauseKey() = 0;
    // What the desktop's media controls show while the key is claimed; where the key is
    // a plain hot key there is nothing to show.
    enum class PlaybackStatus { Stopped, Paused, Playing };
    virtual void SetPlaybackStatus(PlaybackStatus) {}
    // What plays, for the same controls; an empty id when nothing does. Where there are no such
    // controls there is nothing to tell.
    struct NowPlaying {
        QString id;           // the item's id in hex
        QString title;        // the item's
        QString album;        // the course's title
        qint64 lengthUs = 0;  // 0 when unknown
    };
    virtual void SetNowPlaying(const NowPlaying&) {}
    // The playing position; jumped when it got there by a seek rather than by playing on.
    virtual void SetPlaybackPosition(qint64 us, bool jumped) {
        Q_UNUSED(us)
        Q_UNUSED(jumped)
    }

    // Keeps a top-level window above all others, or lets it go back to the normal band.
    virtual void SetTopmost(QWidget* window, bool on) = 0;

    virtual bool OpenUrl(const QUrl& url) = 0;
    virtual bool OpenFolder(const QString& path) = 0;
    // Bytes free to the user on the volume holding path (or its nearest existing parent); -1 unknown.
    virtual qint64 FreeSpace(const QString& path) = 0;
    virtual QString VolumeName(const QString& path) = 0;
    // Starts this program's executable again as a detached process without arguments.
    virtual bool RestartDetached() = 0;
    virtual QString DataFolder() = 0;
    virtual QString DocumentsFolder() = 0;
    virtual void SetClipboardText(const QString& text) = 0;
    // Empty when the user cancels.
    virtual QString ChooseFolder(QWidget* parent, const QString& title, const QString& start) = 0;
    // A file to write, starting at a suggested path; empty when the user cancels.
    virtual QString ChooseSaveFile(QWidget* parent, const QString& title, const QString& start,
                                   const QString& filter) = 0;

    // The output device for a stored device name; "Default Output Device" means the
    // platform's default device unless a device really carries that name.
    virtual QAudioDeviceInfo AudioDevice(const QString& name) = 0;
    virtual QList<QAudioDeviceInfo> AudioDevices() = 0;

signals:
    void PlayPausePressed();

protected:
    using QObject::QObject;
};
