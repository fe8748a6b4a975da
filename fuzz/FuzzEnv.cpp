#include "FuzzEnv.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdlib>

#include "core/Resources.h"
#include "core/Settings.h"
#include "core/Store.h"
#include "engine/FFmpeg.h"

namespace {
QTemporaryDir* root = nullptr;
}

void FuzzEnv::Start(int* argc, char*** argv) {
    root = new QTemporaryDir(QDir::tempPath() + "/qxfuzz-XXXXXX");
    const QString base = root->path();
    for (const char* sub : {"home", "data", "config", "cache", "home/Documents"})
        QDir().mkpath(base + "/" + sub);
    qputenv("HOME", (base + "/home").toUtf8());
    qputenv("XDG_DATA_HOME", (base + "/data").toUtf8());
    qputenv("XDG_CONFIG_HOME", (base + "/config").toUtf8());
    qputenv("XDG_CACHE_HOME", (base + "/cache").toUtf8());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!qEnvironmentVariableIsSet("QX_FUZZ_LOG"))
        av_log_set_level(AV_LOG_QUIET);
    // A size a file claims is allocated untouched, milliseconds in the program, but poisoned
    // and quarantined by the sanitizer, seconds: not what the 1 s limit is for.
    av_max_alloc(64 * 1024 * 1024);
    if (!qEnvironmentVariableIsSet("QX_FUZZ_LOG"))
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
            if (type == QtFatalMsg) {
                fprintf(stderr, "%s\n", qPrintable(text));
                abort();
            }
        });
    // libFuzzer's own flags mean nothing to Qt: the application sees the program name only.
    static int args = 1;
    new QApplication(args, *argv);
    Q_UNUSED(argc);
    QApplication::setApplicationName("Quorvex");
    InitResources();
    if (!Store::Open())
        abort();
    new Settings;
    std::atexit([] {
        delete root;
        root = nullptr;
    });
}

QString FuzzEnv::Root() {
    return root ? root->path() : QString();
}

bool FuzzEnv::Until(const std::function<bool()>& done, int ms) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.hasExpired(ms))
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}
