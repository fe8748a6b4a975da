/*
 * Exposes the media player interface on the session bus: status, metadata and position are stored
 * here and read by the property getters, while the setters announce a change through
 * PropertiesChanged only when the value really differs. Every control slot ends in the single
 * toggle callback, with Play and Pause checking status_ first so they only toggle toward their own
 * state.
 */
#include "platform/MprisPlayer.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <utility>

namespace {
const QString kPlaying = QStringLiteral("Playing");
const QString kNoTrack = QStringLiteral("/org/mpris/MediaPlayer2/TrackList/NoTrack");
// Track ids are object paths of our own; an item id in hex is a valid last element.
const QString kTrackPrefix = QStringLiteral("/org/quorvex/track/");
}  // namespace

MprisPlayer::MprisPlayer(QObject* parent, std::function<void()> toggle)
    : QDBusAbstractAdaptor(parent),
      toggle_(std::move(toggle)),
      metadata_{{QStringLiteral("mpris:trackid"), QVariant::fromValue(QDBusObjectPath(kNoTrack))}} {}

void MprisPlayer::Changed(const QVariantMap& properties) {
    QDBusMessage changed = QDBusMessage::createSignal(QStringLiteral("/org/mpris/MediaPlayer2"),
                                                      QStringLiteral("org.freedesktop.DBus.Properties"),
                                                      QStringLiteral("PropertiesChanged"));
    // The values travel in full, so the list of invalidated properties stays empty.
    changed << QStringLiteral("org.mpris.MediaPlayer2.Player") << properties << QStringList();
    QDBusConnection::sessionBus().send(changed);
}

void MprisPlayer::SetPlaybackStatus(const QString& status) {
    // A status equal to the current one sends nothing.
    if (status == status_)
        return;
    status_ = status;
    Changed({{QStringLiteral("PlaybackStatus"), status_}});
}

void MprisPlayer::SetTrack(const QString& id, const QString& title, const QString& album, qint64 lengthUs) {
    QVariantMap metadata;
    // A non-empty id becomes kTrackPrefix followed by the id; an empty id means no track and gets
    // no title, album or length.
    metadata.insert(QStringLiteral("mpris:trackid"),
                    QVariant::fromValue(QDBusObjectPath(id.isEmpty() ? kNoTrack : kTrackPrefix + id)));
    if (!id.isEmpty()) {
        metadata.insert(QStringLiteral("xesam:title"), title);
        metadata.insert(QStringLiteral("xesam:album"), album);
        // A length of zero or less is left out rather than sent as known.
        if (lengthUs > 0)
            metadata.insert(QStringLiteral("mpris:length"), qlonglong(lengthUs));
    }
    // The position restarts at zero even when the metadata turns out unchanged.
    position_ = 0;
    if (metadata == metadata_)
        return;
    metadata_ = metadata;
    Changed({{QStringLiteral("Metadata"), metadata_}});
}

void MprisPlayer::SetPositionUs(qint64 us, bool jumped) {
    position_ = us;
    // Ordinary progress only updates the value listeners poll; a jump also emits Seeked.
    if (jumped)
        emit Seeked(us);
}

QVariantMap MprisPlayer::Metadata() const {
    return metadata_;
}

void MprisPlayer::PlayPause() {
    toggle_();
}

void MprisPlayer::Play() {
    // From "Paused" or "Stopped" this toggles; while playing it does nothing.
    if (status_ != kPlaying)
        toggle_();
}

void MprisPlayer::Pause() {
    if (status_ == kPlaying)
        toggle_();
}

void MprisPlayer::Stop() {
    // Stop behaves as Pause.
    Pause();
}
