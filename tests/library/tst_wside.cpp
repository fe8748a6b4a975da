/*
 * Tests the side pane's four screens: the course list, one course, downloads and settings. The
 * buttons on each screen switch between them. Each test gets a fresh store numbered by the run
 * counter and a recording platform, which cleanup removes. Shown encodes the screens' visibility
 * as a four-character string, one '1' or '0' per screen in the order courses, course, downloads,
 * settings.
 */
#include <QLabel>

#include "LibraryFixture.h"
#include "common/RecordingPlatform.h"
#include "library/RowLook.h"
#include "library/SCourse.h"
#include "library/SCourses.h"
#include "library/SSettings.h"
#include "library/WCourse.h"
#include "library/WSide.h"
#include "widgets/BButton.h"

using namespace Lib;

namespace {
const QString kLid = "00112233445566778899aabb";
}

class TestWSide : public QObject {
    Q_OBJECT
    int run_ = 0;
    // Recreated before every test with a new number, so no test sees another's courses.
    std::unique_ptr<Store_> store_;
    // Folder that course documents and shown courses point at.
    QTemporaryDir docs_;

    // Which screens show: courses, course, downloads, settings.
    static QString Shown(WSide& side) {
        QString s;
        // Dereferences all four screens, so it is only valid after Build has created them.
        for (QWidget* w :
             {static_cast<QWidget*>(side.Courses()), static_cast<QWidget*>(side.Course()),
              static_cast<QWidget*>(side.Downloads()), static_cast<QWidget*>(side.SettingsPane())})
            s += w->isHidden() ? '0' : '1';
        return s;
    }

private slots:
    void initTestCase() {
        QCoreApplication::setApplicationName("Quorvex");
        RowLook::MakeMeasureFont();
        RowLook::FillIcons();
    }
    void init() {
        // The pre-increment gives the first test store 1, the next store 2, and so on.
        store_ = std::make_unique<Store_>(++run_);
        QVERIFY(store_->opened);
        Platform::Install(new RecordingPlatform);
    }
    void cleanup() {
        // Undone in the reverse order of init.
        Platform::Install(nullptr);
        store_.reset();
    }

    void stagesAndEmptyLibrary() {
        WSide side(nullptr);
        QCOMPARE(side.objectName(), QString("side"));
        QCOMPARE(side.width(), 350);
        QCOMPARE(side.layoutDirection(), Qt::LeftToRight);
        QVERIFY(!side.Courses()->isHidden());
        QVERIFY(side.Courses()->Rows().isEmpty());
        // Before Build only the course list exists; the other three screens are null.
        QVERIFY(!side.Course() && !side.Downloads() && !side.SettingsPane());
        side.Build();
        QCOMPARE(Shown(side), QString("1000"));
    }

    void rightToLeftInterface() {
        // Set before the pane is constructed, since the direction is checked right after
        // construction.
        store_->settings->rtl = true;
        WSide side(nullptr);
        QCOMPARE(side.layoutDirection(), Qt::RightToLeft);
    }

    void switching() {
        WSide side(nullptr);
        side.Build();
        side.show();
        side.Courses()->DownloadsButton()->click();
        QCOMPARE(Shown(side), QString("0010"));
        side.Downloads()->Back()->click();
        QCOMPARE(Shown(side), QString("1000"));
        side.Courses()->SettingsButton()->click();
        QCOMPARE(Shown(side), QString("0001"));
        // Back from the settings rebuilds the list from the store.
        AddCourse(kLid, Hex(1, 'c'), {{"name", "new one"}}, {}, docs_.path(), 1);
        side.SettingsPane()->Back()->click();
        QCOMPARE(Shown(side), QString("1000"));
        QCOMPARE(side.Courses()->Rows().size(), 1);
        QCOMPARE(side.Courses()->Rows()[0]->name, QString("new one"));
    }

    void showCourseAndBack() {
        WSide side(nullptr);
        side.Build();
        side.show();
        side.Courses()->SettingsButton()->click();
        // Opened from the settings screen, so the check at 94 also shows that settings is hidden
        // again.
        side.ShowCourse(QDir(docs_.path()), {{"name", "Open one"}}, {Entry("vid", 1)}, {});
        QCOMPARE(Shown(side), QString("0100"));
        QVERIFY(!side.Courses()->isEnabled());
        QCOMPARE(side.Course()->Title()->text(), QString("Open one"));
        QCOMPARE(side.Course()->Items().size(), 1);
        // Without a main window to ask, the back button returns to the list.
        side.Course()->Back()->click();
        QCOMPARE(Shown(side), QString("1000"));
        QVERIFY(side.Courses()->isEnabled());
    }
};

QX_TEST_MAIN(TestWSide)
#include "tst_wside.moc"
