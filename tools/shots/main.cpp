// Renders the main screens to PNG files for review: qxshots OUTDIR [READY_JSON]
// The library shows course pictures and the learner's progress; a course shows done, partly
// watched and locked items, the focus ring on a row the keyboard is on, and the next-lesson and
// course-complete cards (English and Farsi).
// Every scene is drawn wide and narrow, in all four languages (the demo flow's scenes in English
// and Farsi, one of each kind in Arabic and Kurdi). With the ready file of a
// running stand-in publisher (publisher/serve --ready), the demo flow is drawn too: the
// library after both demo packages are activated, an opened course with its cover, the error
// overlay, the exams before, during and after an attempt, an article, a lecture playing on each
// surface with its controls (and with them hidden), an audio item with its picture, and the
// loading overlay.
#include <QApplication>
#include <QButtonGroup>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFontDatabase>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QListWidget>
#include <QLocale>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainter>
#include <QPointer>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTranslator>
#include <QVBoxLayout>
#include <functional>
#include <memory>

#include "app/Win.h"
#include "core/Bidi.h"
#include "core/BuildSettings.h"
#include "core/DownloadStore.h"
#include "core/NoteStore.h"
#include "core/Progress.h"
#include "core/Resources.h"
#include "core/Server.h"
#include "core/Settings.h"
#include "core/Store.h"
#include "engine/Captions.h"
#include "library/SCourse.h"
#include "library/SNotes.h"
#include "library/SSettings.h"
#include "library/WAddCourse.h"
#include "library/WContent.h"
#include "library/WExam.h"
#include "library/WMedia.h"
#include "library/WSegment.h"
#include "library/WSide.h"
#include "overlays/MError.h"
#include "overlays/MExam.h"
#include "overlays/MLoad.h"
#include "overlays/MNext.h"
#include "overlays/MText.h"
#include "overlays/SDownloads.h"
#include "overlays/WDownload.h"
#include "overlays/WKeys.h"
#include "overlays/WQuestion.h"
#include "player/MImage.h"
#include "player/MVideo.h"
#include "player/MVideoG.h"
#include "player/WFoot.h"
#include "player/WMain.h"
#include "widgets/BButton.h"
#include "widgets/BLoad.h"
#include "widgets/Shell.h"
#include "widgets/StyleSheet.h"
#include "widgets/WDialog.h"
#include "widgets/WSPane.h"
#include "widgets/WSlider.h"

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

QByteArray Bytes(const QString& hex) {
    return QByteArray::fromHex(hex.toLatin1());
}

// What a learner has done: the first course begun (two items done, two partly watched, the
// rest behind its checkpoint quiz), the second nearly finished, the third finished, the last
// never opened.
void FillProgress() {
    const QByteArray lid = Bytes(kLid);
    const QList<int> sizes{9, 12, 5};
    for (int c = 0; c < 4; ++c) Progress::Reset(lid, Bytes(Id(100 + c)));
    for (int c = 0; c < sizes.size(); ++c) {
        QList<QByteArray> ids;
        for (int n = 1; n <= sizes[c]; ++n) ids << Bytes(Id(c * 100 + n));
        Progress::Keep(lid, Bytes(Id(100 + c)), ids, {});
    }
    const QByteArray first = Bytes(Id(100));
    Progress::SetDone(lid, first, Bytes(Id(1)), true);
    Progress::SetDone(lid, first, Bytes(Id(4)), true);
    Progress::AddViewing(lid, first, Bytes(Id(2)), {{0, 300}}, 734);
    Progress::AddViewing(lid, first, Bytes(Id(3)), {{0, 700}}, 2712);
    Progress::Touch(lid, first, Bytes(Id(2)), "Installing the toolchain");
    for (int n = 1; n <= 9; ++n) Progress::SetDone(lid, Bytes(Id(101)), Bytes(Id(100 + n)), true);
    Progress::Touch(lid, Bytes(Id(101)), Bytes(Id(110)),
                    QString::fromUtf8("درس دهم: جمع‌بندی"));
    for (int n = 1; n <= 5; ++n) Progress::SetDone(lid, Bytes(Id(102)), Bytes(Id(200 + n)), true);
    Progress::Touch(lid, Bytes(Id(102)), Bytes(Id(205)), "Mixing a short film");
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
        // Mixed directions: a Farsi title and description, numbers, a code and a path.
        QJsonObject{{"type", "seg"},
                    {"name", QString::fromUtf8("بخش دوم: تمرین")},
                    {"stat", 1},
                    {"desc", QString::fromUtf8("تمرین با Qt 5.15 "
                                               "و پوشه /home")}},
        Item("vid", 8, QString::fromUtf8("درس هشتم: مقدمه"), 95000,
             QString::fromUtf8("در این درس خطای 640-2 "
                               "را می‌بینیم.")),
        Item("vid", 9, "Part 2: errors 640-2 and /home/user paths.", 61000,
             "Short clips of moving patterns."),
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
    const QString folder = QDir::temp().filePath("qxshots-course");
    QDir().mkpath(folder + "/data");
    for (int i = 0; i < courses.size(); ++i) {
        QJsonObject info{{"name", courses[i].first}, {"desc", courses[i].second}};
        // Three courses with a picture of their own; the last has none.
        if (i < 3) {
            QImage cover(320, 180, QImage::Format_RGB32);
            QPainter painter(&cover);
            QLinearGradient gradient(0, 0, 320, 180);
            gradient.setColorAt(0, QColor::fromHsv(40 + 90 * i, 160, 220));
            gradient.setColorAt(1, QColor::fromHsv(200 + 60 * i, 200, 90));
            painter.fillRect(cover.rect(), gradient);
            painter.setPen(QPen(QColor(255, 255, 255, 180), 10));
            painter.drawEllipse(QPoint(160, 90), 50, 50);
            painter.end();
            const QString name = QString("cover%1.png").arg(i);
            cover.save(folder + "/data/" + name);
            info.insert("img", name);
        }
        q.prepare("REPLACE INTO courses (lid, cid, info, data, path, last) VALUES (?, ?, ?, ?, ?, ?)");
        q.addBindValue(QByteArray::fromHex(kLid));
        q.addBindValue(QByteArray::fromHex(Id(100 + i).toLatin1()));
        q.addBindValue(QString::fromUtf8(QJsonDocument(info).toJson(QJsonDocument::Compact)));
        q.addBindValue(i == 0 ? QJsonDocument(content).toJson(QJsonDocument::Compact) : QByteArray("[]"));
        q.addBindValue(folder);
        q.addBindValue(1000 - i);
        q.exec();
    }
    FillProgress();
}

// Lets the event loop run until done() holds or the time is up.
bool WaitUntil(const std::function<bool()>& done, int ms = 20000) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

QJsonObject demo;  // the demo's codes.json when a publisher runs
int control = 0;   // the publisher's control port
QSize sceneSize;   // the size the scene being made is drawn at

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
                DemoId(single.value("courses").toArray().first().toObject().value("cid").toString()));
    WaitUntil([win] { return win->Side()->Course() && win->Side()->Course()->isVisible(); });
    WaitUntil([win] { return win->Main()->Image()->isVisible(); }, 5000);
    return win;
}

// Any pixel of the surface lit: a picture is on it.
bool Lit(QWidget* surface) {
    auto* gl = qobject_cast<MVideoG*>(surface);
    const QImage shown = gl ? gl->grabFramebuffer() : surface->grab().toImage();
    for (int y = 0; y < shown.height(); y += 8)
        for (int x = 0; x < shown.width(); x += 8)
            if (qGray(shown.pixel(x, y)) > 40)
                return true;
    return false;
}

// The demo course opened on a surface, at the scene's size, with a media item playing from a
// second on and then paused so the picture holds still.
Win* PlayDemo(const QString& label, bool gpu, int second) {
    Settings::Get().vgpu = gpu;
    Settings::Get().pratea = true;
    Win* win = OpenDemoCourse();
    win->resize(sceneSize);
    const QByteArray id =
        DemoId(demo.value("items").toObject().value(label).toObject().value("id").toString());
    for (WContent* item : win->Side()->Course()->Items()) {
        if (item->id != id)
            continue;
        if (item->gate)
            item->gate->passed = true;  // the lecture waits behind the checkpoint
        win->OpenItem(item);
    }
    auto* media = win->Session()->CurrentMedia();
    if (!media)
        return win;
    if (!media->audio) {
        QWidget* surface = win->Main()->SurfaceWidget();
        WaitUntil([win, surface] {
            return win->Playback()->Playing() && win->Main()->Surface()->Frame() && Lit(surface);
        });
    } else {
        WaitUntil([win] { return win->Playback()->Playing() && win->Main()->Image()->isVisible(); });
    }
    if (second) {
        WSlider* bar = win->Main()->Foot()->Slider();
        WaitUntil([bar, second] { return bar->Downloaded() * bar->maximum() > second + 5; });
        bar->setValue(second);
        WaitUntil([win, second] { return win->Session()->Position() >= second + 1; });
    }
    win->Playback()->Play(Engine::PlayRequest::Pause);
    WaitUntil([] { return false; }, 300);  // the last picture reaches the surface
    return win;
}

std::function<QWidget*()> DemoPlaying(bool gpu) {
    return [gpu] { return PlayDemo("colour/lecture", gpu, 20); };
}

QWidget* DemoChromeHidden() {
    Win* win = PlayDemo("colour/lecture", false, 20);
    for (int i = 0; i < 3; ++i) win->Main()->Chrome(false);
    return win;
}

// A video with captions in a language, paused on its second cue, the transcript beside it.
std::function<QWidget*()> DemoCaptions(const QString& language) {
    return [language] {
        Settings& s = Settings::Get();
        s.cshow = true;
        s.clang = language;
        Win* win = PlayDemo("colour/welcome", false, 0);
        Captions* captions = win->Main()->CaptionsModel();
        WaitUntil([captions] { return captions->Cues().size() > 2; });
        const QList<Cue> cues = captions->Cues();
        if (cues.size() > 1)
            captions->SetTime((cues[1].start + cues[1].end) / 2);
        win->Side()->ShowTranscript();
        s.cshow = false;
        return win;
    };
}

QWidget* DemoAudio() {
    return PlayDemo("colour/talk", false, 0);
}

QWidget* DemoLoading() {
    Win* win = OpenDemoCourse();
    win->Main()->Loading(0.37, QString());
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

// A demo item of the open course by its label in codes.json.
WContent* DemoItem(Win* win, const QString& label) {
    const QByteArray id =
        DemoId(demo.value("items").toObject().value(label).toObject().value("id").toString());
    for (WContent* item : win->Side()->Course()->Items())
        if (item->id == id)
            return item;
    return nullptr;
}

// Every exam untaken again: no pass at the publisher or in the store, no retake wait.
void FreshExams() {
    QNetworkAccessManager network;
    QNetworkRequest request(QUrl(QString("http://127.0.0.1:%1/reset").arg(control)));
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    QNetworkReply* reply = network.post(request, QByteArray("{}"));
    WaitUntil([reply] { return reply->isFinished(); });
    reply->deleteLater();
    ActivateDemo();
    QSqlQuery("DELETE FROM metas").exec();
    QSqlQuery("DELETE FROM exam_attempts").exec();
}

// An exam of the demo course: 0 before the start, 1 running, 2 passed, 3 failed.
std::function<QWidget*()> DemoExam(const QString& label, int stage) {
    return [label, stage]() -> QWidget* {
        FreshExams();
        Win* win = OpenDemoCourse();
        WaitUntil([] { return false; }, 500);  // the course's pictures and answer settle
        QPointer<WExam> exam = qobject_cast<WExam*>(DemoItem(win, label));
        if (!exam)
            return win;
        // The final exam stands behind the checkpoint: the learner has passed it.
        if (exam->gate)
            exam->gate->passed = true;
        win->OpenItem(exam);
        MExam* page = win->Main()->ExamPage();
        if (stage == 0 || !page->StartButton())
            return win;
        emit page->StartButton()->Clicked();
        WaitUntil([exam] { return !exam || exam->running; }, 10000);
        if (!exam)
            return win;
        const QList<WQuestion*> questions = page->Questions();
        for (int i = 0; i < questions.size(); ++i) {
            const int option = stage == 1 ? (i == 0 ? 0 : -1) : stage == 2 ? 0 : 1;
            if (option >= 0 && questions[i]->group->button(option))
                questions[i]->group->button(option)->setChecked(true);
        }
        // While it runs, an option of the first question holds the keyboard focus and shows its ring.
        if (stage == 1 && !questions.isEmpty() && questions[0]->Options().size() > 1) {
            win->show();
            win->activateWindow();
            WaitUntil([win] { return win->isActiveWindow(); }, 2000);
            questions[0]->Options()[1]->setFocus(Qt::TabFocusReason);
        }
        if (stage > 1)
            emit page->EndButton()->Clicked();
        WaitUntil([] { return false; }, 300);  // the result's report settles
        return win;
    };
}

QWidget* DemoArticle() {
    Win* win = OpenDemoCourse();
    win->OpenItem(DemoItem(win, "colour/article"));
    // Pictures are read on worker threads: the page is drawn once they are in.
    MText* page = win->Main()->TextPage();
    WaitUntil([page] { return !page->Building() && page->PicturesPending() == 0; }, 5000);
    return win;
}

QWidget* CourseList() {
    return new Win;
}

// The made-up library opens from the store (no server knows it): its first course open, every segment
// unfolded, no item playing: its marks in view.
Win* OpenFirstCourse() {
    const BuildSettings build = BuildSettings::Get();
    BuildSettings offline = build;
    offline.app = "127.0.0.1:1";
    BuildSettings::Set(offline);
    auto* win = new Win;
    win->Course(QByteArray::fromHex(kLid), QByteArray::fromHex(Id(100).toLatin1()));
    WaitUntil([win] { return win->Side()->Course() && win->Side()->Course()->isVisible(); });
    BuildSettings::Set(build);
    win->ClearError();
    for (WSearch* row : win->Side()->Course()->Rows())
        if (auto* seg = qobject_cast<WSegment*>(row))
            seg->SetExpanded(true);
    QSqlQuery("UPDATE courses SET last = 1000 WHERE last > 1000").exec();
    return win;
}

QWidget* OpenCourse() {
    Win* win = OpenFirstCourse();
    SCourse* screen = win->Side()->Course();
    if (screen->Items().size() > 1)
        win->OpenItem(screen->Items()[1]);
    return win;
}

// The made-up course's notes beside its player: two lessons with notes, a bookmark, a note in
// Farsi under a Farsi title.
QWidget* NotesPane() {
    const QByteArray lid = QByteArray::fromHex(kLid), cid = QByteArray::fromHex(Id(100).toLatin1());
    for (const NoteStore::Note& note : NoteStore::List(lid, cid)) NoteStore::Remove(note.id);
    const auto item = [](int n) { return QByteArray::fromHex(Id(n).toLatin1()); };
    NoteStore::Add(lid, cid, item(1), 42, "The map: three parts, one project at the end");
    NoteStore::Add(lid, cid, item(2), 95, QString());
    NoteStore::Add(lid, cid, item(2), 312, "Check the compiler version before the first build");
    NoteStore::Add(lid, cid, item(8), 61,
                   QString::fromUtf8("خطای 640-2 را "
                                     "دوباره ببینم"));
    auto* win = static_cast<Win*>(OpenCourse());
    win->Side()->ShowNotes();
    return win;
}

// The course tree with the keyboard on an item row, its focus ring drawn.
QWidget* FocusedRow() {
    Win* win = OpenFirstCourse();
    win->resize(sceneSize);
    win->show();
    QApplication::setActiveWindow(win);
    const QList<WContent*> items = win->Side()->Course()->Items();
    if (items.size() > 2)
        items[2]->setFocus(Qt::TabFocusReason);
    return win;
}

QWidget* KeySheet() {
    return WKeys::Make(nullptr);
}

QWidget* CourseProgress() {
    return OpenFirstCourse();
}

// The card at the end of a lesson: what comes next, or the end of the course.
std::function<QWidget*()> NextCard(MNext::Mode mode) {
    return [mode]() -> QWidget* {
        Win* win = OpenFirstCourse();
        win->Main()->ShowNext(mode, mode == MNext::Next ? QString("Interview: why we build") : QString());
        win->Main()->NextCard()->Timer()->stop();  // the picture shows the count as it starts
        return win;
    };
}

QWidget* LanguageChooser() {
    auto* d = new WDialog;
    d->SetTitle("Quorvex Language");
    d->SetContent(Shell::MakeLanguageList(BuildSettings::Get().LanguageList(), QLocale("fa_IR")));
    d->AddButton(Shell::SelectWord("Farsi"));
    d->setLayoutDirection(Qt::RightToLeft);
    return d;
}

QWidget* TwoButtonDialog() {
    auto* d = new WDialog;
    d->AddButton(QCoreApplication::translate("WCourse", "Cancel"))
        ->AddButton(QCoreApplication::translate("WCourse", "Delete"))
        ->SetMessage(QCoreApplication::translate("StoreErrorDialog", "DB %1 Error.").arg(2), false);
    return d;
}

// The sidebar's frame: its background, and its direction as the interface's.
QWidget* SideFrame() {
    auto* side = new QWidget;
    side->setAttribute(Qt::WA_StyledBackground);
    side->setObjectName("side");
    side->setStyleSheet("#side {background: " + BuildSettings::Get().sidebar + "}");
    side->setLayoutDirection(Settings::Get().rtl ? Qt::RightToLeft : Qt::LeftToRight);
    return side;
}

QWidget* SettingsScreen() {
    QWidget* side = SideFrame();
    auto* layout = new QVBoxLayout(side);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* screen = new SSettings(side);
    layout->addWidget(screen);
    screen->show();
    return side;
}

// The error overlay over a black player area: a code, and a volume with a path.
std::function<QWidget*()> ErrorOverlay(int code) {
    return [code]() -> QWidget* {
        auto* area = new QWidget;
        area->setAttribute(Qt::WA_StyledBackground);
        area->setStyleSheet("background: #000");
        auto* layout = new QVBoxLayout(area);
        auto* error = new MError(area);
        layout->addWidget(error);
        error->Show(code, code == 14 ? 350 : -2, code == 14 ? QString("/home") + QChar(0x200E) : QString());
        return area;
    };
}

// The Add Course dialog with its error line under the field.
QWidget* AddCourseError() {
    static Server server;
    WDialog* d = WAddCourse::Open(nullptr, &server, {});
    auto* body = d->findChild<WAddCourse*>();
    body->Status()->setText(QCoreApplication::translate("WAddCourse", "Add Net %1.").arg(Bidi::Isolate(503)));
    body->Status()->show();
    return d;
}

QWidget* SearchPane() {
    // The sidebar gives the pane its background in the program.
    QWidget* side = SideFrame();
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
// The download list in the sidebar's frame; with a queue, one row running, one failed and one
// waiting (paused, so nothing is fetched while the picture is taken).
std::function<QWidget*()> Downloads(bool queue) {
    return [queue]() -> QWidget* {
        QSqlQuery("DELETE FROM downloads").exec();
        QWidget* side = SideFrame();
        auto* layout = new QVBoxLayout(side);
        layout->setContentsMargins(0, 0, 0, 0);
        if (queue) {
            const QStringList names{"Installing the toolchain", "Interview: why we build",
                                    "Profiling a slow build"};
            for (int i = 0; i < names.size(); ++i)
                DownloadStore::Add({0, QByteArray::fromHex(kLid), QByteArray::fromHex(Id(100).toLatin1()),
                                    QByteArray::fromHex(Id(2 + i).toLatin1()), i == 2, 50000000 + i,
                                    names[i]});
        }
        auto* pane = new SDownloads(side);
        layout->addWidget(pane);
        pane->show();
        if (queue) {
            pane->SetPaused(true, {});
            pane->SetSchedule(0, 24);
            WDownload* running = pane->Rows().value(0);
            running->SetBusy(true);
            running->SetProgress(0.37);
            running->SetRate(1300000, 754);
            pane->Rows().value(1)->SetError(3, 4);
            pane->ResetButton()->show();
        }
        return side;
    };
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
        control = ready.value("control").toInt();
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
        {"settings", SettingsScreen, QSize(350, 900), QSize(350, 600)},
        {"error-640", ErrorOverlay(640), QSize(520, 300), QSize(350, 300)},
        {"error-space", ErrorOverlay(14), QSize(520, 300), QSize(350, 300)},
        {"add-course-error", AddCourseError, QSize(350, 200), QSize(330, 200)},
        {"course-list", CourseList, QSize(900, 600), QSize(600, 760)},
        {"course-open", OpenCourse, QSize(900, 600), QSize(600, 760)},
        {"course-focus", FocusedRow, QSize(900, 600), QSize(600, 760)},
        {"notes-pane", NotesPane, QSize(900, 600), QSize(600, 760)},
        {"key-sheet", KeySheet, QSize(520, 420), QSize(340, 420)},
        {"progress-course", CourseProgress, QSize(900, 600), QSize(600, 760)},
        {"progress-next-lesson", NextCard(MNext::Next), QSize(900, 600), QSize(600, 760)},
        {"progress-course-complete", NextCard(MNext::Complete), QSize(900, 600), QSize(600, 760)},
        {"downloads-notices", Downloads(false), QSize(350, 420), QSize(350, 300)},
        {"downloads-list", Downloads(true), QSize(350, 420), QSize(350, 300)},
    };
    if (!demo.isEmpty()) {
        if (!ActivateDemo()) {
            fprintf(stderr, "the demo packages could not be activated\n");
            return 1;
        }
        scenes.append({"demo-list", DemoList, QSize(900, 600), QSize(600, 760)});
        scenes.append({"demo-course", DemoCourse, QSize(900, 600), QSize(600, 760)});
        scenes.append({"demo-play-cpu", DemoPlaying(false), QSize(900, 600), QSize(600, 760)});
        scenes.append({"demo-play-gpu", DemoPlaying(true), QSize(900, 600), QSize(600, 760)});
        scenes.append({"demo-play-chrome-hidden", DemoChromeHidden, QSize(900, 600), QSize(600, 760)});
        scenes.append({"demo-audio", DemoAudio, QSize(900, 600), QSize(600, 760)});
        scenes.append({"demo-captions-en", DemoCaptions("eng"), QSize(900, 600), QSize(600, 760)});
        scenes.append({"demo-captions-fa", DemoCaptions("fas"), QSize(900, 600), QSize(600, 760)});
        scenes.append({"demo-loading", DemoLoading, QSize(900, 600), QSize(600, 760)});
        for (int code : {3, 5, 14, 640})
            scenes.append(
                {QString("demo-error-%1").arg(code), DemoError(code), QSize(900, 600), QSize(600, 760)});
        const QStringList stages{"before", "running", "passed", "failed"};
        for (int stage = 0; stage < stages.size(); ++stage)
            scenes.append({"demo-exam-" + stages[stage], DemoExam("colour/checkpoint", stage),
                           QSize(900, 600), QSize(600, 760)});
        // An online exam failed: the retake wait counts down.
        scenes.append({"demo-exam-retake", DemoExam("colour/final", 3), QSize(900, 600), QSize(600, 760)});
        scenes.append({"demo-article", DemoArticle, QSize(900, 600), QSize(600, 760)});
    }
    // Arabic and Kurdi draw one scene of each kind of the demo flow.
    const QStringList everyKind{"demo-course",       "demo-play-cpu",    "demo-error-640", "demo-exam-before",
                                "demo-exam-running", "demo-exam-retake", "demo-article"};
    int written = 0;
    for (const QString& language :
         {QString("English"), QString("Farsi"), QString("Arabic"), QString("Kurdi")}) {
        QTranslator translator;
        Shell::LoadCatalogue(translator, language);
        QApplication::installTranslator(&translator);
        settings.rtl = Shell::RightToLeft();
        const bool firstTwo = language == "English" || language == "Farsi";
        for (const Scene& scene : scenes) {
            if (!firstTwo && scene.name.startsWith("demo-") && !everyKind.contains(scene.name))
                continue;
            if (!firstTwo && scene.name.startsWith("progress-"))
                continue;
            for (const auto& [label, size] :
                 QList<QPair<QString, QSize>>{{"wide", scene.wide}, {"narrow", scene.narrow}}) {
                sceneSize = size;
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
