#pragma once

#include <QDBusAbstractAdaptor>
#include <QDBusObjectPath>
#include <QVariantMap>
#include <functional>

// The org.mpris.MediaPlayer2.Player interface. The program has one action for it, the
// Play/Pause toggle; Play, Pause and Stop use it only when it moves the player their way. It
// tells what plays (title, course, length) and where, so the desktop's media widgets show it.
class MprisPlayer : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2.Player")
    Q_PROPERTY(QString PlaybackStatus READ PlaybackStatus)
    Q_PROPERTY(double Rate READ Rate)
    Q_PROPERTY(QVariantMap Metadata READ Metadata)
    Q_PROPERTY(double Volume READ Volume)
    Q_PROPERTY(qlonglong Position READ Position)
    Q_PROPERTY(double MinimumRate READ Rate)
    Q_PROPERTY(double MaximumRate READ Rate)
    Q_PROPERTY(bool CanGoNext READ No)
    Q_PROPERTY(bool CanGoPrevious READ No)
    Q_PROPERTY(bool CanPlay READ Yes)
    Q_PROPERTY(bool CanPause READ Yes)
    Q_PROPERTY(bool CanSeek READ No)
    Q_PROPERTY(bool CanControl READ Yes)

public:
    MprisPlayer(QObject* parent, std::function<void()> toggle);

    // "Playing", "Paused" or "Stopped"; tells listeners on the bus when it changes.
    void SetPlaybackStatus(const QString& status);
    // The playing item; an empty id for none. Listeners hear of every change.
    void SetTrack(const QString& id, const QString& title, const QString& album, qint64 lengthUs);
    // Listeners poll the position; only a jump is announced (Seeked), as MPRIS asks.
    void SetPositionUs(qint64 us, bool jumped);

    QString PlaybackStatus() const { return status_; }
    double Rate() const { return 1.0; }
    QVariantMap Metadata() const;
    double Volume() const { return 1.0; }
    qlonglong Position() const { return position_; }
    bool Yes() const { return true; }
    bool No() const { return false; }

public slots:
    void PlayPause();
    void Play();
    void Pause();
    void Stop();
    void Next() {}
    void Previous() {}
    void Seek(qlonglong) {}
    void SetPosition(const QDBusObjectPath&, qlonglong) {}
    void OpenUri(const QString&) {}

signals:
    void Seeked(qlonglong Position);

private:
    void Changed(const QVariantMap& properties);

    std::function<void()> toggle_;
    QString status_ = QStringLiteral("Stopped");
    QVariantMap metadata_;
    qlonglong position_ = 0;
};
