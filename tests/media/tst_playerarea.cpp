extern "C" {
#include <libavutil/frame.h>
#include <libavutil/pixfmt.h>
}

#include <QLabel>

#include "common/RecordingPlatform.h"
#include "common/TestMain.h"
#include "core/Settings.h"
#include "core/Store.h"
#include "engine/FrameSlot.h"
#include "library/WExam.h"
#include "library/WText.h"
#include "overlays/MError.h"
#include "overlays/MExam.h"
#include "overlays/MLoad.h"
#include "overlays/MText.h"
#include "player/MImage.h"
#include "player/MVideoC.h"
#include "player/WFoot.h"
#include "player/WHead.h"
#include "player/WLogo.h"
#include "player/WMain.h"
#include "widgets/BButton.h"
#include "widgets/Shell.h"

namespace {
// Builds an RGB32 frame of the given size with every byte set to 0x80, a flat mid-grey. The memset
// covers linesize times height, so it also fills any row padding that av_frame_get_buffer adds.
ff::FramePtr Grey(int width, int height) {
    ff::FramePtr frame = ff::MakeFrame();
    frame->format = AV_PIX_FMT_RGB32;
    frame->width = width;
    frame->height = height;
    av_frame_get_buffer(frame.get(), 0);
    memset(frame->data[0], 0x80, frame->linesize[0] * height);
    return frame;
}

// Icons are compared through their 22 by 22 renderings, so two icons count as equal here only when
// those images match pixel for pixel.
QImage IconImage(const QIcon& icon) {
    return icon.pixmap(22, 22).toImage();
}

// Lowest first, as the area's children are drawn.
int Depth(const QWidget* area, const QWidget* child) {
    // Returns the child's index in the area's children list, or -1 if it is not a direct child.
    // raise() and lower() reorder that list, so a higher index means the child is drawn later,
    // above the others.
    return area->children().indexOf(const_cast<QWidget*>(child));
}
}  // namespace

// The player area: which layer shows when, where the picture lies, when the bars step aside.
class TestPlayerArea : public QObject {
    Q_OBJECT
    std::unique_ptr<Settings> settings_;
    // Kept so tests can read the links it records. It is installed in initTestCase and uninstalled
    // in cleanupTestCase, before the settings and store go.
    RecordingPlatform* platform_ = nullptr;
    // Holds cover.png, written in initTestCase, which every Area opens as its course picture.
    QTemporaryDir data_;

    // An area with a CPU surface and a course picture.
    std::unique_ptr<WMain> Area(const QSize& size = QSize(1000, 700)) {
        // The area is shown only after it is set up, because isVisible() stays false for every
        // child of a hidden widget, and the visibility checks below would mean nothing.
        auto area = std::make_unique<WMain>();
        area->resize(size);
        area->PrepareSurface(false, false, 1);
        area->SetCourse("cover.png", QDir(data_.path()));
        area->show();
        return area;
    }

private slots:
    // cover.png is a 30 by 30 dark cyan square saved into data_, so SetCourse finds a real file
    // for its course picture.
    void initTestCase() {
        TestEnv::FreshDataFolder();
        QVERIFY(Store::Open());
        settings_ = std::make_unique<Settings>();
        platform_ = new RecordingPlatform;
        Platform::Install(platform_);
        QImage cover(30, 30, QImage::Format_RGB32);
        cover.fill(Qt::darkCyan);
        QVERIFY(cover.save(QDir(data_.path()).filePath("cover.png")));
    }
    // Undoes initTestCase in reverse order: platform first, then settings, then the store.
    void cleanupTestCase() {
        Platform::Install(nullptr);
        settings_.reset();
        Store::Close();
    }

    // The expected rectangles fit the picture's shape into the area and centre it. For the wide
    // film the scale is min(1000/1920, 700/800) = 0.5208, so the height is 417 and the top is
    // (700-417)/2 = 141. For the upright one the scale is 700/1280, so the width is 394 and the
    // left is (1000-394)/2 = 303.
    void fitsThePicture_data() {
        QTest::addColumn<QSize>("video");
        QTest::addColumn<QSize>("area");
        QTest::addColumn<QRect>("placed");
        QTest::newRow("wide film") << QSize(1920, 800) << QSize(1000, 700) << QRect(0, 141, 1000, 417);
        QTest::newRow("upright") << QSize(720, 1280) << QSize(1000, 700) << QRect(303, 0, 394, 700);
        QTest::newRow("same shape") << QSize(640, 360) << QSize(640, 360) << QRect(0, 0, 640, 360);
        // With no picture size yet, the area uses a 16:9 shape: 1000 wide gives 563 high, and the
        // top is (700-563)/2 = 68.
        QTest::newRow("before a size") << QSize() << QSize(1000, 700) << QRect(0, 68, 1000, 563);
    }
    void fitsThePicture() {
        QFETCH(QSize, video);
        QFETCH(QSize, area);
        QFETCH(QRect, placed);
        auto a = Area(area);
        // Only a valid size is reported, so the last row checks the layout before Started has ever
        // been called.
        if (video.isValid())
            a->Started(video.width(), video.height());
        QCOMPARE(a->SurfaceWidget()->geometry(), placed);
        // It follows the area.
        a->resize(area / 2);
        QVERIFY(a->rect().contains(a->SurfaceWidget()->geometry()));
        QCOMPARE(a->Logo()->geometry(), a->rect());
        QCOMPARE(a->Head()->width(), area.width() / 2);
        QCOMPARE(a->Foot()->geometry().bottom(), a->rect().bottom());
        // The side button sits 48 pixels in from the right and bottom edges.
        QCOMPARE(a->SideButton()->pos(), QPoint(a->width() - 48, a->height() - 48));
    }

    // Surface at the bottom; the overlays, the sidebar button, the error and the controls above
    // it in that order; the logo and the title bar over everything.
    void stackingOrder() {
        auto a = Area();
        auto* view = new QLabel("article");
        a->AddView(view);
        // Each widget in this list must lie below the one after it. The failing index goes into
        // the message, so a failure shows which pair is out of order.
        const QList<QWidget*> order{a->SurfaceWidget(), a->Image(),        a->LoadOverlay(), view,
                                    a->SideButton(),    a->ErrorOverlay(), a->Foot(),        a->Logo(),
                                    a->Head()};
        for (int i = 1; i < order.size(); ++i)
            QVERIFY2(Depth(a.get(), order[i - 1]) < Depth(a.get(), order[i]), qPrintable(QString::number(i)));
        // Another surface is made beneath everything again.
        a->PrepareSurface(false, false, 2);
        // A surface made again must return to index 0, below every overlay that was added after
        // the first surface.
        QCOMPARE(Depth(a.get(), a->SurfaceWidget()), 0);
    }

    void layersFollowThePlayer() {
        auto a = Area();
        // Nothing open: the logo and the title bar.
        a->Stop();
        QVERIFY(a->Logo()->isVisible() && a->Head()->isVisible());
        QVERIFY(a->Foot()->isHidden() && a->SideButton()->isHidden() && a->Image()->isHidden());

        // A load replaces the logo with the loading overlay; Started then hides the overlay and
        // shows the surface and controls.
        a->Loading(0.37, QString());
        QVERIFY(a->Logo()->isHidden());
        QVERIFY(a->LoadOverlay()->isVisible());
        a->Started(640, 360);
        QVERIFY(a->LoadOverlay()->isHidden());
        QVERIFY(a->SurfaceWidget()->isVisible() && a->Foot()->isVisible() && a->ControlsAllowed());

        // A seek's waiting ends with the first picture.
        a->Loading(0.5, QString());
        a->Pictures()->Put(Grey(8, 8));
        // The frame reaches the surface asynchronously, so QTRY_VERIFY keeps the event loop
        // running until it is there. After that, no further Loading call, at any value, brings the
        // overlay back.
        QTRY_VERIFY(a->Surface()->Frame());
        QVERIFY(a->LoadOverlay()->isHidden());
        a->Loading(0.5, QString());
        a->Loading(1, QString());
        QVERIFY(a->LoadOverlay()->isHidden());

        // An audio item without a picture of its own shows the course's.
        a->Started(0, 0);
        // A zero size means the item has no picture of its own, so the course image takes the
        // surface's place.
        QVERIFY(a->SurfaceWidget()->isHidden());
        QVERIFY(a->Image()->isVisible());

        // An error hides the image and the foot and turns the controls off; ShowError with zeros
        // clears it again.
        a->ShowError(3, 99, QString());
        QVERIFY(a->ErrorOverlay()->isVisible());
        QVERIFY(a->Image()->isHidden() && a->Foot()->isHidden() && !a->ControlsAllowed());
        a->ShowError(0, 0, QString());
        QVERIFY(a->ErrorOverlay()->isHidden());

        // An item closed: the course picture alone; a course closed: the logo.
        a->Started(640, 360);
        // ShowPicture during playback leaves only the course image: the surface and the foot are
        // both hidden.
        a->ShowPicture();
        QVERIFY(a->Image()->isVisible() && a->SurfaceWidget()->isHidden() && a->Foot()->isHidden());
        a->Stop();
        QVERIFY(a->Logo()->isVisible() && a->Image()->isHidden());

        // A view of its own kind comes with the sidebar button and the bars.
        auto* view = new QLabel("exam");
        a->AddView(view);
        a->ShowView(view);
        // A view shown this way fills the whole area. It keeps the side button and the title bar
        // but hides the logo and the foot.
        QVERIFY(view->isVisible() && a->SideButton()->isVisible() && a->Head()->isVisible());
        QVERIFY(a->Logo()->isHidden() && a->Foot()->isHidden());
        QCOMPARE(view->geometry(), a->rect());
        a->ShowPicture();  // the next item closes it
        QVERIFY(view->isHidden());
    }

    // The window has no frame: over an article or an exam its buttons stay shown and on top,
    // and the page lies below the title bar, so neither covers the other.
    void windowButtonsOverPages_data() {
        QTest::addColumn<bool>("exam");
        QTest::newRow("article") << false;
        QTest::newRow("exam") << true;
    }
    void windowButtonsOverPages() {
        QFETCH(bool, exam);
        auto a = Area();
        // The geometry checks below are run only once the window is really on screen.
        QVERIFY(QTest::qWaitForWindowExposed(a.get()));
        const QDir folder(data_.path());
        // One minimal page entry serves both the quiz and the article; its items list is empty.
        const QJsonObject entry{{"_id", QString(24, '7')},
                                {"name", "Page"},
                                {"stat", 1},
                                {"text", "<p>text</p>"},
                                {"items", QJsonArray{}}};
        WExam quiz(1, entry, nullptr, nullptr, false, folder);
        WText article(2, entry, nullptr, nullptr, folder);
        QWidget* page = exam ? static_cast<QWidget*>(a->ExamPage()) : a->TextPage();
        // The layout is checked again at a small size, to show it holds when space is short.
        for (const QSize& size : {QSize(1000, 700), QSize(400, 250)}) {
            a->resize(size);
            if (exam)
                a->ShowExam(&quiz);
            else
                a->ShowText(&article);
            QVERIFY(page->isVisible() && a->Head()->isVisible());
            WHead* head = a->Head();
            for (BButton* button : {head->PinButton(), head->MinButton(), head->MaxButton(),
                                    head->FullButton(), head->CloseButton()}) {
                QVERIFY(button->isVisible());
                // childAt at a button's centre returns the button itself only if no page widget is
                // stacked above it at that point.
                QCOMPARE(a->childAt(button->mapTo(a.get(), button->rect().center())), button);
            }
            // The page starts below the title bar and reaches the bottom of the area across its
            // full width.
            QVERIFY(!page->geometry().intersects(head->geometry()));
            QCOMPARE(page->geometry().bottom(), a->rect().bottom());
            QCOMPARE(page->width(), a->width());
        }
    }

    // A picture arriving for the course while an item plays waits until the item closes.
    void coursePictureWaitsForTheItem() {
        auto a = Area();
        a->Started(640, 360);
        a->PictureArrived("cover.png");
        // During playback the arrived picture is not shown; the next ShowPicture shows it.
        QVERIFY(a->Image()->isHidden());
        a->ShowPicture();
        QVERIFY(a->Image()->isVisible());
        // Nor does it take the ring of an item still loading away.
        a->ShowPicture();
        a->Loading(0, QString());
        a->PictureArrived("cover.png");
        QVERIFY(a->LoadOverlay()->isVisible());
        // A course opened before its picture was fetched: it shows once it arrives.
        QTemporaryDir fetched;
        a->Loading(0, QString());
        a->SetCourse("cover.png", QDir(fetched.path()));
        // The course folder is empty at this point, so neither the image nor the ring shows. Once
        // the file is copied in, PictureArrived brings the image up.
        QVERIFY(a->Image()->isHidden() && a->LoadOverlay()->isHidden());
        QVERIFY(QFile::copy(QDir(data_.path()).filePath("cover.png"),
                            QDir(fetched.path()).filePath("cover.png")));
        a->PictureArrived("cover.png");
        QVERIFY(a->Image()->isVisible());
    }

    void chromeHidesOnTheThirdQuietSecond_data() {
        QTest::addColumn<bool>("fullScreen");
        QTest::newRow("window") << false;
        QTest::newRow("full screen") << true;
    }
    // Each Chrome(false) counts as one quiet second. The bars hide on the third call, and the
    // cursor is blanked only in full screen.
    void chromeHidesOnTheThirdQuietSecond() {
        QFETCH(bool, fullScreen);
        auto a = Area();
        if (fullScreen)
            a->showFullScreen();
        a->Started(640, 360);
        a->Chrome(false);
        a->Chrome(false);
        QVERIFY(a->Head()->isVisible() && a->Foot()->isVisible());
        a->Chrome(false);
        QVERIFY(a->Head()->isHidden() && a->Foot()->isHidden());
        QCOMPARE(a->cursor().shape(), fullScreen ? Qt::BlankCursor : Qt::ArrowCursor);
        a->Chrome(false);
        a->Chrome(false);
        a->Chrome(false);  // the count goes on past three without showing anything
        QVERIFY(a->Head()->isHidden());
        a->Chrome(true);
        QVERIFY(a->Head()->isVisible() && a->Foot()->isVisible());
        QCOMPARE(a->cursor().shape(), Qt::ArrowCursor);

        // Without an item on screen the controls stay away; the title bar comes and goes.
        a->Stop();
        // After Stop, three quiet seconds still hide the title bar, but Chrome(true) brings back
        // only the title bar, not the foot.
        for (int i = 0; i < 3; ++i) a->Chrome(false);
        QVERIFY(a->Head()->isHidden());
        a->Chrome(true);
        QVERIFY(a->Head()->isVisible() && a->Foot()->isHidden());
    }

    void sidebarIcons() {
        auto a = Area();
        const QImage closed = IconImage(QIcon(":/img/side.svg"));
        const QImage beside = IconImage(QIcon(":/img/side_on.svg"));
        const QImage below = IconImage(QIcon(":/img/side_on_v.svg"));
        // The three icons must differ, or the per-case comparisons below could pass with the wrong
        // icon.
        QVERIFY(closed != beside && beside != below);
        struct Case {
            bool narrow, open;
            QImage icon;
        };
        // A narrow layout puts the open sidebar below, with its own icon. A closed sidebar shows
        // the same icon whatever the width.
        for (const Case& c : {Case{false, true, beside}, Case{true, true, below}, Case{true, false, closed},
                              Case{false, false, closed}}) {
            a->SidebarSide(c.narrow);
            a->SidebarShown(c.open);
            QCOMPARE(IconImage(a->SideButton()->icon()), c.icon);
            // The button on the area and the one in the foot must always show the same icon.
            QCOMPARE(IconImage(a->Foot()->SideButton()->icon()), c.icon);
        }
    }

    void titleBar() {
        WHead head;
        head.show();
        QCOMPARE(head.objectName(), QString("HEAD"));
        QCOMPARE(head.height(), 70);
        const QList<QPair<BButton*, QString>> tips{
            {head.PinButton(), "Always on Top"}, {head.MinButton(), "Minimize"},
            {head.MaxButton(), "Maximize"},      {head.NormButton(), "Normalize"},
            {head.FullButton(), "Full Screen"},  {head.CloseButton(), "Exit"}};
        for (const auto& [button, tip] : tips) {
            QCOMPARE(button->toolTip(), tip);
            QCOMPARE(button->size(), QSize(26, 26));
        }
        QVERIFY(head.NormButton()->isHidden());

        struct State {
            bool maximized, full, norm, max, fullButton;
        };
        // From the table: Normalize shows when the window is maximized or full screen, Maximize
        // shows unless it is maximized, and Full Screen shows unless it is full screen.
        for (const State& s :
             {State{true, false, true, false, true}, State{false, true, true, true, false},
              State{true, true, true, false, false}, State{false, false, false, true, true}}) {
            head.SetWindowState(s.maximized, s.full);
            QCOMPARE(head.NormButton()->isVisible(), s.norm);
            QCOMPARE(head.MaxButton()->isVisible(), s.max);
            QCOMPARE(head.FullButton()->isVisible(), s.fullButton);
        }

        // The unpinned icon is taken before pinning, so unpinning can be checked to restore
        // exactly that icon.
        const QImage off = IconImage(head.PinButton()->icon());
        head.SetPinned(true);
        QCOMPARE(IconImage(head.PinButton()->icon()), IconImage(QIcon(":/img/pin_on.svg")));
        head.SetPinned(false);
        QCOMPARE(IconImage(head.PinButton()->icon()), off);

        // The application button leads to the publisher's site: no first label, no language.
        QCOMPARE(WHead::SiteAddress("www.localhost:8801/en"), QString("localhost:8801"));
        // The port is kept, and a suffix of two labels such as co.uk stays whole.
        QCOMPARE(WHead::SiteAddress("learn.example.co.uk/fa"), QString("example.co.uk"));
        const QString base = Shell::HelpBase();
        // The help base is restored right after the click, so later tests see the original. The
        // click opens the bare site over https, which the platform records as its first link;
        // value(0) gives an empty string if nothing was recorded.
        Shell::SetHelpBase("www.example.com/fa");
        head.AppButton()->click();
        Shell::SetHelpBase(base);
        QCOMPARE(platform_->urls.value(0), QString("https://example.com"));
        QCOMPARE(head.AppButton()->text(), QString("Quorvex"));
        QCOMPARE(head.AppButton()->focusPolicy(), Qt::NoFocus);
    }

    void logo() {
        // The label prefixes the application version with "Version ".
        QCoreApplication::setApplicationVersion("5.1.2");
        WLogo logo;
        QCOMPARE(logo.Version()->text(), QString("Version 5.1.2"));
    }
};

QX_TEST_MAIN(TestPlayerArea)
#include "tst_playerarea.moc"
