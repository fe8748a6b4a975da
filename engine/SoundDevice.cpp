#include "SoundDevice.h"

#include "core/Log.h"
#include "platform/Platform.h"

const QString SoundDevice::kDefault = QStringLiteral("Default Output Device");

QAudioDeviceInfo SoundDevice::Get(const QString& name) {
    if (name != name_ || missing_ || lost_.exchange(false)) {
        device_ = Platform::Get().AudioDevice(name);
        name_ = name;
        // An unplugged headset must not cost the lesson its sound, let alone its file: the
        // default device plays, and the run says so.
        missing_ = device_.isNull() && name != kDefault;
        if (missing_) {
            qCDebug(lcMedia) << "sound device" << name << "not found; the default plays";
            device_ = Platform::Get().AudioDevice(kDefault);
        }
    }
    return device_;
}
