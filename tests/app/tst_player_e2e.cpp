#include <QLabel>
#include <QNetworkReply>
#include <QPointer>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QWindow>

#include "app/Win.h"
#include "common/RecordingPlatform.h"
#include "common/StandInPublisher.h"
#include "common/TestMain.h"
#include "core/BuildSettings.h"
#include "core/Server.h"
#include "core/Settings.h"
#include "core/Store.h"
#include "library/SCourse.h"
#include "library/WAddCourse.h"
#include "library/WExam.h"
#include "library/WMedia.h"
#include "library/WSide.h"
#include "player/MVideo.h"
#include "player/MVideoG.h"
#include "player/WFoot.h"
#include "player/WMain.h"
#include "player/WRate.h"
#include "widgets/WSlider.h"

namespace {
// Pixels of the surface as the learner sees them, and whether any of them is lit.
bool Lit(QWidget* surface) {
    auto* gl = qobject_cast<MVideoG*>(surface);
    const QImage shown = gl ? gl->grabFramebuffer() : surface->grab().toImage();
    for (int y = 0; y < shown.height(); y += 4)
        for (int x = 0; x < shown.width(); x += 4)
            if (qGray(shown.pixel(x, y)) > 40)
                return true;
    return false;
}

int Stored(const QByteArray& id) {
    QSqlQuery q;
    q.prepare("SELECT num FROM metas WHERE id = ? AND key = 0");
    q.addBindValue(id);
    return q.exec() && q.next() ? q.value(0).toInt() : -1;
}

int Queued() {
    QSqlQuery q("SELECT COUNT(*) FROM uploads");
    return q.next() ? q.value(0).toInt() : -1;
}
}  // namespace

// A learner's road through the real window, decoder and surfaces, against the stand-in
// publisher: activate the demo, open its course, watch a lecture, steer it, leave.
class TestPlayerE2e : public QObject {
    Q_OBJECT
    std::unique_ptr<StandInPublisher> pub_;
    std::unique_ptr<Settings> settings_;
    std::unique_ptr<Win> win_;
    QByteArray lid_, cid_;

    void OpenCourse() {
        win_->Course(lid_, cid_);
        QTRY_VERIFY_WITH_TIMEOUT(win_->Side()->Course() && win_->Side()->Course()->isVisible(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(win_->Side()->isEnabled(), 20000);
    }
    WContent* Row(const QString& label) {
        const QByteArray id = QByteArray::fromHex(pub_->Codes()
                                                      .value("items")
                                                      .toObject()
                                                      .value(label)
                                                      .toObject()
                                                      .value("id")
                                                      .toString()
                                                      .toLatin1());
        for (WContent* item : win_->Side()->Course()->Items())
            if (item->id == id)
                return item;
        return nullptr;
    }
    // Clicks the lecture (its checkpoint counted as passed) and waits for a lit picture.
    WMedia* Watch() {
        auto* lecture = qobject_cast<WMedia*>(Row("colour/lecture"));
        if (!lecture || !lecture->gate)
            return nullptr;
        lecture->gate->passed = true;
        QTest::mouseClick(lecture, Qt::LeftButton);
        if (win_->Session()->CurrentMedia() != lecture)
            return nullptr;
        QWidget* surface = win_->Main()->SurfaceWidget();
        if (!QTest::qWaitFor(
                [&] {
                    return win_->Playback()->Playing() && surface->isVisible() &&
                           win_->Main()->Surface()->Frame();
                },
                30000))
            return nullptr;
        return QTest::qWaitFor([&] { return Lit(surface); }, 10000) ? lecture : nullptr;
    }

private slots:
    void initTestCase() {
        pub_ = std::make_unique<StandInPublisher>();
        QVERIFY2(pub_->Ok(), qPrintable(pub_->Error()));
        QVERIFY(pub_->Use());
        lid_ = pub_->SinglePackageId();
        cid_ = pub_->SingleCourseId();
    }
    void init() {
        TestEnv::FreshDataFolder();
        QVERIFY(Store::Open());
        settings_ = std::make_unique<Settings>();
        settings_->pratea = true;  // the raised-rate notice is another test's
        Platform::Install(new RecordingPlatform);
        pub_->Reset();
        // The demo package, activated as the Add Course dialog does.
        Server server;
        QNetworkReply* reply = server.Post(Server::ActivationRequest(
            pub_->Codes().value("packages").toArray().first().toObject().value("code").toString()));
        QSignalSpy done(reply, &QNetworkReply::finished);
        QVERIFY(done.wait(20000));
        QVERIFY(WAddCourse::Store(Server::ReadActivation(reply->readAll())));
        reply->deleteLater();
    }
    void cleanup() {
        win_.reset();
        Platform::Install(nullptr);
        settings_.reset();
        Store::Close();
    }

    void watchAndLeave_data() {
        QTest::addColumn<bool>("gpu");
        QTest::newRow("CPU surface") << false;
        QTest::newRow("GPU surface") << true;
    }
    void watchAndLeave() {
        QFETCH(bool, gpu);
        if (gpu && QGuiApplication::platformName() != "xcb")
            QSKIP("needs an X server with OpenGL");
        settings_->vgpu = gpu;
        win_ = std::make_unique<Win>();
        OpenCourse();
        QCOMPARE(bool(qobject_cast<MVideoG*>(win_->Main()->SurfaceWidget())), gpu);
        WMedia* lecture = Watch();
        QVERIFY(lecture);
        WFoot* foot = win_->Main()->Foot();
        QCOMPARE(foot->Slider()->maximum(), 60);

        // A click half-way along the bar, once that part has arrived.
        QTRY_VERIFY_WITH_TIMEOUT(foot->Slider()->Downloaded() > 0.7, 30000);
        QTest::mouseClick(foot->Slider(), Qt::LeftButton, {},
                          QPoint(foot->Slider()->width() / 2, foot->Slider()->height() / 2));
        QTRY_VERIFY_WITH_TIMEOUT(win_->Session()->Position() >= 27, 15000);
        QVERIFY(win_->Session()->Position() <= 40);

        foot->Rate()->Slider()->setValue(15);
        QCOMPARE(foot->Rate()->Label()->text(), QString("2.0x"));
        const int before = win_->Session()->Position();

        // Long enough a stretch after the jump to be reported.
        QTRY_VERIFY_WITH_TIMEOUT(win_->Session()->Position() >= before + 7, 15000);
        QTest::keyClick(win_.get(), Qt::Key_Space);
        QVERIFY(!win_->Playback()->Playing());
        const int paused = win_->Session()->Position();

        const int queued = Queued();
        win_->close();
        QVERIFY(!win_->isVisible());
        QVERIFY(qAbs(Stored(lecture->id) - paused) <= 1);
        QCOMPARE(Queued(), queued + 1);  // the viewing report waits for the next start
        QCOMPARE(settings_->prate.load(), 15);
        // Closing asked the application to quit, which no event loop runs here; the next test's
        // loops must run again.
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        QCoreApplication::exec();
    }

    // The course opened again with the other surface while a lecture plays, then the window
    // goes while the next one plays: every picture on the way is freed once (the sanitizer
    // build counts them).
    // The window starts without OpenGL, as it does when the CPU surface is chosen; choosing the
    // GPU surface makes the window anew so that its pictures reach the screen.
    void surfaceRebuiltAndWindowGoneDuringPlayback() {
        const bool gl = QGuiApplication::platformName() == "xcb";
        QCoreApplication::setAttribute(Qt::AA_ForceRasterWidgets, true);
        const auto restore =
            qScopeGuard([] { QCoreApplication::setAttribute(Qt::AA_ForceRasterWidgets, false); });
        win_ = std::make_unique<Win>();
        OpenCourse();
        QVERIFY(Watch());
        // Watched by a pointer that clears: the new surface may well take the old one's address.
        QPointer<QWidget> before = win_->Main()->SurfaceWidget();
        win_->CloseCourse(0, 0, QString());
        settings_->vgpu = gl;
        settings_->vquality = 2;
        OpenCourse();
        QTRY_VERIFY_WITH_TIMEOUT(!before, 20000);
        QVERIFY(win_->Main()->SurfaceWidget());
        if (gl)
            QCOMPARE(win_->windowHandle()->surfaceType(), QSurface::RasterGLSurface);
        QVERIFY(Watch());
        win_.reset();
    }
};

QX_TEST_MAIN(TestPlayerE2e)
#include "tst_player_e2e.moc"
