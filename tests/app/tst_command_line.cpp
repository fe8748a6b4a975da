/*
 * Runs the built program as a user would, with no display and its own data folder. For each
 * answered command line, such as --version, --help or a bad option, it checks the exit status,
 * standard output and standard error. It also checks that answering creates no data folder. A
 * second test starts the program with toolkit options and checks that it opens its store and keeps
 * running.
 */
#include <QDir>
#include <QProcess>

#include "Version.h"
#include "common/TestMain.h"

// The built program run as a user runs it: answers and exit statuses, and that an answered command
// line opens nothing.
class TestCommandLine : public QObject {
    Q_OBJECT

    struct Run {
        // Stays -1 when the program hangs or does not exit normally, so any expected status then
        // fails.
        int status = -1;
        QString out;
        QString err;
    };

    // No display at all: a command line that is only answered must not need one.
    static QProcessEnvironment Headless(const QString& data) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // With these gone, an answer that needed a display would fail instead of quietly using
        // one.
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(name);
        // The data root is set per run, so the test can see whether the program made its folder
        // there.
        env.insert("XDG_DATA_HOME", data);
        return env;
    }

    static Run Start(const QStringList& arguments, const QString& data) {
        QProcess process;
        process.setProcessEnvironment(Headless(data));
        process.start(QX_BINARY_DIR "/quorvex", arguments);
        Run run;
        // Up to 30 seconds. A hang or crash is killed and waited for, and returns the default Run
        // with status -1 and empty output.
        if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit) {
            process.kill();
            process.waitForFinished();
            return run;
        }
        run.status = process.exitCode();
        run.out = QString::fromLocal8Bit(process.readAllStandardOutput());
        run.err = QString::fromLocal8Bit(process.readAllStandardError());
        return run;
    }

private slots:
    void answers_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        // Compared whole, trailing newline included, by the "Quorvex " branch of answers.
        const QString version = QString("Quorvex %1\n").arg(Version::text);
        const QString hint = "Try 'quorvex --help' for more information.";
        QTest::newRow("version") << QStringList{"--version"} << 0 << version << "";
        QTest::newRow("-v") << QStringList{"-v"} << 0 << version << "";
        // Toolkit options must pass through untouched and still let -v answer.
        QTest::newRow("toolkit options pass")
            << QStringList{"-platform", "offscreen", "-style=fusion", "-reverse", "-v"} << 0 << version << "";
        QTest::newRow("help") << QStringList{"--help"} << 0 << "-v, --version"
                              << "";
        QTest::newRow("-h") << QStringList{"-h"} << 0 << "Usage: quorvex [options]"
                            << "";
        // An unknown option wins over --version: status 2 and nothing on standard output.
        QTest::newRow("unknown option") << QStringList{"--frobnicate", "--version"} << 2 << ""
                                        << "quorvex: Unknown option 'frobnicate'.\n" + hint;
        QTest::newRow("unknown single dash") << QStringList{"-zz"} << 2 << ""
                                             << "Unknown option 'zz'";
        QTest::newRow("missing value") << QStringList{"-platform"} << 2 << ""
                                       << "Missing value after '-platform'";
        QTest::newRow("stray word") << QStringList{"course.json"} << 2 << ""
                                    << "quorvex: unexpected argument 'course.json'.\n" + hint;
    }
    void answers() {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, out);
        QFETCH(QString, err);
        // One folder per data row, so one row's leftovers cannot affect another's check.
        const QString data = TestEnv::Root() + "/answers-" + QTest::currentDataTag();
        const Run run = Start(arguments, data);
        QCOMPARE(run.status, status);
        // An empty expectation demands no output at all, a version line must match exactly, and
        // anything else only has to appear somewhere in the output.
        if (out.isEmpty())
            QCOMPARE(run.out, QString());
        else if (out.startsWith("Quorvex "))
            QCOMPARE(run.out, out);
        else
            QVERIFY2(run.out.contains(out), qPrintable(run.out));
        if (err.isEmpty())
            QCOMPARE(run.err, QString());
        else
            QVERIFY2(run.err.contains(err), qPrintable(run.err));
        // The store (and its folder) is made by the first start, never by an answer.
        QVERIFY2(!QFileInfo::exists(data), qPrintable(data));
    }

    // Without --help or --version the program starts as before, the toolkit's options reaching the
    // application object: it opens its store (then waits at the language chooser).
    void startsWithToolkitOptions() {
        const QString data = TestEnv::Root() + "/start";
        QProcess process;
        process.setProcessEnvironment(Headless(data));
        process.start(QX_BINARY_DIR "/quorvex", {"-platform", "offscreen", "-style", "fusion"});
        QVERIFY(process.waitForStarted());
        // Ends as soon as the store file appears or the program exits, whichever comes first,
        // within 30 seconds.
        QTRY_VERIFY_WITH_TIMEOUT(
            QFileInfo::exists(data + "/Quorvex/qx5.db") || process.state() == QProcess::NotRunning, 30000);
        // Read before the kill, which always leaves the process not running. An early exit is
        // reported with its standard error.
        const bool running = process.state() == QProcess::Running;
        process.kill();
        process.waitForFinished();
        QVERIFY2(running, process.readAllStandardError().constData());
    }
};

QX_TEST_MAIN(TestCommandLine)
#include "tst_command_line.moc"
