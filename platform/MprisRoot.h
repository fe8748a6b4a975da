#pragma once

#include <QDBusAbstractAdaptor>
#include <QPointer>
#include <QStringList>
#include <QWidget>

// The org.mpris.MediaPlayer2 interface: who we are, and Raise to bring the window up.
class MprisRoot : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2")
    Q_PROPERTY(bool CanQuit READ CanQuit)
    Q_PROPERTY(bool CanRaise READ CanRaise)
    Q_PROPERTY(bool HasTrackList READ HasTrackList)
    Q_PROPERTY(QString Identity READ Identity)
    Q_PROPERTY(QString DesktopEntry READ DesktopEntry)
    Q_PROPERTY(QStringList SupportedUriSchemes READ SupportedUriSchemes)
    Q_PROPERTY(QStringList SupportedMimeTypes READ SupportedMimeTypes)

public:
    MprisRoot(QObject* parent, QWidget* window);

    bool CanQuit() const { return false; }
    bool CanRaise() const { return !window_.isNull(); }
    bool HasTrackList() const { return false; }
    QString Identity() const { return QStringLiteral("Quorvex"); }
    QString DesktopEntry() const { return QStringLiteral("quorvex"); }
    QStringList SupportedUriSchemes() const { return {}; }
    QStringList SupportedMimeTypes() const { return {}; }

public slots:
    void Raise();
    // The program closes only through its own window, which may refuse (a running exam).
    void Quit() {}

private:
    QPointer<QWidget> window_;
};
