#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <memory>

// The stand-in publisher of a test: the quick demo course (made once per build folder and
// shared), and its own servers on free loopback ports with their own state folder, stopped
// in the destructor. Talk to the servers over real sockets only.
class StandInPublisher {
public:
    // Makes the demo when needed and starts the servers; check Ok() (and Error()) after.
    // A full demo folder (made by make-demo without --quick) may be given instead.
    explicit StandInPublisher(const QString& demo = {});
    ~StandInPublisher();
    StandInPublisher(const StandInPublisher&) = delete;
    StandInPublisher& operator=(const StandInPublisher&) = delete;

    bool Ok() const { return ok_; }
    QString Error() const { return error_; }

    // The shared quick demo; made on first use, guarded against parallel tests.
    static QString DemoFolder();
    // The demo folder these servers serve.
    QString Demo() const { return demo_; }

    int AppPort() const { return app_; }
    int ContentPort() const { return content_; }
    int HelpPort() const { return help_; }
    int ControlPort() const { return control_; }
    QString CaPath() const { return ca_; }
    // The content domain of these servers: "localhost:<content port>".
    QString ContentDomain() const;
    // Points the program's build settings at these servers (application and content) and
    // trusts their certificate authority.
    bool Use() const;

    // The demo's codes.json: packages (lid, seg, code, courses), items by label, media.
    QJsonObject Codes() const { return codes_; }
    // The one-course package of the demo: its id and its course's id.
    QByteArray SinglePackageId() const;
    QByteArray SingleCourseId() const;
    // The content-document entry of an item by its label, e.g. "colour/lecture".
    QJsonObject Entry(const QString& label) const;
    // The course's content address prefix: ".<domain>/<lid>/<seg>/<cid>/".
    QString Prefix(const QString& cid) const;
    // Path of the media data the servers hold for an item (low: the low-complexity one).
    QString MediaPath(const QString& label, bool low = false) const;

    // The version page's answer "<minimum>-<latest>", for POST /version or a parser.
    static QByteArray VersionAnswer(int minimum, int latest);

    // Control interface. Each returns the answer's JSON, or an empty object on failure.
    QJsonObject Control(const QByteArray& method, const QString& path, const QJsonObject& body = {});
    bool SetLimit(double bytesPerSecond, const QJsonObject& hosts = {});  // 0: no limit
    bool AddFault(const QJsonObject& fault);
    bool ClearFaults();
    // Answers held by a "hold_after" fault: how many wait now; Release lets them all go on.
    int Held();
    bool Release();
    QJsonArray Log(int since = 0);
    bool Reset();

private:
    bool ok_ = false;
    QString demo_;
    QString error_;
    std::unique_ptr<QTemporaryDir> state_;
    QProcess process_;
    int app_ = 0, content_ = 0, help_ = 0, control_ = 0;
    QString ca_;
    QJsonObject codes_;
};
