// Renders the main screens to PNG files for review: qxshots OUTDIR [READY_JSON]
// Every scene is drawn wide and narrow, in English and in Farsi. With the ready file of a
// running stand-in publisher (publisher/serve --ready), the demo flow is drawn too: the
// library after both demo packages are activated, an opened course with its cover, and the
// error overlay.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFontDatabase>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QNetworkReply>
#include <QSqlQuery>
#include <QTranslator>
#include <QVBoxLayout>
#include <functional>
#include <memory>

#include "app/Win.h"
#include "app/core/BuildSettings.h"
#include "app/core/Resources.h"
#include "app/core/Server.h"
#include "app/core/Settings.h"
#include "app/core/Shell.h"
#include "app/core/Store.h"
#include "app/core/StyleSheet.h"
#include "app/core/WDialog.h"
#include "library/SCourse.h"
#include "library/WAddCourse.h"
#include "library/WContent.h"
#include "library/WExam.h"
#include "library/WMedia.h"
#include "library/WSegment.h"
#include "library/WSide.h"
#include "media/WMain.h"
#include "overlays/BButton.h"
#include "overlays/MError.h"
#include "overlays/WSPane.h"

namespace {
struct Scene {
    QString name;
    std::function<QWidget*()> make;  // a top-level widget, not shown yet
    QSize wide{520, 420};
    QSize narrow{340, 420};
};

const char* const kLid = "5a17c0de00d1ce0000c0ffee";
const char* const kSeg = "0123456789abcdef0123456789abcdef";

QString Id(int n) {
    return QString("%1").arg(n, 24, 16, QChar('0'));
}

QJsonObject Item(const QString& type, int n, const QString& name, int time, const QString& desc = QString()) {
    QJsonObject e{{"_id", Id(n)}, {"type", type}, {"name", name},
                  {"stat", 1},    {"time", time}, {"desc", desc}};
    if (type == "vid" || type == "aud")
        e.insert("cdn", QJsonArray{1, 1});
    if (type == "exm")
        e.insert("exam", QJsonObject{{"time", 20}, {"preq", 1}});
    return e;
}

// A small library: four courses, the first with segments, items and descriptions.
void FillLibrary() {
    const QJsonArray content{
        Item("vid", 1, "Welcome and course map", 185000),
        QJsonObject{{"type", "seg"},
                    {"name", "Getting started"},
                    {"stat", 1},
                    {"desc", "Set up the tools and meet the <a href='https://example.org'>examples</a>."}},
        Item("vid", 2, "Installing the toolchain", 734000,
             "We install the compiler and check it with a first program. <b>Ten minutes.</b>"),
        Item("aud", 3, "Interview: why we build", 2712000),
        Item("txt", 4, "Reading: the project layout", 7),
        Item("exm", 5, "Checkpoint quiz", 0),
        QJsonObject{{"type", "seg"},
                    {"name", "Going further with a segment title that is far too long to fit"},
                    {"stat", 1}},
        Item("vid", 6, "Profiling a slow build", 3723000),
        Item("dls", 7, "Downloads and slides", 3),
    };
    const QList<QPair<QString, QString>> courses{
        {"Practical C++ for desktop programs", "Build a real desktop player step by step, <b>from zero</b>."},
        {QString::fromUtf8("\u0622\u0645\u0648\u0632\u0634 \u0637\u0631\u0627\u062d\u06cc "
                           "\u0631\u0627\u0628\u0637 \u06a9\u0627\u0631\u0628\u0631\u06cc"),
         QString::fromUtf8("\u062f\u0648\u0631\u0647 \u06a9\u0627\u0645\u0644 \u0628\u0627 "
                           "\u0645\u062b\u0627\u0644\u200c\u0647\u0627\u06cc \u0639\u0645\u0644\u06cc")},
        {"Sound design basics", "Recording, editing and mixing for video."},
        {"A course with a remarkably long name that the list has to elide", "Short description."},
    };
    QSqlQuery q;
    q.prepare("REPLACE INTO packages (lid, seg, data) VALUES (?, ?, ?)");
    q.addBindValue(QByteArray::fromHex(kLid));
    q.addBindValue(QString(kSeg));
    q.addBindValue(QString("{}"));
    q.exec();
    for (int i = 0; i < courses.size(); ++i) {
        q.prepare("REPLACE INTO courses (lid, cid, info, data, path, last) VALUES (?, ?, ?, ?, ?, ?)");
        q.addBindValue(QByteArray::fromHex(kLid));
        q.addBindValue(QByteArray::fromHex(Id(100 + i).toLatin1()));
        q.addBindValue(QString::fromUtf8(
            QJsonDocument(QJsonObject{{"name", courses[i].first}, {"desc", courses[i].second}})
                .toJson(QJsonDocument::Compact)));
        q.addBindValue(i == 0 ? QJsonDocument(content).toJson(QJsonDocument::Compact) : QByteArray("[]"));
        q.addBindValue(QDir::temp().filePath("qxshots-course"));
        q.addBindValue(1000 - i);
        q.exec();
    }
}

// Lets the event loop run until done() holds or the time is up.
bool WaitUntil(const std::function<bool()>& done, int ms = 20000) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

QJsonObject demo;  // the demo's codes.json when a publisher runs

// Activates both demo packages over the network, as the Add Course dialog does.
bool ActivateDemo() {
    Server server;
    for (const QJsonValue& p : demo.value("packages").toArray()) {
        QNetworkReply* reply = server.Post(Server::ActivationRequest(p.toObject().value("code").toString()));
        WaitUntil([reply] { return reply->isFinished(); });
        const Server::Package package = Server::ReadActivation(reply->readAll());
        reply->deleteLater();
        if (package.lid.isEmpty() || !WAddCourse::Store(package))
            return false;
    }
    return true;
}

QByteArray DemoId(const QString& hex) {
    return QByteArray::fromHex(hex.toLatin1());
}

Win* OpenDemoCourse() {
    auto* win = new Win;
    win->resize(900, 600);
    const QJsonObject single = demo.value("packages").toArray().first().toObject();
    win->Course(DemoId(single.value("lid").toString()),
                DemoId(single.value("courses").toArray().first().toObject().value("cid").toString()), false);
    WaitUntil([win] { return win->Side()->Course() && win->Side()->Course()->isVisible(); });
    WaitUntil([win] { return win->Main()->Cover()->isVisible(); }, 5000);
    return win;
}

QWidget* DemoList() {
    auto* win = new Win;
    WaitUntil([] { return false; }, 300);  // version check and replays settle
    return win;
}

QWidget* DemoCourse() {
    Win* win = OpenDemoCourse();
    for (WSearch* row : win->Side()->Course()->Rows())
        if (auto* seg = qobject_cast<WSegment*>(row))
            seg->SetExpanded(true);
    return win;
}

// The error overlay as the program raises it: a gated item, and the codes of the media path.
std::function<QWidget*()> DemoError(int code) {
    return [code]() -> QWidget* {
        Win* win = OpenDemoCourse();
        if (code == 5) {
            for (WContent* item : win->Side()->Course()->Items())
                if (item->gate && !item->gate->passed) {
                    win->OpenItem(item);
                    break;
                }
        } else {
            win->Main()->ErrorOverlay()->Show(code,
                                              code == 3    ? 99
                                              : code == 14 ? 350
                                                           : -2,
                                              code == 14 ? "/home" : "");
        }
        return win;
    };
}

QWidget* CourseList() {
    return new Win;
}

QWidget* OpenCourse() {
    // This library is made up: no server knows it, so it opens from the store.
    const BuildSettings build = BuildSettings::Get();
    BuildSettings offline = build;
    offline.app = "127.0.0.1:1";
    BuildSettings::Set(offline);
    auto* win = new Win;
    win->Course(QByteArray::fromHex(kLid), QByteArray::fromHex(Id(100).toLatin1()), false);
    WaitUntil([win] { return win->Side()->Course() && win->Side()->Course()->isVisible(); });
    BuildSettings::Set(build);
    win->ClearError();
    SCourse* screen = win->Side()->Course();
    for (WSearch* row : screen->Rows())
        if (auto* seg = qobject_cast<WSegment*>(row))
            seg->SetExpanded(true);
    if (screen->Items().size() > 1)
        win->OpenItem(screen->Items()[1]);
    // Courses keep their order across the pictures.
    QSqlQuery("UPDATE courses SET last = 1000 WHERE last > 1000").exec();
    return win;
}

QWidget* LanguageChooser() {
    auto* d = new WDialog;
    d->SetTitle("Quorvex Language");
    d->SetContent(Shell::MakeLanguageList(BuildSettings::Get().LanguageList(), QLocale("fa_IR")));
    d->AddButton("Select");
    return d;
}

QWidget* TwoButtonDialog() {
    auto* d = new WDialog;
    d->AddButton(QCoreApplication::translate("WCourse", "Cancel"))
        ->AddButton(QCoreApplication::translate("WCourse", "Delete"))
        ->SetMessage(QCoreApplication::translate("Win", "DB %1 Error.").arg(2), false);
    return d;
}

QWidget* SearchPane() {
    // The sidebar gives the pane its background in the program.
    auto* side = new QWidget;
    side->setAttribute(Qt::WA_StyledBackground);
    side->setObjectName("side");
    side->setStyleSheet("#side {background: " + BuildSettings::Get().sidebar + "}");
    auto* layout = new QVBoxLayout(side);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* pane = new WSPane(side);
    layout->addWidget(pane);
    pane->show();
    pane->Title()->setText(QCoreApplication::translate("SCourses", "Courses"));
    auto* body = new QWidget;
    auto* label = new QLabel(QCoreApplication::translate("QObject", "Search"), body);
    label->move(12, 12);
    pane->SetContent(body);
    pane->SearchButton()->click();
    pane->Field()->setText(QString::fromUtf8("\u062f\u0648\u0631\u0647 course"));
    return side;
}
}  // namespace

int main(int argc, char** argv) {
    const QString out = argc > 1 ? argv[1] : "shots";
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    InitResources();
    QFontDatabase::addApplicationFont(":/font/fn.ttf");
    QFontDatabase::addApplicationFont(":/font/fb.ttf");
    QApplication::setApplicationName("Quorvex");
    app.setStyleSheet(StyleSheet::Make(BuildSettings::Get()));
    QDir().mkpath(out);
    BuildSettings build = BuildSettings::Compiled();
    build.app = "127.0.0.1:1";  // without a publisher every request fails at once
    if (argc > 2) {
        QFile file(argv[2]);
        file.open(QIODevice::ReadOnly);
        const QJsonObject ready = QJsonDocument::fromJson(file.readAll()).object();
        build.app = QString("app.localhost:%1").arg(ready.value("app").toInt());
        build.content = QString("localhost:%1").arg(ready.value("content").toInt());
        Server::TrustCa(ready.value("ca").toString());
        QFile codes(QFileInfo(ready.value("ca").toString()).dir().filePath("../codes.json"));
        codes.open(QIODevice::ReadOnly);
        demo = QJsonDocument::fromJson(codes.readAll()).object();
    }
    BuildSettings::Set(build);
    if (!Store::Open())
        return 1;
    Settings settings;
    FillLibrary();

    QList<Scene> scenes = {
        {"language-chooser", LanguageChooser},
        {"dialog-two-buttons", TwoButtonDialog},
        {"search-pane", SearchPane},
        {"course-list", CourseList, QSize(900, 600), QSize(600, 760)},
        {"course-open", OpenCourse, QSize(900, 600), QSize(600, 760)},
    };
    if (!demo.isEmpty()) {
        if (!ActivateDemo()) {
            fprintf(stderr, "the demo packages could not be activated\n");
            return 1;
        }
        scenes.append({"demo-list", DemoList, QSize(900, 600), QSize(600, 760)});
        scenes.append({"demo-course", DemoCourse, QSize(900, 600), QSize(600, 760)});
        for (int code : {3, 5, 14, 640})
            scenes.append(
                {QString("demo-error-%1").arg(code), DemoError(code), QSize(900, 600), QSize(600, 760)});
    }
    int written = 0;
    for (const QString& language : {QString("English"), QString("Farsi")}) {
        QTranslator translator;
        Shell::LoadCatalogue(translator, language);
        QApplication::installTranslator(&translator);
        settings.rtl = Shell::RightToLeft();
        for (const Scene& scene : scenes) {
            for (const auto& [label, size] :
                 QList<QPair<QString, QSize>>{{"wide", scene.wide}, {"narrow", scene.narrow}}) {
                std::unique_ptr<QWidget> w(scene.make());
                if (qobject_cast<WDialog*>(w.get()))
                    w->setFixedWidth(size.width());
                else
                    w->resize(size);
                w->show();
                QApplication::processEvents();
                const QString file = QString("%1/%2-%3-%4.png").arg(out, scene.name, language, label);
                if (w->grab().save(file))
                    ++written;
            }
        }
        QApplication::removeTranslator(&translator);
    }
    Store::Close();
    printf("%d pictures in %s\n", written, qPrintable(QDir(out).absolutePath()));
    return written ? 0 : 1;
}
