/*
 * Starts the Python serve script on the shared or given demo folder. It waits for serve to write
 * its ports and certificate authority into ready.json, then talks to its control server over
 * loopback HTTP, each request in a nested event loop with a time limit. codes.json is read once at
 * start, while lookups read the demo's catalog and content files on each call. Use points the
 * program's process-wide build settings at these servers.
 */
#include "StandInPublisher.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QThread>
#include <QTimer>

#include "core/BuildSettings.h"
#include "core/Server.h"

namespace {
constexpr int kReadyWait = 30000;    // ms for the servers to listen
constexpr int kDemoWait = 600000;    // ms for the demo maker on a busy machine
constexpr int kControlWait = 10000;  // ms per control request

// A missing file, bad JSON or a non-object all give an empty object, which callers read as
// failure.
QJsonObject ReadJson(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(f.readAll()).object();
}
}  // namespace

QString StandInPublisher::DemoFolder() {
    // Only success is cached: after a failed make the folder stays empty and the next call tries
    // again.
    static QString folder;
    if (!folder.isEmpty())
        return folder;
    const QString wanted = QString(QX_BINARY_DIR) + "/demo-quick";
    // make-demo takes its own lock in the folder, so parallel tests make it once.
    QProcess maker;
    maker.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    maker.setStandardOutputFile(QProcess::nullDevice());
    maker.start("python3", {QString(QX_SOURCE_DIR) + "/publisher/make-demo", wanted, "--quick"});
    if (!maker.waitForFinished(kDemoWait) || maker.exitCode() != 0)
        return {};
    folder = wanted;
    return folder;
}

StandInPublisher::StandInPublisher(const QString& folder) {
    const QString demo = folder.isEmpty() ? DemoFolder() : folder;
    demo_ = demo;
    if (demo.isEmpty()) {
        error_ = "the demo course could not be made";
        return;
    }
    codes_ = ReadJson(demo + "/codes.json");
    // Members are destroyed in reverse order. This folder, serve.log with it, is therefore removed
    // only after the destructor has stopped the servers.
    state_ = std::make_unique<QTemporaryDir>(QDir::tempPath() + "/qx-publisher-XXXXXX");
    const QString ready = state_->filePath("ready.json");
    process_.setStandardOutputFile(QProcess::nullDevice());
    process_.setStandardErrorFile(state_->filePath("serve.log"));
    // The servers end with this process even when it crashes (PR_SET_PDEATHSIG survives exec).
    static const char* kLauncher =
        "import ctypes, os, signal, sys; ctypes.CDLL(None).prctl(1, signal.SIGTERM); "
        "os.execvp(sys.executable, [sys.executable] + sys.argv[1:])";
    // Port 0 lets the system choose a free port for each server; the chosen ones are read back
    // from the ready file.
    process_.start("python3", {"-c", kLauncher, QString(QX_SOURCE_DIR) + "/publisher/serve", "--data", demo,
                               "--state", state_->filePath("state"), "--app-port", "0", "--content-port", "0",
                               "--help-port", "0", "--control-port", "0", "--ready", ready, "--publisher",
                               BuildSettings::Compiled().publisher});
    QElapsedTimer clock;
    clock.start();
    // waitForFinished(50) doubles as a sleep that ends early if serve exits. The loop stops on the
    // ready file, after 30 s, or on a dead process.
    while (!QFile::exists(ready) && clock.elapsed() < kReadyWait && process_.state() != QProcess::NotRunning)
        process_.waitForFinished(50);
    const QJsonObject info = ReadJson(ready);
    if (info.isEmpty()) {
        error_ = "the stand-in publisher did not start";
        return;
    }
    app_ = info.value("app").toInt();
    content_ = info.value("content").toInt();
    help_ = info.value("help").toInt();
    control_ = info.value("control").toInt();
    ca_ = info.value("ca").toString();
    // Only the content and control ports are required; app and help may read 0.
    ok_ = content_ > 0 && control_ > 0;
}

StandInPublisher::~StandInPublisher() {
    // SIGTERM first, with 10 s to stop, then a kill.
    if (process_.state() != QProcess::NotRunning) {
        process_.terminate();
        if (!process_.waitForFinished(10000)) {
            process_.kill();
            process_.waitForFinished();
        }
    }
}

QString StandInPublisher::ContentDomain() const {
    return QString("localhost:%1").arg(content_);
}

// Finds the item's cid and id in codes.json and reads that course's content.json. It returns the
// element whose _id equals the id; an unknown label or unreadable file gives an empty object.
QJsonObject StandInPublisher::Entry(const QString& label) const {
    const QJsonObject item = codes_.value("items").toObject().value(label).toObject();
    const QString cid = item.value("cid").toString();
    const QJsonArray content = QJsonDocument::fromJson([&] {
                                   QFile f(demo_ + "/courses/" + cid + "/content.json");
                                   return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
                               }())
                                   .array();
    for (const QJsonValue& v : content)
        if (v.toObject().value("_id").toString() == item.value("id").toString())
            return v.toObject();
    return {};
}

// With content port 8443, lid "ab", seg "s1" and cid "c9" this gives ".localhost:8443/ab/s1/c9/".
// A cid found in no package gives an empty string.
QString StandInPublisher::Prefix(const QString& cid) const {
    for (const QJsonValue& p : codes_.value("packages").toArray()) {
        const QJsonObject package = p.toObject();
        for (const QJsonValue& c : package.value("courses").toArray())
            if (c.toObject().value("cid").toString() == cid)
                return "." + ContentDomain() + "/" + package.value("lid").toString() + "/" +
                       package.value("seg").toString() + "/" + cid + "/";
    }
    return {};
}

QString StandInPublisher::MediaPath(const QString& label, bool low) const {
    const QJsonObject item = codes_.value("items").toObject().value(label).toObject();
    const QJsonObject catalog = ReadJson(demo_ + "/catalog.json");
    const QJsonArray files = catalog.value("courses")
                                 .toObject()
                                 .value(item.value("cid").toString())
                                 .toObject()
                                 .value("media")
                                 .toObject()
                                 .value(item.value("id").toString())
                                 .toArray();
    // Entry 0 is the full media and entry 1 the low one. An index past the array's end yields an
    // undefined value, so the path is empty.
    const QString name = files.at(low ? 1 : 0).toString();
    return name.isEmpty() ? QString() : demo_ + "/" + name;
}

QJsonObject StandInPublisher::Control(const QByteArray& method, const QString& path,
                                      const QJsonObject& body) {
    QNetworkAccessManager manager;
    QNetworkRequest request(QUrl(QString("http://127.0.0.1:%1%2").arg(control_).arg(path)));
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    // A GET without a body sends nothing. Any other method sends the JSON, an empty object when no
    // body is given.
    const QByteArray data = body.isEmpty() && method == "GET" ? QByteArray() : QJsonDocument(body).toJson();
    QNetworkReply* reply = manager.sendCustomRequest(request, method, data);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // Whichever comes first, the reply or 10 s, ends the loop. Both use the loop as context, so
    // nothing fires into it once it is gone.
    QTimer::singleShot(kControlWait, &loop, &QEventLoop::quit);
    loop.exec();
    QJsonObject answer;
    // After a timeout the reply is aborted and the answer stays empty, as it does for an error or
    // a non-object body.
    if (reply->isFinished() && reply->error() == QNetworkReply::NoError)
        answer = QJsonDocument::fromJson(reply->readAll()).object();
    else
        reply->abort();
    delete reply;
    return answer;
}

bool StandInPublisher::SetLimit(double bytesPerSecond, const QJsonObject& hosts) {
    QJsonObject body{{"hosts", hosts}};
    // Zero or less sends null for the global rate.
    body.insert("global", bytesPerSecond > 0 ? QJsonValue(bytesPerSecond) : QJsonValue());
    return !Control("POST", "/bandwidth", body).isEmpty();
}

bool StandInPublisher::AddFault(const QJsonObject& fault) {
    return !Control("POST", "/faults", fault).isEmpty();
}

bool StandInPublisher::ClearFaults() {
    return !Control("DELETE", "/faults").isEmpty();
}

int StandInPublisher::Held() {
    // -1 when the request fails or the answer has no held count.
    return Control("GET", "/state").value("held").toInt(-1);
}

bool StandInPublisher::Release() {
    // Succeeds on the key's presence, whatever its value.
    return Control("POST", "/release").contains("released");
}

QJsonArray StandInPublisher::Log(int since) {
    return Control("GET", QString("/log?since=%1").arg(since)).value("log").toArray();
}

bool StandInPublisher::Reset() {
    return !Control("POST", "/reset").isEmpty();
}

QByteArray StandInPublisher::VersionAnswer(int minimum, int latest) {
    // VersionAnswer(3, 5) gives "3-5".
    return QByteArray::number(minimum) + '-' + QByteArray::number(latest);
}

bool StandInPublisher::Use() const {
    BuildSettings b = BuildSettings::Compiled();
    b.app = QString("app.localhost:%1").arg(app_);
    b.content = ContentDomain();
    // The settings change for the whole process before the certificate authority is trusted, even
    // if trusting then fails.
    BuildSettings::Set(b);
    return Server::TrustCa(ca_);
}

QByteArray StandInPublisher::SinglePackageId() const {
    const QJsonObject single = codes_.value("packages").toArray().first().toObject();
    // The first package counts as the single one. Its hex lid becomes raw bytes, "0a1b" giving
    // 0x0a 0x1b.
    return QByteArray::fromHex(single.value("lid").toString().toLatin1());
}

QByteArray StandInPublisher::SingleCourseId() const {
    const QJsonObject single = codes_.value("packages").toArray().first().toObject();
    return QByteArray::fromHex(
        single.value("courses").toArray().first().toObject().value("cid").toString().toLatin1());
}
