/*
 * The test binary runs each hostile case by starting itself again with kFlag, the case name and
 * its argument. Run, in the parent, waits for that child, kills it once waitMs passes, and reads
 * peak memory and the longest hold from the report line the child prints. RunChildIfAsked, in the
 * child, caps its address space, builds the application and pays for a first window. It then runs
 * the registered case inside the event loop under a HoldWatch, which watching exposes to
 * WatchFromHere. Cases must be registered before RunChildIfAsked looks them up.
 */
#include "Hostile.h"

#include <sys/resource.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMap>
#include <QProcess>
#include <QTimer>
#include <QWidget>
#include <cstdio>

#include "TestMain.h"
#include "core/Resources.h"

namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

constexpr const char* kFlag = "--hostile-case";
constexpr const char* kReport = "hostile-outcome:";
// Room for Qt, the fonts, FFmpeg and the threads' stacks besides what a case may take.
constexpr rlim_t kAddressSpace = rlim_t(6) << 30;

// A function-local static, so Register calls made from other files' static initializers find the
// map already built.
QMap<QString, Hostile::Case>& Cases() {
    static QMap<QString, Hostile::Case> cases;
    return cases;
}

// Ticks on the interface thread; the longest gap between ticks is how long it was held.
class HoldWatch {
public:
    HoldWatch() {
        clock_.start();
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Tick(); });
        timer_.start();
    }
    qint64 Longest() {
        Tick();
        return longest_;
    }
    void Forget() {
        Tick();
        longest_ = 0;
    }

private:
    // Suppose ticks come at 0, 5 and 10 ms and then a case blocks until 1210 ms: the longest gap
    // recorded is 1200 ms. Longest and Forget tick first, so a hold still under way counts.
    void Tick() {
        const qint64 now = clock_.elapsed();
        longest_ = std::max(longest_, now - last_);
        last_ = now;
    }
    QElapsedTimer clock_;
    QTimer timer_;
    qint64 last_ = 0;
    qint64 longest_ = 0;
};

HoldWatch* watching = nullptr;  // the running case's, in a child
}  // namespace

void Hostile::WatchFromHere() {
    if (watching)
        watching->Forget();
}

bool Hostile::Register(const QString& name, Case run) {
    Cases().insert(name, std::move(run));
    return true;
}

bool Hostile::Sanitized() {
    return kSanitized;
}

qint64 Hostile::HoldLimitMs() {
    return kSanitized ? 20000 : 3000;
}

Hostile::Outcome Hostile::Run(const QString& name, const QString& arg, int waitMs) {
    Outcome outcome;
    QProcess child;
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {kFlag, name, arg});
    if (!child.waitForStarted(waitMs))
        return outcome;
    // Starting and finishing each get waitMs of their own. A child killed before its report line
    // leaves peakMiB and longestHoldMs at 0.
    outcome.finished = child.waitForFinished(waitMs);
    if (!outcome.finished) {
        child.kill();
        child.waitForFinished(5000);
    }
    outcome.output = QString::fromUtf8(child.readAll());
    // A crash or a kill gives -1, the same as the default, so 0 comes only from a child that
    // exited normally with a case whose checks held.
    outcome.exitCode = child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1;
    for (const QString& line : outcome.output.split('\n')) {
        if (!line.startsWith(kReport))
            continue;
        const QStringList values = line.mid(int(strlen(kReport))).split(' ', Qt::SkipEmptyParts);
        outcome.peakMiB = values.value(0).toLongLong();
        outcome.longestHoldMs = values.value(1).toLongLong();
    }
    return outcome;
}

int Hostile::RunChildIfAsked(int argc, char** argv) {
    if (argc < 3 || QByteArray(argv[1]) != kFlag)
        return -1;
    if (!kSanitized) {
        // Soft and hard limits are equal, so the case cannot raise its own cap.
        const rlimit limit{kAddressSpace, kAddressSpace};
        setrlimit(RLIMIT_AS, &limit);
    }
    TestEnv::Isolate();
    QApplication app(argc, argv);
    QApplication::setApplicationName("Quorvex");
    InitResources();
    const QString name = QString::fromUtf8(argv[2]);
    const QString arg = argc > 3 ? QString::fromUtf8(argv[3]) : QString();
    if (!Cases().contains(name)) {
        std::fprintf(stderr, "no hostile case named %s\n", argv[2]);
        return 3;
    }
    {
        // The first native window sets up the display connection, a cost the program pays once
        // at start, long before any input from outside arrives: paid here before the watch.
        QWidget first;
        first.show();
        QCoreApplication::processEvents();
    }
    bool ok = false;
    qint64 held = 0;
    // Queued so the case starts inside app.exec(). Its own waits and the watch's timer then run on
    // a turning loop. watching is cleared before the watch leaves scope.
    QTimer::singleShot(0, [&] {
        HoldWatch watch;
        watching = &watch;
        ok = Cases().value(name)(arg);
        watching = nullptr;
        held = watch.Longest();
        QCoreApplication::quit();
    });
    app.exec();
    rusage usage{};
    // ru_maxrss is in kilobytes on Linux, so 524288 is reported as 512 MiB.
    getrusage(RUSAGE_SELF, &usage);
    std::printf("%s %lld %lld\n", kReport, static_cast<long long>(usage.ru_maxrss / 1024),
                static_cast<long long>(held));
    std::fflush(stdout);
    return ok ? 0 : 1;
}
