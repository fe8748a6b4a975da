#include "platform/Platform.h"

#include <QCoreApplication>
#include <memory>

#include "platform/NativePlatform.h"
#include "platform/PlatformLog.h"

Q_LOGGING_CATEGORY(lcPlatform, "qx.platform", QtInfoMsg)

namespace {
// Main thread only.
std::unique_ptr<Platform> instance;
bool cleanupAdded = false;

void Adopt(Platform* platform) {
    instance.reset(platform);
    // Let go while the application and its D-Bus connections still exist, not at static
    // destruction after them.
    if (!cleanupAdded && QCoreApplication::instance()) {
        qAddPostRoutine([] { instance.reset(); });
        cleanupAdded = true;
    }
}
}  // namespace

Platform& Platform::Get() {
    if (!instance)
        Adopt(new NativePlatform);
    return *instance;
}

void Platform::Install(Platform* platform) {
    if (platform != instance.get())
        Adopt(platform);
}
