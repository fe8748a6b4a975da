/*
 * Makes one temporary root per process on the first Isolate() call, creates home, data, config,
 * cache and home/Documents under it, and points HOME and the XDG variables there. Root() reports
 * that root. FreshDataFolder() moves XDG_DATA_HOME to a new numbered folder under the root on each
 * call.
 */
#include "TestEnv.h"

#include <QDir>
#include <QTemporaryDir>
#include <cstdlib>

namespace {
QTemporaryDir* root = nullptr;
}

QString TestEnv::Isolate() {
    if (!root) {
        root = new QTemporaryDir(QDir::tempPath() + "/qxtest-XXXXXX");
        const QString base = root->path();
        for (const char* sub : {"home", "data", "config", "cache", "home/Documents"})
            QDir().mkpath(base + "/" + sub);
        qputenv("HOME", (base + "/home").toUtf8());
        qputenv("XDG_DATA_HOME", (base + "/data").toUtf8());
        qputenv("XDG_CONFIG_HOME", (base + "/config").toUtf8());
        qputenv("XDG_CACHE_HOME", (base + "/cache").toUtf8());
        // This is set only when the variable is unset or empty, so a platform chosen from outside
        // still wins.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        // Freed at exit so the sanitizer build sees no leak and the folder goes away.
        std::atexit([] {
            delete root;
            root = nullptr;
        });
    }
    return root->path();
}

QString TestEnv::Root() {
    return root ? root->path() : QString();
}

QString TestEnv::FreshDataFolder() {
    // This counter is shared by every call in the process, so the first call gives Root()/data1
    // and the next Root()/data2; the folder itself is not created here.
    static int run = 0;
    const QString folder = QString("%1/data%2").arg(Root()).arg(++run);
    qputenv("XDG_DATA_HOME", folder.toUtf8());
    return folder;
}
