#include "platform/MprisPlayer.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <utility>

namespace {
const QString kPlaying = QStringLiteral("Playing");
}

MprisPlayer::MprisPlayer(QObject* parent, std::function<void()> toggle)
    : QDBusAbstractAdaptor(parent), toggle_(std::move(toggle)) {}

void MprisPlayer::SetPlaybackStatus(const QString& status) {
    if (status == status_)
        return;
    status_ = status;
    QDBusMessage changed = QDBusMessage::createSignal(QStringLiteral("/org/mpris/MediaPlayer2"),
                                                      QStringLiteral("org.freedesktop.DBus.Properties"),
                                                      QStringLiteral("PropertiesChanged"));
    changed << QStringLiteral("org.mpris.MediaPlayer2.Player")
            << QVariantMap{{QStringLiteral("PlaybackStatus"), status_}} << QStringList();
    QDBusConnection::sessionBus().send(changed);
}

QVariantMap MprisPlayer::Metadata() const {
    return {
        {QStringLiteral("mpris:trackid"),
         QVariant::fromValue(QDBusObjectPath(QStringLiteral("/org/mpris/MediaPlayer2/TrackList/NoTrack")))}};
}

void MprisPlayer::PlayPause() {
    toggle_();
}

void MprisPlayer::Play() {
    if (status_ != kPlaying)
        toggle_();
}

void MprisPlayer::Pause() {
    if (status_ == kPlaying)
        toggle_();
}

void MprisPlayer::Stop() {
    Pause();
}
