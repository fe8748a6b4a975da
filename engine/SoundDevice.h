#pragma once

#include <QAudioDeviceInfo>
#include <QString>
#include <atomic>

// The sound device a run plays on, looked up by its stored name. Looking one up connects to
// the sound server and lists every device, up to a quarter of a second on a busy machine, so
// the last one is kept: looked up again only when the name changed, the last one failed
// (Lost) or it was missing. A configured device that is not there (an unplugged headset)
// gives way to the system's default, and Missing says so; it is looked for again at every run,
// so a headset plugged in again is used again.
//
// Threads: Get and Missing on the decoder thread; Lost from any thread.
class SoundDevice {
public:
    // The stored name of the settings' first entry, which asks for the system's default device.
    static const QString kDefault;

    // A null device only when the machine has no output device at all.
    QAudioDeviceInfo Get(const QString& name);
    // The last Get's device was not there: the default plays in its place.
    bool Missing() const { return missing_; }
    // The device failed: the next Get looks it up again.
    void Lost() { lost_ = true; }

private:
    QString name_;  // of the last lookup
    QAudioDeviceInfo device_;
    bool missing_ = false;
    std::atomic<bool> lost_{false};
};
