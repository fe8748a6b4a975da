/*
 * Exercises the Linux platform layer: Install/Get ownership and thread placement, the MPRIS
 * media-control service, keep-awake locks through the screen saver and logind, and storage,
 * folder, clipboard, topmost-window and audio-device queries. The global PrivateBus runs at static
 * initialisation, ahead of main, and points the session and system bus addresses at a private
 * dbus-daemon, so every connection the program opens lands there. A second connection named
 * "qx-other" plays the desktop: it reads the program's MPRIS properties through CallAndWait and
 * exports FakeScreenSaver and FakeLogin via Register, which a scope guard undoes with Unregister.
 * Tests that need the bus call RequireBus first. withoutBus runs itself again in a child process
 * with QX_PLATFORM_TEST_NO_BUS set, which makes PrivateBus aim both buses at a socket that does
 * not exist.
 */
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QClipboard>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusUnixFileDescriptor>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QThread>
#include <QWidget>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "common/TestMain.h"
#include "core/Units.h"
#include "platform/NativePlatform.h"

// Registers PlaybackStatus with the meta-type system; QTest::addColumn in
// mprisMethodsFollowPlaybackStatus_data needs this to hold it as a data column.
Q_DECLARE_METATYPE(Platform::PlaybackStatus)

namespace {

// The well-known name the program is expected to own once it claims the play/pause key;
// takenNameGetsInstanceSuffix shows the name it falls back to when this one is already owned.
const QString kMprisService = QStringLiteral("org.mpris.MediaPlayer2.quorvex");
const QString kMprisPath = QStringLiteral("/org/mpris/MediaPlayer2");
// The MPRIS player interface; both the Properties queries and the PlayerCall method calls are
// addressed to it.
const QString kPlayerInterface = QStringLiteral("org.mpris.MediaPlayer2.Player");
// Its presence in the environment marks the child process of withoutBus; PrivateBus and
// initTestCase then take their no-bus branches.
const char* kNoBusVariable = "QX_PLATFORM_TEST_NO_BUS";

// A dbus-daemon of our own, started before the application object so that the session
// and system bus connections of the program land on it and never on the user's desktop.
// It serves no activatable services: every name on it is one a test put there.
class PrivateBus {
public:
    // On success the address the daemon printed ends up in both bus variables and in address_. On
    // any failure address_ stays empty, which RequireBus and initTestCase read as "no daemon".
    PrivateBus() {
        // Pointing both buses at a path that does not exist makes every connection fail quickly,
        // instead of falling back to a desktop bus.
        if (qEnvironmentVariableIsSet(kNoBusVariable)) {
            qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/qx-no-bus");
            qputenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/qx-no-bus");
            return;
        }
        // mkdtemp replaces the XXXXXX with a unique name and creates the folder in place; this
        // folder holds both the config file and the listening socket.
        char dir[] = "/tmp/qxbus-XXXXXX";
        if (!mkdtemp(dir))
            return;
        dir_ = dir;
        // The config declares a session-type bus listening in that folder, with EXTERNAL
        // authentication and a policy that allows any send, eavesdropping and ownership of any
        // name. Without that policy the fakes could not own the screen saver and logind names.
        const std::string config = dir_ + "/bus.conf";
        if (FILE* f = std::fopen(config.c_str(), "w")) {
            std::fprintf(f,
                         "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\""
                         " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                         "<busconfig><type>session</type><listen>unix:dir=%s</listen><auth>EXTERNAL</auth>"
                         "<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
                         "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n",
                         dir_.c_str());
            // The file has to be closed, and so flushed, before the daemon reads it after exec.
            std::fclose(f);
        }
        // O_CLOEXEC keeps both ends out of any exec'd program. dup2 onto descriptor 3 below yields
        // a copy without that flag, so only descriptor 3 reaches the daemon.
        int out[2];
        if (pipe2(out, O_CLOEXEC) != 0)
            return;
        // From here on, pid_ == 0 is the child, a positive pid_ is the parent, and -1 means the
        // fork failed and no daemon exists.
        pid_ = fork();
        if (pid_ == 0) {
            // Asks the kernel to send SIGTERM to the daemon when the test process dies, so a
            // crashed test leaves no daemon behind.
            prctl(PR_SET_PDEATHSIG, SIGTERM);  // never outlive a crashed test
            dup2(out[1], 3);
            // --nofork keeps the daemon as this very process, so the destructor's kill and waitpid
            // reach it. --print-address=3 writes the address, ending in a newline, to the pipe.
            execlp("dbus-daemon", "dbus-daemon", ("--config-file=" + config).c_str(), "--nofork",
                   "--print-address=3", static_cast<char*>(nullptr));
            // Reached only when exec fails, for example when dbus-daemon is not installed. Exiting
            // closes the child's pipe ends, so the parent's read sees end of file and the address
            // stays empty.
            _exit(127);
        }
        // The parent must drop its own write end. Otherwise the read loop below could never see
        // end of file and would block forever if the daemon died without printing.
        close(out[1]);
        std::string address;
        char c;
        while (read(out[0], &c, 1) == 1 && c != '\n') address += c;
        close(out[0]);
        // Session and system bus share one daemon, so a single connection can serve both the
        // screen saver (session) and logind (system) fakes. The variables must be set before any
        // QDBusConnection is first used.
        if (!address.empty()) {
            qputenv("DBUS_SESSION_BUS_ADDRESS", address.c_str());
            qputenv("DBUS_SYSTEM_BUS_ADDRESS", address.c_str());
            address_ = QString::fromStdString(address);
        }
    }
    // Runs during static destruction, after main and the application object are gone.
    ~PrivateBus() {
        if (pid_ > 0) {
            // SIGTERM stops the daemon; waitpid then reaps it, so no zombie is left behind.
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        // Removes the config file and the socket. The error_code overload reports failures without
        // throwing, because a throwing destructor here would terminate the program.
        if (!dir_.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(dir_, ignored);
        }
    }
    QString Address() const { return address_; }

private:
    // Stays -1 unless fork returned a child; the destructor only signals a positive value.
    pid_t pid_ = -1;
    std::string dir_;
    // Empty whenever the daemon did not start or printed nothing.
    QString address_;
};

// A namespace-scope object, so its constructor runs before the application object is created and
// the environment is already set when Qt first reads it.
PrivateBus privateBus;

// A screen saver that hands out cookies and remembers every call.
class FakeScreenSaver : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")
public:
    // Each list grows in call order. inhibited holds the cookies handed out and released the
    // cookies given back, so equal lists mean every lock was returned.
    QStringList applications;
    QStringList reasons;
    QList<uint> inhibited;
    QList<uint> released;

public slots:
    // Exported through Register with ExportAllSlots, so this slot is the D-Bus method Inhibit with
    // signature (ss) returning u.
    uint Inhibit(const QString& application, const QString& reason) {
        applications << application;
        reasons << reason;
        inhibited << nextCookie;
        // Post-increment: the first call returns 41, the next one 42, so every cookie is distinct.
        return nextCookie++;
    }
    void UnInhibit(uint cookie) { released << cookie; }

private:
    uint nextCookie = 41;
};

// logind's Manager.Inhibit: hands out the write end of a pipe, so the test sees the lock
// go away when the holder closes it.
class FakeLogin : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")
public:
    // One entry per Inhibit call, holding (what, who, why, mode) in that order; the tests check
    // entries 0, 1 and 3.
    QList<QStringList> calls;
    // Read ends of the lock pipes, in the order the locks were handed out; owned here and closed
    // by the destructor.
    QList<int> readEnds;

    ~FakeLogin() override {
        for (int fd : readEnds) close(fd);
    }
    // The lock handed out as number i is held by nobody any more.
    bool Released(int i) const {
        // A zero timeout makes poll return at once, so Released only samples the state and never
        // waits.
        pollfd p{readEnds.value(i), POLLIN, 0};
        // No event means some write end is still open, so the lock counts as held.
        if (poll(&p, 1, 0) != 1)
            return false;
        char c;
        // Once every write end is closed, poll reports POLLHUP or a readable end whose read
        // returns 0 (end of file); either means released.
        return (p.revents & POLLHUP) || read(p.fd, &c, 1) == 0;
    }
    // Counts the pipes whose write end is still open somewhere. Tests poll it with QTRY_COMPARE
    // because the release travels over the bus.
    int Held() const {
        int held = 0;
        for (int i = 0; i < readEnds.size(); ++i) held += Released(i) ? 0 : 1;
        return held;
    }

public slots:
    // Matches logind's Manager.Inhibit: four strings in, a Unix file descriptor out. The caller
    // holds the lock for as long as it keeps that descriptor open.
    QDBusUnixFileDescriptor Inhibit(const QString& what, const QString& who, const QString& why,
                                    const QString& mode) {
        calls << QStringList{what, who, why, mode};
        int fds[2];
        // When the pipe cannot be made, an invalid descriptor is returned and nothing is added to
        // readEnds.
        if (pipe2(fds, O_CLOEXEC) != 0)
            return {};
        readEnds << fds[0];
        // QDBusUnixFileDescriptor duplicates the descriptor it is given, so the original can be
        // closed at once.
        QDBusUnixFileDescriptor lock(fds[1]);  // keeps its own copy
        // After this close, the only write end left is the copy that travels to the caller, so
        // Released turns true exactly when the caller closes it.
        close(fds[1]);
        return lock;
    }
};

// Waits for an asynchronous call while the event loop runs, since the service answering
// it may live in this very thread.
QDBusMessage CallAndWait(const QDBusConnection& connection, const QDBusMessage& call) {
    // asyncCall gives the reply up to 5 s. A blocking call would deadlock whenever the object
    // answering lives in this thread, since only this thread's event loop can produce the reply.
    QDBusPendingCallWatcher watcher(connection.asyncCall(call, 5000));
    if (!watcher.isFinished()) {
        // The spy runs the event loop for up to 6 s, one second past the call timeout, so a call
        // that times out still finishes with an error reply.
        QSignalSpy finished(&watcher, &QDBusPendingCallWatcher::finished);
        finished.wait(6000);
    }
    // On a timeout or a failure this is an error message rather than a reply; callers check its
    // type.
    return watcher.reply();
}

// Stands in for the platform; records nothing, only shows who owns it.
class StubPlatform : public Platform {
public:
    // Every override is a no-op returning false, -1 or an empty value, so any behaviour the tests
    // see comes from Install and Get alone.
    void SetAwake(Awake) override {}
    Awake CurrentAwake() const override { return Awake::Nothing; }
    bool ClaimPlayPauseKey(QWidget*) override { return false; }
    void ReleasePlayPauseKey() override {}
    void SetTopmost(QWidget*, bool) override {}
    bool OpenUrl(const QUrl&) override { return false; }
    bool OpenFolder(const QString&) override { return false; }
    qint64 FreeSpace(const QString&) override { return -1; }
    QString VolumeName(const QString&) override { return {}; }
    bool RestartDetached() override { return false; }
    QString DataFolder() override { return {}; }
    QString DocumentsFolder() override { return {}; }
    void SetClipboardText(const QString&) override {}
    QString ChooseFolder(QWidget*, const QString&, const QString&) override { return {}; }
    QString ChooseSaveFile(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
    QAudioDeviceInfo AudioDevice(const QString&) override { return {}; }
    QList<QAudioDeviceInfo> AudioDevices() override { return {}; }
};

}  // namespace

// Each test makes its own NativePlatform, or uses Get() and ends with Install(nullptr), so names
// and locks do not leak from one test into the next.
class TestPlatform : public QObject {
    Q_OBJECT

private:
    // Constructing QDBusConnection from a name returns the connection opened under that name in
    // initTestCase; no new connection is made.
    QDBusConnection Other() const { return QDBusConnection(QStringLiteral("qx-other")); }

    QDBusMessage PlayerCall(const QString& service, const QString& method) const {
        return QDBusMessage::createMethodCall(service, kMprisPath, kPlayerInterface, method);
    }

    // Calls org.freedesktop.DBus.Properties.GetAll as a desktop widget would. An error or an empty
    // reply yields an empty map, so the comparisons that follow fail instead of crashing.
    QVariantMap Properties(const QString& service, const QString& interface) const {
        QDBusMessage call = QDBusMessage::createMethodCall(
            service, kMprisPath, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("GetAll"));
        call << interface;
        const QDBusMessage reply = CallAndWait(Other(), call);
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            return {};
        // The a{sv} argument arrives as a QDBusArgument, so it must be demarshalled with
        // qdbus_cast rather than read with toMap.
        return qdbus_cast<QVariantMap>(reply.arguments().constFirst());
    }

    // Asks the bus daemon itself, through the other connection, so the answer reflects what the
    // bus knows rather than the program's own idea of it.
    bool NameTaken(const QString& name) const { return Other().interface()->isServiceRegistered(name); }

    // A subscription reaches the bus on its own time: a signal sent before the bus has it is
    // delivered to nobody. A call answered by the bus comes after it.
    void SubscribedNow() const { NameTaken(kMprisService); }

    // Lets bus tests be skipped when the daemon has no address, as in the no-bus child.
    void RequireBus() {
        if (privateBus.Address().isEmpty())
            QSKIP("dbus-daemon is not available");
    }

private slots:
    // In the no-bus child there is no daemon by design, so the checks below are skipped there.
    void initTestCase() {
        if (qEnvironmentVariableIsSet(kNoBusVariable))
            return;
        // In the normal run a daemon that did not start fails the whole case here, instead of
        // every bus test being quietly skipped.
        QVERIFY2(!privateBus.Address().isEmpty(),
                 "the private dbus-daemon did not start (is the dbus package installed?)");
        // A second connection plays the desktop: media controls, screen saver and logind.
        QVERIFY(
            QDBusConnection::connectToBus(privateBus.Address(), QStringLiteral("qx-other")).isConnected());
        // sessionBus() resolves through DBUS_SESSION_BUS_ADDRESS, which PrivateBus has already
        // pointed at the private daemon.
        QVERIFY(QDBusConnection::sessionBus().isConnected());
    }

    // The program never releases what it claimed; the instance from Get() must go away
    // cleanly when the application does, while its bus connections still work.
    void cleanupTestCase() {
        // Without a bus there is nothing to claim or lock, so the teardown check has nothing to
        // show.
        if (privateBus.Address().isEmpty())
            return;
        // Earlier tests end with Install(nullptr), so Get() here builds a fresh native instance
        // that takes the name and the locks and is left holding them.
        Platform::Get().ClaimPlayPauseKey(nullptr);
        Platform::Get().SetAwake(Platform::Awake::SystemAndDisplay);
    }

    // ---- Install / Get ----

    void installTakesOwnershipAndNullRestoresNative() {
        // QPointer turns null when its object is deleted, which lets the test see whether Install
        // freed an instance it replaced.
        QPointer<Platform> first = new StubPlatform;
        Platform::Install(first);
        QCOMPARE(&Platform::Get(), first.data());
        Platform::Install(first);  // installing the same one again must not free it
        QVERIFY(first);

        QPointer<Platform> second = new StubPlatform;
        Platform::Install(second);
        // Installing a different instance deleted the one it replaced.
        QVERIFY(!first);
        QCOMPARE(&Platform::Get(), second.data());

        // Install(nullptr) deletes the installed instance; the next Get() then makes a
        // NativePlatform of its own.
        Platform::Install(nullptr);
        QVERIFY(!second);
        Platform& native = Platform::Get();
        QVERIFY(qobject_cast<NativePlatform*>(&native));
        QCOMPARE(&Platform::Get(), &native);
        // Drops the native instance, so the next test starts with none.
        Platform::Install(nullptr);
    }

    // The decoder asks for the sound device on its own thread, possibly first: the platform
    // made there must still live on the main thread, where its bus objects and the window are.
    void firstUseOnAWorkerLivesOnTheMainThread() {
        // Makes sure no instance exists yet, so the call on the worker is the first use of Get().
        Platform::Install(nullptr);
        Platform* made = nullptr;
        // The lambda writes made by reference; wait() returning guarantees that write has happened
        // before it is read.
        std::unique_ptr<QThread> worker(QThread::create([&made] { made = &Platform::Get(); }));
        worker->start();
        QVERIFY(worker->wait(10000));
        QVERIFY(made);
        // Thread affinity decides where the object's slots and bus objects run; it must be the
        // main thread even though the object was created on the worker.
        QCOMPARE(made->thread(), QCoreApplication::instance()->thread());
        QCOMPARE(&Platform::Get(), made);
        Platform::Install(nullptr);
    }

    // ---- MPRIS ----

    void mprisServiceAnswersAndPlayPauseReachesProgram() {
        RequireBus();
        // A local instance instead of Get(), so its destructor releases the name at the end of the
        // test.
        NativePlatform platform;
        QSignalSpy pressed(&platform, &Platform::PlayPausePressed);
        // No window is passed, so there is nothing to raise; the claim registers the MPRIS name.
        QVERIFY(platform.ClaimPlayPauseKey(nullptr));
        QCOMPARE(platform.MprisServiceName(), kMprisService);
        QVERIFY(NameTaken(kMprisService));

        const QVariantMap root = Properties(kMprisService, QStringLiteral("org.mpris.MediaPlayer2"));
        QCOMPARE(root.value("Identity").toString(), QStringLiteral("Quorvex"));
        QCOMPARE(root.value("CanQuit").toBool(), false);
        const QVariantMap player = Properties(kMprisService, kPlayerInterface);
        QCOMPARE(player.value("PlaybackStatus").toString(), QStringLiteral("Stopped"));
        QCOMPARE(player.value("CanPlay").toBool(), true);
        QCOMPARE(player.value("CanPause").toBool(), true);
        QCOMPARE(player.value("CanControl").toBool(), true);

        // Called from the other connection as a desktop media key would be; CallAndWait keeps this
        // thread's event loop running so the program's object can answer.
        const QDBusMessage reply =
            CallAndWait(Other(), PlayerCall(kMprisService, QStringLiteral("PlayPause")));
        QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
        // One PlayPause call yields exactly one PlayPausePressed signal.
        QCOMPARE(pressed.count(), 1);
    }

    // presses is 1 only when the method would change the state: PlayPause always does, Play unless
    // playing, Pause only while playing, Stop unless stopped, and Next never. For example,
    // "paused, Play" expects 1 and "playing, Play" expects 0.
    void mprisMethodsFollowPlaybackStatus_data() {
        QTest::addColumn<Platform::PlaybackStatus>("status");
        QTest::addColumn<QString>("method");
        QTest::addColumn<int>("presses");
        using S = Platform::PlaybackStatus;
        QTest::newRow("stopped, PlayPause") << S::Stopped << "PlayPause" << 1;
        QTest::newRow("playing, PlayPause") << S::Playing << "PlayPause" << 1;
        QTest::newRow("stopped, Play") << S::Stopped << "Play" << 1;
        QTest::newRow("paused, Play") << S::Paused << "Play" << 1;
        QTest::newRow("playing, Play") << S::Playing << "Play" << 0;
        QTest::newRow("playing, Pause") << S::Playing << "Pause" << 1;
        QTest::newRow("paused, Pause") << S::Paused << "Pause" << 0;
        QTest::newRow("playing, Stop") << S::Playing << "Stop" << 1;
        QTest::newRow("stopped, Stop") << S::Stopped << "Stop" << 0;
        QTest::newRow("playing, Next") << S::Playing << "Next" << 0;
    }

    void mprisMethodsFollowPlaybackStatus() {
        RequireBus();
        QFETCH(Platform::PlaybackStatus, status);
        QFETCH(QString, method);
        QFETCH(int, presses);
        NativePlatform platform;
        platform.SetPlaybackStatus(status);  // told before the claim: must still show
        QVERIFY(platform.ClaimPlayPauseKey(nullptr));
        // Maps the enum to MPRIS status strings; any value other than Playing or Paused is
        // expected to read "Stopped".
        const QString expected = status == Platform::PlaybackStatus::Playing  ? "Playing"
                                 : status == Platform::PlaybackStatus::Paused ? "Paused"
                                                                              : "Stopped";
        QCOMPARE(Properties(kMprisService, kPlayerInterface).value("PlaybackStatus").toString(), expected);

        // The spy is made after the claim, so only the method call below can count.
        QSignalSpy pressed(&platform, &Platform::PlayPausePressed);
        const QDBusMessage reply = CallAndWait(Other(), PlayerCall(kMprisService, method));
        QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
        QCOMPARE(pressed.count(), presses);
    }

    void mprisStatusChangeIsAnnounced() {
        RequireBus();
        NativePlatform platform;
        QVERIFY(platform.ClaimPlayPauseKey(nullptr));
        // Spies on the test object's own signal, which the connect below feeds from the bus.
        QSignalSpy changed(this, &TestPlatform::PropertiesChanged);
        // An empty service string matches PropertiesChanged from any sender at this path; the
        // signature of the Qt signal must match (s, a{sv}, as).
        QVERIFY(Other().connect(QString(), kMprisPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                                QStringLiteral("PropertiesChanged"), this,
                                SIGNAL(PropertiesChanged(QString, QVariantMap, QStringList))));
        // The guard drops the match even when a QVERIFY returns early, so later tests do not relay
        // stale signals into this object.
        const auto cleanup = qScopeGuard([&] {
            Other().disconnect(QString(), kMprisPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                               QStringLiteral("PropertiesChanged"), this,
                               SIGNAL(PropertiesChanged(QString, QVariantMap, QStringList)));
        });
        SubscribedNow();
        platform.SetPlaybackStatus(Platform::PlaybackStatus::Playing);
        // PropertiesChanged's first argument names the interface whose properties changed, and the
        // second carries the new values.
        QVERIFY(changed.wait(20000));
        QCOMPARE(changed.constFirst().at(0).toString(), kPlayerInterface);
        QCOMPARE(changed.constFirst().at(1).toMap().value("PlaybackStatus").toString(),
                 QStringLiteral("Playing"));
    }

    // What plays reaches the desktop's widgets: read at once, announced at every change of item,
    // the position polled and a jump announced.
    void mprisTellsWhatPlays() {
        RequireBus();
        NativePlatform platform;
        // Becomes the last element of the trackid object path checked below.
        const QString id = QStringLiteral("00112233445566778899aabb");
        // MPRIS lengths and positions are in microseconds, so 185000000 is 185 s.
        platform.SetNowPlaying({id, QStringLiteral("Lesson one"), QStringLiteral("The course"), 185000000});
        // Set before the claim; the Properties read right after the claim must already show it.
        platform.SetPlaybackPosition(42000000, false);  // told before the claim: must still show
        QVERIFY(platform.ClaimPlayPauseKey(nullptr));
        QVariantMap player = Properties(kMprisService, kPlayerInterface);
        QVariantMap metadata = qdbus_cast<QVariantMap>(player.value("Metadata"));
        QCOMPARE(metadata.value("xesam:title").toString(), QStringLiteral("Lesson one"));
        QCOMPARE(metadata.value("xesam:album").toString(), QStringLiteral("The course"));
        QCOMPARE(metadata.value("mpris:length").toLongLong(), 185000000LL);
        // mpris:trackid is an object path, not a string, so it is read back as a QDBusObjectPath.
        QCOMPARE(qvariant_cast<QDBusObjectPath>(metadata.value("mpris:trackid")).path(),
                 "/org/quorvex/track/" + id);
        QCOMPARE(player.value("Position").toLongLong(), 42000000LL);

        const QString properties = QStringLiteral("org.freedesktop.DBus.Properties");
        QSignalSpy changed(this, &TestPlatform::PropertiesChanged);
        QSignalSpy seeked(this, &TestPlatform::Seeked);
        QVERIFY(Other().connect(QString(), kMprisPath, properties, QStringLiteral("PropertiesChanged"), this,
                                SIGNAL(PropertiesChanged(QString, QVariantMap, QStringList))));
        QVERIFY(Other().connect(QString(), kMprisPath, kPlayerInterface, QStringLiteral("Seeked"), this,
                                SIGNAL(Seeked(qlonglong))));
        const auto cleanup = qScopeGuard([&] {
            Other().disconnect(QString(), kMprisPath, properties, QStringLiteral("PropertiesChanged"), this,
                               SIGNAL(PropertiesChanged(QString, QVariantMap, QStringList)));
            Other().disconnect(QString(), kMprisPath, kPlayerInterface, QStringLiteral("Seeked"), this,
                               SIGNAL(Seeked(qlonglong)));
        });
        SubscribedNow();

        platform.SetPlaybackPosition(43000000, false);  // playing on is polled, not announced
        // true marks a jump: unlike the 43 s update above, it emits Seeked carrying the new
        // position.
        platform.SetPlaybackPosition(90000000, true);
        QVERIFY(seeked.wait(20000));
        // Exactly one Seeked shows that the plain update before it sent nothing.
        QCOMPARE(seeked.count(), 1);
        QCOMPARE(seeked.constFirst().at(0).toLongLong(), 90000000LL);
        QCOMPARE(Properties(kMprisService, kPlayerInterface).value("Position").toLongLong(), 90000000LL);

        // Another item, of unknown length: no length rather than a length of 0.
        platform.SetNowPlaying({QStringLiteral("aabbccddeeff001122334455"), QStringLiteral("Lesson two"),
                                QStringLiteral("The course"), 0});
        // Only item changes announce properties: after the two SetNowPlaying calls changed.count()
        // is 2, so the position updates above sent no PropertiesChanged.
        QVERIFY(changed.wait(20000));
        metadata = qdbus_cast<QVariantMap>(changed.constFirst().at(1).toMap().value("Metadata"));
        QCOMPARE(metadata.value("xesam:title").toString(), QStringLiteral("Lesson two"));
        // A length of 0 means unknown, and the key is left out of the map entirely.
        QVERIFY(!metadata.contains("mpris:length"));
        // A new item starts at position 0.
        QCOMPARE(Properties(kMprisService, kPlayerInterface).value("Position").toLongLong(), 0LL);

        // Nothing plays: the track that is no track, and nothing else.
        platform.SetNowPlaying({});
        // QTRY is used because the second PropertiesChanged may arrive during or after the first
        // wait.
        QTRY_COMPARE_WITH_TIMEOUT(changed.count(), 2, 20000);
        metadata = qdbus_cast<QVariantMap>(changed.constLast().at(1).toMap().value("Metadata"));
        // An empty item leaves exactly one key, whose value is the NoTrack object path that MPRIS
        // reserves for "no track".
        QCOMPARE(metadata.keys(), QStringList{"mpris:trackid"});
        QCOMPARE(qvariant_cast<QDBusObjectPath>(metadata.value("mpris:trackid")).path(),
                 QStringLiteral("/org/mpris/MediaPlayer2/TrackList/NoTrack"));
    }

    void releaseRemovesNameAndClaimWorksAgain() {
        RequireBus();
        NativePlatform platform;
        QVERIFY(platform.ClaimPlayPauseKey(nullptr));
        QVERIFY(NameTaken(kMprisService));
        // Releasing the key drops the bus name at once; the checks below read it back from the
        // bus.
        platform.ReleasePlayPauseKey();
        QVERIFY(!NameTaken(kMprisService));
        // The platform's own record of the name is cleared as well.
        QVERIFY(platform.MprisServiceName().isEmpty());

        // Set up only after the second claim, so the single press counted comes from the
        // re-registered object.
        QSignalSpy pressed(&platform, &Platform::PlayPausePressed);
        QVERIFY(platform.ClaimPlayPauseKey(nullptr));
        QVERIFY(NameTaken(kMprisService));
        // A call on the re-claimed name reaches this same platform object.
        CallAndWait(Other(), PlayerCall(kMprisService, QStringLiteral("PlayPause")));
        QCOMPARE(pressed.count(), 1);
    }

    void destructionReleasesName() {
        RequireBus();
        {
            NativePlatform platform;
            QVERIFY(platform.ClaimPlayPauseKey(nullptr));
        }
        // Destruction alone freed the name, with no explicit release.
        QVERIFY(!NameTaken(kMprisService));
    }

    void takenNameGetsInstanceSuffix() {
        RequireBus();
        // The other connection owns the name first, as a second running copy of the program would.
        QVERIFY(Other().registerService(kMprisService));  // another copy of the program
        const auto cleanup = qScopeGuard([&] { Other().unregisterService(kMprisService); });
        // With the name taken, the expected fallback appends ".instance" and this process id, the
        // form MPRIS uses for several players of one program.
        const QString instance =
            kMprisService + ".instance" + QString::number(QCoreApplication::applicationPid());
        {
            NativePlatform platform;
            QSignalSpy pressed(&platform, &Platform::PlayPausePressed);
            QVERIFY(platform.ClaimPlayPauseKey(nullptr));
            QCOMPARE(platform.MprisServiceName(), instance);
            QVERIFY(NameTaken(instance));
            CallAndWait(Other(), PlayerCall(instance, QStringLiteral("PlayPause")));
            QCOMPARE(pressed.count(), 1);
            platform.ReleasePlayPauseKey();
            // Release drops the suffixed name too, so the scope guard only has to free the plain
            // one.
            QVERIFY(!NameTaken(instance));
        }
    }

    void raiseShowsTheWindow() {
        RequireBus();
        // The window is never shown, so only Raise can make it visible.
        QWidget window;
        window.resize(200, 100);
        NativePlatform platform;
        QVERIFY(platform.ClaimPlayPauseKey(&window));
        // CanRaise is true once a window was handed to the claim.
        QCOMPARE(
            Properties(kMprisService, QStringLiteral("org.mpris.MediaPlayer2")).value("CanRaise").toBool(),
            true);
        const QDBusMessage reply =
            CallAndWait(Other(), QDBusMessage::createMethodCall(kMprisService, kMprisPath,
                                                                QStringLiteral("org.mpris.MediaPlayer2"),
                                                                QStringLiteral("Raise")));
        QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
        // Raise over the bus shows the window that was passed to ClaimPlayPauseKey.
        QVERIFY(window.isVisible());
    }

    // ---- keep-awake ----

    void keepAwakeTakesAndReleasesLocks_data() {
        // Every mix of present and absent services; with neither one, SetAwake must still record
        // the state without failing.
        QTest::addColumn<bool>("screenSaver");
        QTest::addColumn<bool>("login");
        QTest::newRow("both services") << true << true;
        QTest::newRow("screen saver only") << true << false;
        QTest::newRow("logind only") << false << true;
        QTest::newRow("no services") << false << false;
    }

    void keepAwakeTakesAndReleasesLocks() {
        RequireBus();
        QFETCH(bool, screenSaver);
        QFETCH(bool, login);
        FakeScreenSaver saver;
        FakeLogin logind;
        // The guard unregisters whatever was registered, even when a QVERIFY returns early.
        const auto cleanup = qScopeGuard([&] { Unregister(); });
        // Exported on the other connection; since both of the program's buses point to the same
        // daemon, the program finds these names as real services.
        if (screenSaver)
            Register(QStringLiteral("org.freedesktop.ScreenSaver"),
                     QStringLiteral("/org/freedesktop/ScreenSaver"), &saver);
        if (login)
            Register(QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
                     &logind);

        NativePlatform platform;
        using A = Platform::Awake;
        platform.SetAwake(A::SystemAndDisplay);
        QCOMPARE(platform.CurrentAwake(), A::SystemAndDisplay);
        if (screenSaver) {
            // The Inhibit calls travel the bus asynchronously, so the counts are polled rather
            // than read once.
            QTRY_COMPARE(saver.inhibited.size(), 1);
            QCOMPARE(saver.applications.constFirst(), QStringLiteral("Quorvex"));
            QVERIFY(!saver.reasons.constFirst().isEmpty());
        }
        if (login) {
            QTRY_COMPARE(logind.calls.size(), 1);
            // Mode "block" asks logind to hold off idle and sleep while the lock is held; argument
            // 2, the reason, is stored but not checked.
            QCOMPARE(logind.calls.constFirst().at(0), QStringLiteral("sleep:idle"));
            QCOMPARE(logind.calls.constFirst().at(1), QStringLiteral("Quorvex"));
            QCOMPARE(logind.calls.constFirst().at(3), QStringLiteral("block"));
            // One open write end means the platform is still holding the logind lock.
            QTRY_COMPARE(logind.Held(), 1);
        }

        // Audio only: the display may sleep, the system stays up.
        platform.SetAwake(A::System);
        QCOMPARE(platform.CurrentAwake(), A::System);
        if (screenSaver)
            QTRY_COMPARE(saver.released, saver.inhibited);
        if (login) {
            // 100 ms gives a wrong extra call time to arrive; still one call and one held lock
            // means logind was left alone.
            QTest::qWait(100);
            QCOMPARE(logind.calls.size(), 1);
            QCOMPARE(logind.Held(), 1);
        }

        // Nothing closes the logind descriptor, which Held sees as a hang-up.
        platform.SetAwake(A::Nothing);
        QCOMPARE(platform.CurrentAwake(), A::Nothing);
        if (login)
            QTRY_COMPARE(logind.Held(), 0);
        // Waits so that a late second Inhibit would show up before the counts are checked.
        QTest::qWait(100);
        if (screenSaver) {
            QCOMPARE(saver.inhibited.size(), 1);
            QCOMPARE(saver.released, saver.inhibited);
        }
    }

    // Wishes that change faster than the services answer must not leave a lock behind
    // nor take two at once.
    void quickChangesLeaveNoLock() {
        RequireBus();
        FakeScreenSaver saver;
        FakeLogin logind;
        const auto cleanup = qScopeGuard([&] { Unregister(); });
        Register(QStringLiteral("org.freedesktop.ScreenSaver"),
                 QStringLiteral("/org/freedesktop/ScreenSaver"), &saver);
        Register(QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
                 &logind);

        NativePlatform platform;
        using A = Platform::Awake;
        // Five wishes are issued back to back, faster than the services answer; the last one is
        // Nothing.
        for (A a : {A::SystemAndDisplay, A::Nothing, A::SystemAndDisplay, A::System, A::Nothing})
            platform.SetAwake(a);
        // At least one logind lock was handed out, and every one of them is closed again.
        QTRY_VERIFY(!logind.readEnds.isEmpty() && logind.Held() == 0);
        QTRY_COMPARE(saver.released, saver.inhibited);
        // At most one screen saver cookie and one logind call over the whole burst, so two locks
        // were never taken at once.
        QVERIFY(saver.inhibited.size() <= 1);
        QVERIFY(logind.calls.size() <= 1);

        // And the last wish wins when it asks for something.
        platform.SetAwake(A::SystemAndDisplay);
        // The final SetAwake(SystemAndDisplay) comes last and must win over the Nothing in
        // between.
        platform.SetAwake(A::Nothing);
        platform.SetAwake(A::SystemAndDisplay);
        // Exactly one logind lock and one screen saver cookie remain outstanding.
        QTRY_COMPARE(logind.Held(), 1);
        QTRY_COMPARE(saver.inhibited.size() - saver.released.size(), 1);
    }

    void destructionReleasesLocks() {
        RequireBus();
        FakeScreenSaver saver;
        FakeLogin logind;
        const auto cleanup = qScopeGuard([&] { Unregister(); });
        Register(QStringLiteral("org.freedesktop.ScreenSaver"),
                 QStringLiteral("/org/freedesktop/ScreenSaver"), &saver);
        Register(QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
                 &logind);
        {
            NativePlatform platform;
            platform.SetAwake(Platform::Awake::SystemAndDisplay);
            QTRY_COMPARE(logind.Held(), 1);
            QTRY_COMPARE(saver.inhibited.size(), 1);
        }
        // Destruction closed the logind descriptor and sent UnInhibit for every cookie it held.
        QTRY_COMPARE(logind.Held(), 0);
        QTRY_COMPARE(saver.released, saver.inhibited);
    }

    // Without any bus the program must run on: the state is remembered, the key is not
    // claimed, nothing hangs. Runs this test again in a child whose buses do not exist.
    void withoutBus() {
        // The branch taken inside the child, where PrivateBus pointed both buses at a missing
        // socket.
        if (qEnvironmentVariableIsSet(kNoBusVariable)) {
            NativePlatform platform;
            platform.SetAwake(Platform::Awake::SystemAndDisplay);
            QCOMPARE(platform.CurrentAwake(), Platform::Awake::SystemAndDisplay);
            // With no bus the claim fails, yet the awake state above and below is still
            // remembered.
            QVERIFY(!platform.ClaimPlayPauseKey(nullptr));
            platform.ReleasePlayPauseKey();
            platform.SetAwake(Platform::Awake::Nothing);
            QCOMPARE(platform.CurrentAwake(), Platform::Awake::Nothing);
            return;
        }
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Makes the child's PrivateBus take its no-bus branch.
        env.insert(kNoBusVariable, "1");
        child.setProcessEnvironment(env);
        // Merges stderr into stdout so a failure message ends up in the output shown by QVERIFY2.
        child.setProcessChannelMode(QProcess::MergedChannels);
        // QTest takes a test function name as an argument, so the child runs only this test.
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("withoutBus")});
        // A child that has not finished within 60 s counts as hung.
        QVERIFY(child.waitForFinished(60000));
        const QByteArray output = child.readAll();
        QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, output.constData());
    }

    // ---- the rest ----

    void storageOfMissingPathIsItsNearestParents_data() {
        QTest::addColumn<QString>("relative");
        // The empty row checks the folder itself; the others check paths below it that do not
        // exist.
        QTest::newRow("existing folder") << "";
        QTest::newRow("missing file") << "/course.dulk";
        QTest::newRow("missing nested folders") << "/not/there/yet/course.dulk";
        // The dot-dot sits inside a part that does not exist, and the path must still resolve to
        // the root's volume.
        QTest::newRow("dot-dot inside a missing part") << "/missing/../also/missing";
    }

    void storageOfMissingPathIsItsNearestParents() {
        QFETCH(QString, relative);
        NativePlatform platform;
        const QString root = TestEnv::Root();
        // The expected figures come from the existing root, so FreeSpace and VolumeName must
        // answer for the volume of the nearest existing parent.
        const QStorageInfo expected(root);
        QVERIFY(expected.isValid());
        const qint64 free = platform.FreeSpace(root + relative);
        QVERIFY(free >= 0);
        // Other processes write to the same volume meanwhile.
        QVERIFY(qAbs(free - expected.bytesAvailable()) < 512 * kMiB);
        QCOMPARE(platform.VolumeName(root + relative), expected.displayName());
        QVERIFY(!platform.VolumeName(root + relative).isEmpty());
    }

    void storageOfEmptyPathIsUnknown() {
        NativePlatform platform;
        // An empty path has no volume: -1 bytes and an empty name.
        QCOMPARE(platform.FreeSpace(QString()), qint64(-1));
        QCOMPARE(platform.VolumeName(QString()), QString());
    }

    void openFolderRefusesWhatIsNoFolder() {
        NativePlatform platform;
        const QString file = TestEnv::Root() + "/notes.txt";
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        // A plain file, a missing path and an empty string all make OpenFolder return false.
        QVERIFY(!platform.OpenFolder(file));
        QVERIFY(!platform.OpenFolder(TestEnv::Root() + "/missing"));
        QVERIFY(!platform.OpenFolder(QString()));
    }

    void foldersStayInsideTheTestHome() {
        NativePlatform platform;
        const QString root = TestEnv::Root();
        // The trailing "/" makes a sibling fail the check: for a root "/tmp/a", the folder
        // "/tmp/ab/x" does not start with "/tmp/a/".
        QVERIFY2(platform.DataFolder().startsWith(root + "/"), qPrintable(platform.DataFolder()));
        QVERIFY2(platform.DocumentsFolder().startsWith(root + "/"), qPrintable(platform.DocumentsFolder()));
    }

    void clipboardTakesText() {
        NativePlatform platform;
        platform.SetClipboardText(QStringLiteral("https://www.localhost:8801/en/courses"));
        // Read back through the application clipboard, the same one the platform is expected to
        // write.
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 QStringLiteral("https://www.localhost:8801/en/courses"));
    }

    void topmostKeepsWindowWhereItWas() {
        NativePlatform platform;
        // Frameless, so the test can check that SetTopmost keeps the flags already set.
        QWidget window(nullptr, Qt::FramelessWindowHint);
        window.setGeometry(120, 80, 320, 200);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Geometry is captured after the window is exposed, so any placement made while showing it
        // is already included.
        const QRect before = window.geometry();

        // Changing window flags in Qt hides a visible window, so this checks that it comes back
        // visible, frameless and in place.
        platform.SetTopmost(&window, true);
        QVERIFY(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(window.windowFlags().testFlag(Qt::FramelessWindowHint));
        QVERIFY(window.isVisible());
        QCOMPARE(window.geometry(), before);

        platform.SetTopmost(&window, false);
        QVERIFY(!window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(window.isVisible());
        QCOMPARE(window.geometry(), before);

        window.hide();
        // A hidden window keeps the new flag but is not shown.
        platform.SetTopmost(&window, true);  // a hidden window stays hidden
        QVERIFY(!window.isVisible());
        QVERIFY(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    }

    void audioDeviceNames() {
        NativePlatform platform;
        const QList<QAudioDeviceInfo> devices = platform.AudioDevices();
        // Every device listed comes from the "default" realm.
        for (const QAudioDeviceInfo& device : devices) QCOMPARE(device.realm(), QStringLiteral("default"));

        // An unknown name, including a non-ASCII character, yields a null device rather than some
        // other device.
        QVERIFY(platform.AudioDevice(QStringLiteral("no such device \u2192 here")).isNull());

        bool defaultIsNamed = false;
        for (const QAudioDeviceInfo& device : devices)
            defaultIsNamed = defaultIsNamed || device.deviceName() == QLatin1String("Default Output Device");
        // When no real device carries the name "Default Output Device", that name maps to the
        // system's default output.
        if (!defaultIsNamed)
            QCOMPARE(platform.AudioDevice(QStringLiteral("Default Output Device")),
                     QAudioDeviceInfo::defaultOutputDevice());

        // Skipping here still keeps the checks above, which hold even with no devices.
        if (devices.isEmpty())
            QSKIP("no audio output device in the default realm");
        for (const QAudioDeviceInfo& device : devices) {
            // Each listed name must look up the same device, in the same realm.
            const QAudioDeviceInfo found = platform.AudioDevice(device.deviceName());
            QCOMPARE(found.deviceName(), device.deviceName());
            QCOMPARE(found.realm(), QStringLiteral("default"));
        }
    }

signals:
    // Receives the bus signal through the SIGNAL-based connect; its parameters must match D-Bus's
    // (s, a{sv}, as) for the connection to succeed.
    void PropertiesChanged(const QString& interface, const QVariantMap& changed,
                           const QStringList& invalidated);
    // Carries the new position, in microseconds, from MPRIS's Seeked signal.
    void Seeked(qlonglong position);

private:
    // A flat list of service and path pairs: even indices hold services, odd indices hold paths.
    QStringList registered_;

    // ExportAllSlots turns each public slot of the fake into a D-Bus method. A failing QVERIFY
    // returns from this helper only.
    void Register(const QString& service, const QString& path, QObject* object) {
        QVERIFY(Other().registerObject(path, object, QDBusConnection::ExportAllSlots));
        QVERIFY(Other().registerService(service));
        registered_ << service << path;
    }
    void Unregister() {
        // Walks the list in pairs; i + 1 < size means an unpaired last entry is never read.
        for (int i = 0; i + 1 < registered_.size(); i += 2) {
            Other().unregisterService(registered_.at(i));
            Other().unregisterObject(registered_.at(i + 1));
        }
        // Cleared so the next test starts with nothing recorded.
        registered_.clear();
    }
};

QX_TEST_MAIN(TestPlatform)

#include "tst_platform.moc"
