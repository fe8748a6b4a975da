/*
 * Tests the settings screen against a fresh store in every test. `init` opens a numbered `Store_`
 * and installs a `RecordingPlatform` that counts restarts and keeps the opened URLs. Each test
 * sets values on the live record first, then builds an `SSettings` on a `FakeHost` that records
 * every night window scheduled. The helpers read the configs table directly, so a test can check
 * one stored key, or compare whole-table snapshots to prove nothing else was written.
 * `initTestCase` swaps the build's language list for four entries and `cleanupTestCase` puts the
 * saved one back; `cleanup` deletes leftover dialogs before it removes the platform and drops the
 * store.
 */
#include <QtTest/qtestspontaneevent.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QSqlQuery>
#include <QTranslator>
#include <QWheelEvent>

#include "LibraryFixture.h"
#include "common/RecordingPlatform.h"
#include "core/BuildSettings.h"
#include "library/Host.h"
#include "library/SSettings.h"
#include "widgets/BButton.h"
#include "widgets/Shell.h"

using namespace Lib;

namespace {
using Window = QPair<int, int>;

// A window that holds the screen and records the night windows handed to it.
class FakeHost : public QWidget, public Host {
public:
    // Every `Host` call but `Schedule` does nothing; `DbError` answers false and `Client` gives no
    // server, so the screen runs with no course manager or network behind it.
    void Course(const QByteArray&, const QByteArray&) override {}
    void CloseCourse(int, int, const QString&) override {}
    void OpenItem(WContent*) override {}
    void AddDownload(WMedia*, bool) override {}
    void DeleteFiles(WMedia*) override {}
    bool DbError(const QSqlError&) override { return false; }
    void ClearError() override {}
    Server* Client() const override { return nullptr; }
    // Appends each (from, till) pair in call order, so a test can compare the whole sequence,
    // including the pair the screen sends while it is being built.
    void Schedule(int from, int till) override { windows.append({from, till}); }
    // The night windows in the order they were handed over; `QList` equality compares both length
    // and order.
    QList<Window> windows;
};

// The stored text of a key; null when it has no row.
QString Stored(const QString& key) {
    // The key is bound rather than pasted into the SQL. If the query fails or finds no row, the
    // result is a null `QString`, which `isNull` tells apart from a stored empty value.
    QSqlQuery q;
    q.prepare("SELECT val FROM configs WHERE key=?");
    q.addBindValue(key);
    return q.exec() && q.next() ? QString::fromUtf8(q.value(0).toByteArray()) : QString();
}

// A snapshot of every key=value row, sorted by key so two snapshots can be compared with `==`.
// They are equal only when no row was added, removed or changed.
QStringList ConfigRows() {
    QStringList rows;
    QSqlQuery q("SELECT key, val FROM configs ORDER BY key");
    while (q.next()) rows << q.value(0).toString() + "=" + QString::fromUtf8(q.value(1).toByteArray());
    return rows;
}

// The item texts in index order, for comparing whole combo box lists.
QStringList Items(QComboBox* combo) {
    QStringList items;
    for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
    return items;
}
}  // namespace

// Checks that the settings screen shows the stored record, stores each change under its own key at
// the right moment, and answers keys, Tab and the wheel as the screen is laid out.
class TestSSettings : public QObject {
    Q_OBJECT
    int run_ = 0;
    // Replaced in every `init` with a store numbered by `run_`, so each test starts from its own
    // database.
    std::unique_ptr<Store_> store_;
    // Set in `init` and read by tests for the restarts and URLs the screen asked for.
    RecordingPlatform* platform_ = nullptr;
    // The build settings as they were before this test case, restored in `cleanupTestCase`.
    BuildSettings build_;

    // The live settings record of the current store. Tests write it before building the screen,
    // and read it after to see what the screen changed.
    Settings& Record() { return *store_->settings; }

private slots:
    // Saves the real build settings, then installs a copy whose language list has four entries
    // joined by '&'. The language box and the language-change steps rely on that order.
    void initTestCase() {
        build_ = BuildSettings::Get();
        BuildSettings four = build_;
        four.languages = "English&Farsi&Arabic&Kurdi";
        BuildSettings::Set(four);
    }
    void cleanupTestCase() { BuildSettings::Set(build_); }
    void init() {
        store_ = std::make_unique<Store_>(++run_);
        QVERIFY(store_->opened);
        platform_ = new RecordingPlatform;
        Platform::Install(platform_);
    }
    // Deletes every `WDialog` still open as a top-level window, so no dialog carries over into the
    // next test. Only then are the platform and the store dropped.
    void cleanup() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<WDialog*>(w))
                delete w;
        Platform::Install(nullptr);
        store_.reset();
    }

    // The screen shows the record as it is and stores nothing while it is built.
    void controlsStartFromTheRecord() {
        // Values the screen must show as it opens. The snapshot taken after them proves that
        // building the screen writes no row.
        Settings& s = Record();
        s.plang = "Kurdi";
        s.pcont = false;
        s.ppause = true;
        s.pcache = 10;
        s.vlow = true;
        s.vgpu = true;
        s.vquality = 2;
        s.asample = "Int16";
        s.arate = 44100;
        s.amono = 1;
        s.aamp = 1;
        const QStringList before = ConfigRows();
        FakeHost host;
        auto* screen = new SSettings(&host);
        QCOMPARE(ConfigRows(), before);

        QCOMPARE(screen->Title()->text(), QString("Settings"));
        QStringList sections;
        // The section headers are the labels named "sect", taken in the order `findChildren`
        // returns them.
        for (auto* label : screen->Content()->findChildren<QLabel*>("sect")) sections << label->text();
        QCOMPARE(sections, QStringList({"General Settings", "Night Download", "Network Settings",
                                        "Video Settings", "Audio Settings"}));
        // Each language is shown in its own script, in the order of the build list set in
        // `initTestCase`.
        QCOMPARE(Items(screen->LanguageBox()),
                 QStringList({"English", QString::fromUtf8("فارسی"), QString::fromUtf8("العربية"),
                              QString::fromUtf8("کوردی")}));
        QCOMPARE(screen->LanguageBox()->currentText(), QString::fromUtf8("کوردی"));
        QVERIFY(!screen->ContinueBox()->isChecked());
        QVERIFY(screen->PauseBox()->isChecked());
        QCOMPARE(screen->BufferSlider()->value(), 10);
        QCOMPARE(screen->BufferLabel()->text(), QString("Buffer 10MB"));
        QVERIFY(screen->LowBox()->isChecked());
        QVERIFY(screen->GpuBox()->isChecked());
        QVERIFY(screen->QualityButton(2)->isChecked());
        QCOMPARE(screen->DeviceBox()->currentText(), QString("Default Output Device"));
        QCOMPARE(screen->SampleTypeBox()->currentText(), QString("Int16"));
        QCOMPARE(screen->SampleRateBox()->currentText(), QString("44100"));
        QVERIFY(screen->MonoBox()->isChecked());
        QVERIFY(screen->AmplifyBox()->isChecked());
        // The reset button is identified by its object name.
        QCOMPARE(screen->ResetButton()->objectName(), QString("reset"));
        // Hours, rates and names read left to right in a right-to-left interface too.
        QCOMPARE(screen->FromBox()->layoutDirection(), Qt::LeftToRight);
        QCOMPARE(screen->BufferSlider()->layoutDirection(), Qt::LeftToRight);
    }

    // Worked case "stored end below the start": from 22 with till 6 gives a till list that starts
    // one hour after the start (23, 24). Since 6 is below 22, the screen shows 23, stores 23 and
    // tells the host (22, 23). A start of -1 means off: the till box holds only "Off", is disabled
    // and nothing is stored.
    void nightWindow_data() {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("till");
        QTest::addColumn<QString>("choose");  // a "From" entry, or empty for none
        QTest::addColumn<QStringList>("tillItems");
        QTest::addColumn<QString>("tillShows");
        QTest::addColumn<bool>("tillEnabled");
        QTest::addColumn<QString>("storedFrom");
        QTest::addColumn<QString>("storedTill");
        QTest::addColumn<QList<Window>>("told");
        QTest::newRow("off at start") << -1 << 0 << "" << QStringList{"Off"} << "Off" << false << ""
                                      << "" << QList<Window>{{-1, 0}};
        QTest::newRow("stored window kept")
            << 1 << 5 << "" << QStringList{"2", "3", "4", "5"} << "5" << true << "1"
            << "5" << QList<Window>{{1, 5}};
        // Stored window 22 to 6 is corrected to 22 to 23 as the screen opens.
        QTest::newRow("stored end below the start")
            << 22 << 6 << "" << QStringList{"23", "24"} << "23" << true << "22"
            << "23" << QList<Window>{{22, 23}};
        QTest::newRow("from 23 leaves 24 alone")
            << -1 << 0 << "23" << QStringList{"24"} << "24" << true << "23"
            << "24" << QList<Window>{{-1, 0}, {23, 24}};
        QTest::newRow("a later start keeps a later end")
            << 1 << 5 << "3" << QStringList{"4", "5", "6"} << "5" << true << "3"
            << "5" << QList<Window>{{1, 5}, {3, 5}};
        // Choosing Off stores -1 for the start but leaves the stored end at 24; the host is told
        // (-1, 0).
        QTest::newRow("off keeps the hours")
            << 22 << 24 << "Off" << QStringList{"23", "24"} << "24" << false << "-1"
            << "24" << QList<Window>{{22, 24}, {-1, 0}};
    }
    // `told` holds the window sent while the screen is built, followed by the one sent after a
    // "From" choice, if any.
    void nightWindow() {
        QFETCH(int, from);
        QFETCH(int, till);
        QFETCH(QString, choose);
        QFETCH(QStringList, tillItems);
        QFETCH(QString, tillShows);
        QFETCH(bool, tillEnabled);
        QFETCH(QString, storedFrom);
        QFETCH(QString, storedTill);
        QFETCH(QList<Window>, told);
        Record().dlfrom = from;
        Record().dltill = till;
        FakeHost host;
        auto* screen = new SSettings(&host);
        if (!choose.isEmpty())
            screen->FromBox()->setCurrentText(choose);
        // Only a prefix of the till list is compared, because the list can go on past the listed
        // hours.
        QCOMPARE(Items(screen->TillBox()).mid(0, tillItems.size()), tillItems);
        QCOMPARE(screen->TillBox()->currentText(), tillShows);
        QCOMPARE(screen->TillBox()->isEnabled(), tillEnabled);
        QCOMPARE(Stored("dlfrom"), storedFrom);
        QCOMPARE(Stored("dltill"), storedTill);
        QCOMPARE(host.windows, told);
    }

    // The end alone changes by keys, and the manager hears the start it already has with it.
    void tillByKeyboard() {
        Record().dlfrom = 20;
        Record().dltill = 22;
        FakeHost host;
        auto* screen = new SSettings(&host);
        QTest::keyClick(screen->TillBox(), Qt::Key_Down);
        QCOMPARE(Stored("dltill"), QString("23"));
        QCOMPARE(Stored("dlfrom"), QString("20"));
        QCOMPARE(host.windows.last(), Window(20, 23));
        QCOMPARE(Record().dltill.load(), 23);
    }

    // While the slider is held, each of the 30 positions from 11 to 40 emits `valueChanged` and
    // the label follows. Nothing is stored and the record keeps 10 until release, when 40 is
    // stored once.
    void bufferStoredOnRelease() {
        Record().pcache = 10;
        FakeHost host;
        auto* screen = new SSettings(&host);
        QSlider* slider = screen->BufferSlider();
        QSignalSpy label(slider, &QSlider::valueChanged);
        slider->setSliderDown(true);
        for (int v = 11; v <= 40; ++v) slider->setSliderPosition(v);
        QCOMPARE(label.count(), 30);
        QCOMPARE(screen->BufferLabel()->text(), QString("Buffer 40MB"));
        QVERIFY(Stored("pcache").isNull());
        QCOMPARE(Record().pcache.load(), 10);
        slider->setSliderDown(false);
        QCOMPARE(Stored("pcache"), QString("40"));
        QCOMPARE(Record().pcache.load(), 40);
        // A key press is a whole move of its own.
        QTest::keyClick(slider, Qt::Key_Right);
        // After 40, the Right key stores 41 straight away, with no release step.
        QCOMPARE(Stored("pcache"), QString("41"));
        QCOMPARE(screen->BufferLabel()->text(), QString("Buffer 41MB"));
    }

    // Each control, worked by its key, stores its own key at once.
    void eachControlStoresItsKey_data() {
        // Checkboxes and the quality button toggle with Space; the combo boxes step with Down, or
        // jump to their first entry with Home. For the rate, that first entry, "Auto", is stored
        // as "0".
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("config");
        QTest::addColumn<QString>("value");
        QTest::newRow("continue playback") << "cont" << int(Qt::Key_Space) << "pcont"
                                           << "0";
        QTest::newRow("pause on focus lost") << "pause" << int(Qt::Key_Space) << "ppause"
                                             << "1";
        QTest::newRow("low complexity") << "low" << int(Qt::Key_Space) << "vlow"
                                        << "1";
        QTest::newRow("gpu") << "gpu" << int(Qt::Key_Space) << "vgpu"
                             << "1";
        QTest::newRow("mono") << "mono" << int(Qt::Key_Space) << "amono"
                              << "1";
        QTest::newRow("amplify") << "amp" << int(Qt::Key_Space) << "aamp"
                                 << "1";
        QTest::newRow("low quality") << "quality3" << int(Qt::Key_Space) << "vquality"
                                     << "3";
        QTest::newRow("sample type") << "type" << int(Qt::Key_Down) << "asample"
                                     << "Float";
        QTest::newRow("sample rate") << "rate" << int(Qt::Key_Down) << "arate"
                                     << "32000";
        QTest::newRow("sample rate Auto") << "rate" << int(Qt::Key_Home) << "arate"
                                          << "0";
    }
    void eachControlStoresItsKey() {
        QFETCH(QString, control);
        QFETCH(int, key);
        QFETCH(QString, config);
        QFETCH(QString, value);
        Record().arate = 44100;  // so that "Auto" is a change
        Record().dlfrom = 2;     // the one key the screen stores as it opens
        FakeHost host;
        auto* screen = new SSettings(&host);
        // Maps each `control` name from the data table to the widget that receives the key.
        const QMap<QString, QWidget*> controls{{"cont", screen->ContinueBox()},
                                               {"pause", screen->PauseBox()},
                                               {"low", screen->LowBox()},
                                               {"gpu", screen->GpuBox()},
                                               {"mono", screen->MonoBox()},
                                               {"amp", screen->AmplifyBox()},
                                               {"type", screen->SampleTypeBox()},
                                               {"rate", screen->SampleRateBox()},
                                               {"quality3", screen->QualityButton(3)}};
        // Taken after the screen is built, so any row written as it opens is in the snapshot and
        // does not count as a change.
        const QStringList before = ConfigRows();
        QTest::keyClick(controls.value(control), Qt::Key(key));
        QCOMPARE(Stored(config), value);
        QStringList after = ConfigRows();
        // Takes out the one expected row. What is left must equal the earlier rows minus any old
        // row for that key, so no other key was touched.
        after.removeOne(config + "=" + value);
        QStringList rest;
        for (const QString& row : before)
            if (!row.startsWith(config + "="))
                rest << row;
        QCOMPARE(after, rest);
    }

    // The screen's own words read in the interface language; what is stored stays the same.
    void translatedEntriesStoreTheirValues() {
        // The Farsi catalogue is installed only while the screen is built, so its texts are
        // translated. The values stored by later key presses must still be the untranslated
        // tokens.
        QTranslator farsi;
        QVERIFY(Shell::LoadCatalogue(farsi, "Farsi"));
        QCoreApplication::installTranslator(&farsi);
        Record().dlfrom = 3;
        Record().dltill = 5;
        Record().arate = 44100;
        Record().asample = "Int16";
        FakeHost host;
        auto* screen = new SSettings(&host);
        QCoreApplication::removeTranslator(&farsi);
        const QString off = QString::fromUtf8("خاموش"), automatic = QString::fromUtf8("خودکار");
        QCOMPARE(screen->FromBox()->itemText(0), off);
        QCOMPARE(screen->DeviceBox()->itemText(0),
                 QString::fromUtf8("خروجی پیش‌فرض سیستم"));
        // Home picks the first entry, shown translated. It is stored as "0" for the rate, as
        // "Auto" for the sample type and as "-1" for the start hour.
        QTest::keyClick(screen->SampleRateBox(), Qt::Key_Home);
        QCOMPARE(screen->SampleRateBox()->currentText(), automatic);
        QCOMPARE(Stored("arate"), QString("0"));
        QTest::keyClick(screen->SampleTypeBox(), Qt::Key_Home);
        QCOMPARE(screen->SampleTypeBox()->currentText(), automatic);
        QCOMPARE(Stored("asample"), QString("Auto"));
        QTest::keyClick(screen->FromBox(), Qt::Key_Home);
        QCOMPARE(Stored("dlfrom"), QString("-1"));
        QCOMPARE(host.windows.last(), Window(-1, 0));
    }

    // Tab walks the controls in screen order, so every setting is in reach of the keys.
    void tabOrderFollowsTheScreen() {
        // With a start hour set, the till box is enabled, as the night window rows show.
        Record().dlfrom = 2;
        FakeHost host;
        auto* screen = new SSettings(&host);
        const QList<QWidget*> order{screen->LanguageBox(), screen->ContinueBox(),   screen->PauseBox(),
                                    screen->FromBox(),     screen->TillBox(),       screen->BufferSlider(),
                                    screen->LowBox(),      screen->GpuBox(),        screen->QualityButton(1),
                                    screen->DeviceBox(),   screen->SampleTypeBox(), screen->SampleRateBox(),
                                    screen->MonoBox(),     screen->AmplifyBox(),    screen->ResetButton()};
        // Follows `nextInFocusChain` from the first control and keeps only the listed widgets. It
        // stops when all are found or the chain returns to the start. Other widgets may sit
        // between them, but the listed ones must come in this order.
        QList<QWidget*> chain;
        for (QWidget* w = order.first(); chain.size() < order.size();) {
            if (order.contains(w))
                chain << w;
            w = w->nextInFocusChain();
            if (w == order.first())
                break;
        }
        QCOMPARE(chain, order);
        // Every control must also accept focus from Tab, not just sit in the chain.
        for (QWidget* w : order)
            QVERIFY2(w->focusPolicy() & Qt::TabFocus, qPrintable(w->metaObject()->className()));
    }

    // Scrolling the screen over a control leaves it as it is (the wheel once set Sample Type to
    // UInt8 and the buffer to 1 MB on the way down); a focused control turns with the wheel.
    void wheelTurnsOnlyTheFocusedControl_data() {
        // One row per control that a wheel could turn: three combo boxes and the buffer slider.
        QTest::addColumn<QString>("control");
        for (const char* name : {"SampleTypeBox", "SampleRateBox", "FromBox", "BufferSlider"})
            QTest::newRow(name) << name;
    }
    void wheelTurnsOnlyTheFocusedControl() {
        QFETCH(QString, control);
        Record().dlfrom = 2;
        // 50 MB sits well inside the slider's range, so one notch either way can change it.
        Record().pcache = 50;
        FakeHost host;
        auto* screen = new SSettings(&host);
        // The screen is placed inside the host, and the host is sized shorter than the screen, so
        // the screen's scroll area has room to move.
        screen->setParent(&host);
        host.resize(360, 300);  // shorter than the screen, so its body scrolls
        screen->resize(host.size());
        screen->show();
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        const QHash<QString, QWidget*> controls{{"SampleTypeBox", screen->SampleTypeBox()},
                                                {"SampleRateBox", screen->SampleRateBox()},
                                                {"FromBox", screen->FromBox()},
                                                {"BufferSlider", screen->BufferSlider()}};
        QWidget* target = controls.value(control);
        QVERIFY(target);
        screen->Scroll()->ensureWidgetVisible(target);
        // The value a turn would change: the index of a combo box, or the position of the slider.
        const auto value = [target] {
            if (auto* combo = qobject_cast<QComboBox*>(target))
                return combo->currentIndex();
            return static_cast<QSlider*>(target)->value();
        };
        // Each control starts where a turn in either direction could move it.
        if (auto* combo = qobject_cast<QComboBox*>(target); combo && combo->count() > 2)
            combo->setCurrentIndex(1);
        const QStringList stored = ConfigRows();
        const int before = value();
        const int scrolled = screen->Scroll()->verticalScrollBar()->value();
        // Sends one wheel notch (a delta of ±120) at the centre of the target, in its own
        // coordinates and in global ones.
        const auto turn = [target](int delta) {
            const QPoint at = target->rect().center();
            QWheelEvent wheel(at, target->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            // As from the mouse: only such a turn goes on to the widgets around when ignored.
            QSpontaneKeyEvent::setSpontaneous(&wheel);
            qApp->notify(target, &wheel);
        };
        // Towards the end the body can still scroll to.
        const int delta = scrolled > 0 ? 120 : -120;
        // Focus goes to the screen itself, so the target is not focused for the first two notches.
        screen->setFocus();
        turn(delta);
        turn(delta);
        // Two unfocused notches leave the value, the stored rows and the focus as they were.
        QCOMPARE(value(), before);
        QCOMPARE(ConfigRows(), stored);
        QVERIFY(!target->hasFocus());
        // The turn went on to the screen's body, which scrolled instead.
        QVERIFY(screen->Scroll()->verticalScrollBar()->value() != scrolled);

        // Once the control has focus, a single notch in the same direction must change its value.
        target->setFocus();
        QTRY_VERIFY(target->hasFocus());
        turn(delta);
        QVERIFY(value() != before);
    }

    // With "English" stored, picking the current index again must neither store a row nor open a
    // dialog.
    void languageChange() {
        Record().plang = "English";
        FakeHost host;
        auto* screen = new SSettings(&host);
        QComboBox* lang = screen->LanguageBox();
        // The same language again is no change.
        lang->setCurrentIndex(lang->currentIndex());
        QVERIFY(!OpenDialog(screen));
        QVERIFY(Stored("plang").isNull());

        // Down steps through the four-entry build list: English to Farsi, then Farsi to Arabic.
        // Each step stores the name and asks about a restart.
        QTest::keyClick(lang, Qt::Key_Down);
        QCOMPARE(Stored("plang"), QString("Farsi"));
        QCOMPARE(Record().plang, QString("Farsi"));
        WDialog* dialog = OpenDialog(screen);
        QVERIFY(dialog);
        QCOMPARE(MessageText(dialog), QString("<div>Language Change Restart.</div>"));
        QStringList buttons;
        for (auto* b : dialog->findChildren<QPushButton*>()) buttons << b->text();
        QCOMPARE(buttons, QStringList({"Later", "Restart"}));
        // "Later" closes the question with no restart recorded. The second change answers
        // "Restart", so the count becomes 1.
        Button(dialog, "Later")->click();
        QCOMPARE(platform_->restarts, 0);

        QTest::keyClick(lang, Qt::Key_Down);
        QCOMPARE(Stored("plang"), QString("Arabic"));
        dialog = OpenDialog(screen);
        QVERIFY(dialog);
        Button(dialog, "Restart")->click();
        QCOMPARE(platform_->restarts, 1);
    }

    // The reset asks first, saying what goes and what stays; the courses' files stay.
    void resetDatabase() {
        // The English catalogue supplies the long confirmation text. It stays installed until the
        // first click has built that dialog.
        QTranslator english;
        QVERIFY(Shell::LoadCatalogue(english, "English"));
        QCoreApplication::installTranslator(&english);
        // A 100-byte course file that must still exist after the database is reset.
        const QString media = TestEnv::Root() + "/course/aaaa.dulk";
        WriteFile(media, 100);
        FakeHost host;
        auto* screen = new SSettings(&host);
        screen->ResetButton()->click();
        QCoreApplication::removeTranslator(&english);
        WDialog* dialog = OpenDialog(screen);
        QVERIFY(dialog);
        QVERIFY(MessageText(dialog).contains("deletes all registered courses"));
        QVERIFY(MessageText(dialog).contains("delete the files"));
        QVERIFY(Button(dialog, "Cancel"));
        Button(dialog, "Cancel")->click();
        // Cancel leaves the database file in place.
        QVERIFY(QFile::exists(Store::FilePath()));

        screen->ResetButton()->click();
        dialog = OpenDialog(screen);
        QVERIFY(dialog);
        QStringList buttons;
        for (auto* b : dialog->findChildren<QPushButton*>()) buttons << b->text();
        // "Reset DB" is the last button. Clicking it deletes the database file and asks the
        // platform for a single restart.
        QCOMPARE(buttons.last(), QString("Reset DB"));
        QCOMPARE(platform_->restarts, 0);
        Button(dialog, "Reset DB")->click();
        QVERIFY(!QFile::exists(Store::FilePath()));
        QCOMPARE(platform_->restarts, 1);
        QVERIFY(QFile::exists(media));
    }

    void helpOpensTheSettingsPage() {
        Shell::SetHelpBase("www.example.org/fa");
        FakeHost host;
        auto* screen = new SSettings(&host);
        QCOMPARE(screen->HelpButton()->toolTip(), QString("Settings Help"));
        screen->HelpButton()->click();
        QCOMPARE(platform_->urls, QStringList({"https://www.example.org/fa/player/help/setting"}));
    }
};

QX_TEST_MAIN(TestSSettings)
#include "tst_ssettings.moc"
