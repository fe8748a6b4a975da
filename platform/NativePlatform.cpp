/*
 * Holds the platform calls both systems share: opening links and folders, free space and volume
 * names, standard folders, the clipboard, file dialogs, restarting, and the audio output list.
 * Free space and volume names are looked up on the nearest existing folder of a path, so a path
 * that does not exist yet still resolves to the volume it would be created on. Audio devices are
 * listed only from one realm, and AudioDevice picks by name from that list.
 */
#include "platform/NativePlatform.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QStorageInfo>

#include "platform/PlatformLog.h"

namespace {
// The device name that falls back to the system default output when no listed device carries it.
const QString kDefaultDevice = QStringLiteral("Default Output Device");
// The realm of the toolkit's main audio back-end (PulseAudio here, the Windows audio plug-in there).
const QString kDefaultRealm = QStringLiteral("default");

// The path itself when it exists, else its nearest existing parent.
QString NearestExisting(const QString& path) {
    // An empty path gives no volume.
    if (path.isEmpty())
        return {};
    QString p = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    while (!QFileInfo::exists(p)) {
        const QString parent = QFileInfo(p).path();
        // At a root, path() returns the path unchanged, so the climb stops there. Example: with
        // only /a existing, /a/b/new/file climbs to /a/b/new, /a/b and then /a.
        if (parent == p)
            return {};
        p = parent;
    }
    return p;
}

QStorageInfo Volume(const QString& path) {
    const QString existing = NearestExisting(path);
    // An invalid storage info when no part of the path exists.
    return existing.isEmpty() ? QStorageInfo() : QStorageInfo(existing);
}
}  // namespace

NativePlatform::NativePlatform(QObject* parent) : Platform(parent) {}

NativePlatform::~NativePlatform() {
    // The hot key is given up first, then every keep-awake lock is dropped.
    ReleasePlayPauseKey();
    SetAwake(Awake::Nothing);
}

Platform::Awake NativePlatform::CurrentAwake() const {
    return awake_;
}

bool NativePlatform::OpenUrl(const QUrl& url) {
    // An invalid URL fails without reaching the desktop.
    if (!url.isValid())
        return false;
    return QDesktopServices::openUrl(url);
}

bool NativePlatform::OpenFolder(const QString& path) {
    // Opening a file here would launch it with whatever program the desktop picks.
    if (!QFileInfo(path).isDir()) {
        qCDebug(lcPlatform) << "OpenFolder: not a folder";
        return false;
    }
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
}

qint64 NativePlatform::FreeSpace(const QString& path) {
    const QStorageInfo volume = Volume(path);
    // -1 when no volume was found or it is not ready, such as a drive without a disc.
    if (!volume.isValid() || !volume.isReady())
        return -1;
    return volume.bytesAvailable();
}

QString NativePlatform::VolumeName(const QString& path) {
    const QStorageInfo volume = Volume(path);
    // Empty when no volume was found.
    return volume.isValid() ? volume.displayName() : QString();
}

bool NativePlatform::RestartDetached() {
    // Starts the same program without arguments; the result only tells whether it started.
    return QProcess::startDetached(QCoreApplication::applicationFilePath(), {});
}

QString NativePlatform::DataFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
}

QString NativePlatform::DocumentsFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

void NativePlatform::SetClipboardText(const QString& text) {
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(text);
}

QString NativePlatform::ChooseFolder(QWidget* parent, const QString& title, const QString& start) {
    return QFileDialog::getExistingDirectory(parent, title, start);
}

QString NativePlatform::ChooseSaveFile(QWidget* parent, const QString& title, const QString& start,
                                       const QString& filter) {
    return QFileDialog::getSaveFileName(parent, title, start, filter);
}

QAudioDeviceInfo NativePlatform::AudioDevice(const QString& name) {
    QAudioDeviceInfo found;
    // The last device of that name wins, as the device list of the settings screen shows them.
    for (const QAudioDeviceInfo& device : AudioDevices())
        if (device.deviceName() == name)
            found = device;
    // Only the default name falls back, and only when no listed device matched it.
    if (found.isNull() && name == kDefaultDevice)
        return QAudioDeviceInfo::defaultOutputDevice();
    return found;
}

QList<QAudioDeviceInfo> NativePlatform::AudioDevices() {
    QList<QAudioDeviceInfo> devices;
    // Only output devices are asked for, then filtered by realm.
    for (const QAudioDeviceInfo& device : QAudioDeviceInfo::availableDevices(QAudio::AudioOutput))
        if (device.realm() == kDefaultRealm)
            devices.append(device);
    return devices;
}
