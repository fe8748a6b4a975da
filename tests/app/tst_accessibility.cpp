#include <QAccessible>
#include <QSet>
#include <QTranslator>

#include "common/FakeEngine.h"
#include "common/RecordingPlatform.h"
#include "core/BuildSettings.h"
#include "library/LibraryFixture.h"
#include "library/SCourse.h"
#include "library/SCourses.h"
#include "library/WContent.h"
#include "library/WSegHead.h"
#include "library/WSegment.h"
#include "library/WSide.h"
#include "overlays/MError.h"
#include "overlays/MNext.h"
#include "player/WFoot.h"
#include "player/WGain.h"
#include "player/WMain.h"
#include "player/WRate.h"
#include "widgets/Accessible.h"
#include "widgets/Shell.h"
#include "widgets/WSlider.h"

using namespace Lib;

// The real window as a screen reader meets it, through Qt's own accessibility tree: every
// control the keyboard can reach has a name and a role that says what it is, in the learner's
// language, and what appears without the focus (an error, the next-lesson card) is announced.
namespace {
const QString kLid = "00112233445566778899aabb";
const QString kCid = "ccccccccccccccccccccc001";

// Roles a control the focus can reach may have; a bare client, pane or grouping says nothing.
const QSet<QAccessible::Role> kRoles{
    QAccessible::Button,    QAccessible::PushButton,   QAccessible::CheckBox,      QAccessible::RadioButton,
    QAccessible::ComboBox,  QAccessible::Slider,       QAccessible::SpinBox,       QAccessible::EditableText,
    QAccessible::ListItem,  QAccessible::TreeItem,     QAccessible::List,          QAccessible::Tree,
    QAccessible::Link,      QAccessible::AlertMessage, QAccessible::ButtonMenu,    QAccessible::PageTab,
    QAccessible::ScrollBar, QAccessible::MenuItem,     QAccessible::ButtonDropDown};

struct Control {
    QString name;
    QAccessible::Role role;
    QString where;  // class and object name, for the failure message
};

// Every visible control the focus can reach, below iface.
void Walk(QAccessibleInterface* iface, QList<Control>* found, int depth = 0) {
    if (!iface || depth > 40)
        return;
    for (int i = 0; i < iface->childCount(); ++i) {
        QAccessibleInterface* child = iface->child(i);
        if (!child || !child->isValid())
            continue;
        const QAccessible::State state = child->state();
        if (state.invisible || state.offscreen)
            continue;
        if (state.focusable) {
            const QObject* object = child->object();
            found->append({child->text(QAccessible::Name).trimmed(), child->role(),
                           QString("%1 \"%2\"")
                               .arg(object ? object->metaObject()->className() : "?",
                                    object ? object->objectName() : QString())});
        }
        // A combo box's list holds its values, which read as they are in every language.
        if (child->role() != QAccessible::ComboBox)
            Walk(child, found, depth + 1);
    }
}

QList<Control> Controls(QWidget* window) {
    QList<Control> found;
    Walk(QAccessible::queryAccessibleInterface(window), &found);
    return found;
}

// The announcements made while it lives, as what was said.
struct Alerts {
    static inline QStringList said;
    Alerts() {
        said.clear();
        Accessible::SetListener([](QWidget* widget, const QString& text) {
            // Said by a widget a screen reader knows as an alert, under the very name it hears.
            QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
            said << (iface->role() == QAccessible::AlertMessage && iface->text(QAccessible::Name) == text
                         ? text
                         : "not an alert: " + text);
        });
    }
    ~Alerts() { Accessible::SetListener({}); }
};
}  // namespace

class TestAccessibility : public QObject {
    Q_OBJECT
    std::unique_ptr<Store_> store_;
    std::unique_ptr<Win> win_;
    std::unique_ptr<QTranslator> catalogue_;
    BuildSettings build_;

    void NewWindow(const QString& language) {
        win_.reset();
        if (catalogue_)
            QCoreApplication::removeTranslator(catalogue_.get());
        catalogue_ = std::make_unique<QTranslator>();
        QVERIFY(Shell::LoadCatalogue(*catalogue_, language));
        QCoreApplication::installTranslator(catalogue_.get());
        store_->settings->SetLanguage(language);
        store_->settings->rtl = Shell::RightToLeftLanguage(language);
        win_ = std::make_unique<Win>();
        win_->SetEngine(std::make_unique<FakeEngine>());
        win_->resize(1000, 640);
        QVERIFY(QTest::qWaitForWindowExposed(win_.get()));
    }
    void OpenCourse() {
        win_->Course(QByteArray::fromHex(kLid.toLatin1()), QByteArray::fromHex(kCid.toLatin1()));
        QTRY_VERIFY_WITH_TIMEOUT(win_->Side()->Course() && win_->Side()->Course()->isVisible(), 10000);
    }
    WContent* Item(int i) { return win_->Side()->Course()->Items().value(i); }

    // The controls of each main screen, "screen: name" for the language comparison.
    void AllScreens(QStringList* names) {
        const auto take = [&](const QString& screen) {
            const QList<Control> controls = Controls(win_.get());
            QVERIFY2(!controls.isEmpty(), qPrintable(screen));
            for (const Control& c : controls) {
                QVERIFY2(!c.name.isEmpty(), qPrintable(screen + ": no name on " + c.where));
                QVERIFY2(kRoles.contains(c.role), qPrintable(QString("%1: role %2 on %3 \"%4\"")
                                                                 .arg(screen)
                                                                 .arg(int(c.role))
                                                                 .arg(c.where, c.name)));
                *names << screen + ": " + c.name;
            }
        };
        win_->Side()->ShowCourses();
        take("library");
        win_->Side()->ShowSettings();
        take("settings");
        win_->Side()->ShowCourses();
        win_->Side()->ShowDownloads();
        take("downloads");
        win_->Side()->ShowCourses();
        OpenCourse();
        win_->Side()->Course()->Items().first()->segment->SetExpanded(true);
        take("course tree");
        win_->OpenItem(Item(0));
        win_->Playback()->OnStarted(Item(0)->id, 640, 360);
        win_->Playback()->OnPlaying(65, false);
        win_->Main()->Chrome(true);
        QTRY_VERIFY(win_->Main()->Foot()->isVisible());
        take("player");
    }

    void FreshStore() {
        win_.reset();
        Platform::Install(nullptr);
        store_.reset();
        store_ = std::make_unique<Store_>(0);
        QVERIFY(store_->opened);
        Platform::Install(new RecordingPlatform);
        AddCourse(
            kLid, kCid, {{"name", "Colour"}},
            {QJsonObject{{"type", "seg"}, {"name", "Part one"}, {"stat", 1}},
             Entry("vid", 1, {{"name", "Intro"}, {"time", 185000}}), Entry("txt", 2, {{"name", "Reading"}}),
             Entry("exm", 3, {{"name", "Check"}, {"exam", QJsonObject{{"preq", 1}}}}),
             Entry("aud", 4, {{"name", "Talk"}})},
            TestEnv::Root() + "/course/", 5);
    }

private slots:
    void initTestCase() {
        build_ = BuildSettings::Get();
        BuildSettings b = BuildSettings::Compiled();
        b.app = "127.0.0.1:1";  // no publisher: the course opens from the store
        b.languages = "English&Farsi&Arabic&Kurdi";
        BuildSettings::Set(b);
    }
    void cleanupTestCase() { BuildSettings::Set(build_); }
    void init() { FreshStore(); }
    void cleanup() {
        win_.reset();
        if (catalogue_)
            QCoreApplication::removeTranslator(catalogue_.get());
        catalogue_.reset();
        Platform::Install(nullptr);
        store_.reset();
    }

    // Every reachable control of every main screen has a name and a proper role; the names are
    // the interface language's: in Farsi none of the program's own names reads as in English.
    void everyControlIsNamedInTheLanguage() {
        NewWindow("English");
        QStringList english;
        AllScreens(&english);
        if (QTest::currentTestFailed())
            return;
        // The publisher's names stay as they are in any language.
        const QSet<QString> publisher{"Colour", "Part one", "1. Intro", "2. Reading", "3. Check", "4. Talk"};
        FreshStore();  // as the English run left it, the library would offer Continue
        NewWindow("Farsi");
        QStringList farsi;
        AllScreens(&farsi);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(farsi.size(), english.size());
        for (const QString& name : farsi) {
            const QString bare = name.section(": ", 1);
            QVERIFY2(publisher.contains(bare) || !english.contains(name),
                     qPrintable("not in the interface language: " + name));
        }
    }

    // The course tree says of each row what a sighted learner sees: kind, length, lock, fold.
    void treeRowsTellTheirState() {
        NewWindow("English");
        OpenCourse();
        WContent* video = Item(0);
        video->segment->SetExpanded(false);
        QAccessibleInterface* head = QAccessible::queryAccessibleInterface(video->segment->Head());
        QCOMPARE(head->role(), QAccessible::TreeItem);
        QVERIFY(head->state().expandable && head->state().collapsed && !head->state().expanded);
        video->segment->SetExpanded(true);
        QVERIFY(head->state().expanded && !head->state().collapsed);

        video->ShowProgress(false, 40);
        QAccessibleInterface* row = QAccessible::queryAccessibleInterface(video);
        QCOMPARE(row->text(QAccessible::Name), QString("1. Intro"));
        QCOMPARE(row->text(QAccessible::Description), QString("Video, 3:05, 40% watched"));
        video->ShowProgress(true, 100);
        QCOMPARE(row->text(QAccessible::Description), QString("Video, 3:05, Done"));
        QCOMPARE(QAccessible::queryAccessibleInterface(Item(3))->text(QAccessible::Description),
                 "Audio, " + QCoreApplication::translate("WContent", "Locked Item."));

        // The seek bar reads the times, the rate its factor.
        win_->OpenItem(video);
        win_->Playback()->OnStarted(video->id, 640, 360);
        win_->Playback()->OnPlaying(65, false);
        WFoot* foot = win_->Main()->Foot();
        QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(foot->Slider());
        QCOMPARE(bar->text(QAccessible::Name), QString("Position"));
        QTRY_COMPARE(bar->text(QAccessible::Description), QString("1:05 of 3:05"));
        QCOMPARE(QAccessible::queryAccessibleInterface(foot->Gain()->Slider())->text(QAccessible::Name),
                 QString("Volume"));
        foot->Rate()->ShowRate(1.5);
        QCOMPARE(
            QAccessible::queryAccessibleInterface(foot->Rate()->Slider())->text(QAccessible::Description),
            QString("1.5x"));
    }

    // An error overlay and the next-lesson card are read out as they appear, with what they say.
    void overlaysAreAnnounced() {
        NewWindow("English");
        Alerts alerts;
        win_->Main()->ShowError(1, 0, QString());
        MError* error = win_->Main()->ErrorOverlay();
        QVERIFY(error->isVisible());
        QCOMPARE(QAccessible::queryAccessibleInterface(error)->role(), QAccessible::AlertMessage);
        QCOMPARE(alerts.said.size(), 1);
        QCOMPARE(alerts.said.last(), error->Message()->text());
        QVERIFY(!alerts.said.last().isEmpty());

        win_->Main()->ShowNext(MNext::Next, "Loops");
        MNext* card = win_->Main()->NextCard();
        QTRY_VERIFY(card->isVisible());
        QCOMPARE(alerts.said.size(), 2);
        QVERIFY2(
            alerts.said.last().contains("Loops") && alerts.said.last().contains(card->PlayButton()->text()),
            qPrintable(alerts.said.last()));
    }
};

QX_TEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
