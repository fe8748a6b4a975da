#include "platform/Platform.h"

#include <QCoreApplication>
#include <QMutex>
#include <QThread>
#include <memory>

#include "platform/NativePlatform.h"
#include "platform/PlatformLog.h"

Q_LOGGING_CATEGORY(lcPlatform, "qx.platform", QtInfoMsg)

namespace {
// Installed from the main thread; made on first use, which may be a worker's (the decoder
// looks up the sound device on its own thread), so the making is guarded.
std::unique_ptr<Platform> instance;
bool cleanupAdded = false;
QMutex making;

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
    QMutexLocker lock(&making);
    if (!instance) {
        auto* platform = new NativePlatform;
        // Its D-Bus objects and the window's children must live on the main thread.
        if (QCoreApplication* app = QCoreApplication::instance();
            app && QThread::currentThread() != app->thread())
            platform->moveToThread(app->thread());
        Adopt(platform);
    }
    return *instance;
}

void Platform::Install(Platform* platform) {
    QMutexLocker lock(&making);
    if (platform != instance.get())
        Adopt(platform);
}
