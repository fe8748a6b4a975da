/*
 * Checks Shell's startup language handling, help links, catalogue loading and text direction, the
 * fatal store error dialog, and the style sheet built from build colours. These dialogs are modal
 * and block inside the call that shows them. A test therefore arms OnModal before the call; its
 * timer finds the active WDialog, reads or drives it, and closes it so the call returns. Each test
 * starts from a fresh data folder and an opened store, which lets the chooser tests read a stored
 * choice back through a new Settings.
 */
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QTranslator>

#include "common/TestMain.h"
#include "core/BuildSettings.h"
#include "core/Settings.h"
#include "core/Store.h"
#include "widgets/Shell.h"
#include "widgets/StyleSheet.h"
#include "widgets/WDialog.h"

namespace {
// Runs f on the modal dialog once it is up; gives up after a while so a test cannot hang.
// The watcher lives as long as the returned guard, so it never outlives the test's variables.
std::unique_ptr<QTimer> OnModal(std::function<void(WDialog*)> f) {
    // The timer is owned by the caller's guard; destroying it stops the polling and drops the
    // lambda that refers to the test's locals.
    auto timer = std::make_unique<QTimer>();
    QTimer* t = timer.get();
    // The count sits behind a shared_ptr so the lambda, captured by value, can change it without
    // being mutable.
    auto tries = std::make_shared<int>(0);
    QObject::connect(t, &QTimer::timeout, [t, tries, f] {
        auto* dialog = qobject_cast<WDialog*>(QApplication::activeModalWidget());
        // At a 10 ms interval, 200 tries give a dialog about two seconds to appear.
        if (dialog || ++*tries > 200) {
            // Stopping first means f runs once, even if it shows or waits on further dialogs.
            t->stop();
            if (dialog)
                f(dialog);
        }
    });
    t->start(10);
    return timer;
}

// Matches the button text exactly and returns nullptr when none matches, so callers check the
// result.
QPushButton* Button(WDialog* dialog, const QString& text) {
    for (auto* b : dialog->findChildren<QPushButton*>())
        if (b->text() == text)
            return b;
    return nullptr;
}
}  // namespace

class TestShell : public QObject {
    Q_OBJECT

private slots:
    void init() {
        TestEnv::FreshDataFolder();
        QVERIFY(Store::Open());
    }
    void cleanup() { Store::Close(); }

    void oneLanguageBuildNeedsNoChooser() {
        BuildSettings b = BuildSettings::Compiled();
        b.languages = "Farsi";
        Settings s;
        bool shown = false;
        // Rejecting keeps the test from blocking should a chooser appear after all.
        auto watcher = OnModal([&shown](WDialog* d) {
            shown = true;
            d->reject();
        });
        // With one language in the build, the choice is made without a dialog.
        Shell::ChooseLanguage(s, b, QLocale("en_US"));
        QCOMPARE(s.plang, QString("Farsi"));
        // Five timer ticks give an unwanted chooser time to show before the check.
        QTest::qWait(50);
        QVERIFY(!shown);
        // A new Settings reads the store, so this proves the choice was written and not just set
        // on s.
        QCOMPARE(Settings().plang, QString("Farsi"));
    }

    // The system's language when the build has it, English otherwise.
    void preselection_data() {
        // Build languages are joined by '&'; row is the index into that list.
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<int>("row");
        const QString four = "English&Farsi&Arabic&Kurdi";
        // Worked rows: fa_IR finds Farsi at 1, and de_DE falls to English at 0. With
        // "Farsi&English" a Turkish system picks English at 1. Without English, the first row, 0,
        // is used.
        QTest::newRow("Persian") << four << "fa_IR" << 1;
        QTest::newRow("Arabic") << four << "ar_IQ" << 2;
        QTest::newRow("Central Kurdish") << four << "ckb_IQ" << 3;
        QTest::newRow("English") << four << "en_GB" << 0;
        QTest::newRow("another language") << four << "de_DE" << 0;
        QTest::newRow("English not first") << "Farsi&English"
                                           << "tr_TR" << 1;
        QTest::newRow("a language the build lacks") << "English&Farsi"
                                                    << "ar_EG" << 0;
        QTest::newRow("no English in the build") << "Farsi&Arabic"
                                                 << "de_DE" << 0;
    }
    void preselection() {
        QFETCH(QString, list);
        QFETCH(QString, locale);
        QFETCH(int, row);
        // PreselectedRow only reads the list and the locale, so a bare BuildSettings and no dialog
        // are enough.
        BuildSettings b;
        b.languages = list;
        QCOMPARE(Shell::PreselectedRow(b.LanguageList(), QLocale(locale)), row);
    }

    void chooserClosedStillStoresShownEntry() {
        BuildSettings b = BuildSettings::Compiled();
        b.languages = "English&Farsi";
        Settings s;
        QString title;
        QStringList shown;
        auto watcher = OnModal([&](WDialog* d) {
            // The title is read from the label named head.
            title = d->findChild<QLabel*>("head")->text();
            auto* list = d->findChild<QListWidget*>();
            for (int i = 0; i < list->count(); ++i) shown << list->item(i)->text();
            // Even when put away, the chooser stores the row it preselected, Farsi for a Persian
            // system.
            d->reject();  // as Escape does
        });
        Shell::ChooseLanguage(s, b, QLocale("fa_IR"));
        QCOMPARE(title, QString("Quorvex Language"));
        // Each language in its own script; the record keeps the catalogue's name.
        QCOMPARE(shown, QStringList({"English", QString::fromUtf8("فارسی")}));
        QCOMPARE(s.plang, QString("Farsi"));
    }

    void chooserSelectStoresPickedEntry() {
        BuildSettings b = BuildSettings::Compiled();
        b.languages = "English&Farsi";
        Settings s;
        // The chooser's button speaks the highlighted language, in its direction.
        QStringList words;
        QList<Qt::LayoutDirection> directions;
        auto watcher = OnModal([&](WDialog* d) {
            // Captured before any change, while Farsi is preselected, so the text is the Farsi
            // word and the direction is right-to-left.
            words << d->findChild<QPushButton*>()->text();
            directions << d->layoutDirection();
            // Highlighting English turns the dialog left-to-right, and the button is then found by
            // its English text.
            d->findChild<QListWidget*>()->setCurrentRow(0);
            directions << d->layoutDirection();
            QPushButton* select = Button(d, "Select");
            QVERIFY(select);
            select->click();
        });
        Shell::ChooseLanguage(s, b, QLocale("fa_IR"));
        QCOMPARE(words, QStringList{QString::fromUtf8("انتخاب")});
        QCOMPARE(directions, (QList<Qt::LayoutDirection>{Qt::RightToLeft, Qt::LeftToRight}));
        QCOMPARE(s.plang, QString("English"));
        // Read back from a fresh record, so the picked entry reached the store.
        QCOMPARE(Settings().plang, QString("English"));
    }

    // The chooser works from the keys alone: the list has the focus, the arrows move the
    // highlight and Enter confirms it (the first start asks before anything else can be reached).
    void chooserByKeys_data() {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<QString>("chosen");
        // For fa_IR, Farsi is preselected at row 1. Up moves to English; Home goes to row 0 and
        // Down goes back to Farsi. Return and keypad Enter must both accept.
        QTest::newRow("Enter on the preselected") << QList<int>{Qt::Key_Return} << "Farsi";
        QTest::newRow("Up, then keypad Enter") << QList<int>{Qt::Key_Up, Qt::Key_Enter} << "English";
        QTest::newRow("Home, Down, Return")
            << QList<int>{Qt::Key_Home, Qt::Key_Down, Qt::Key_Return} << "Farsi";
    }
    void chooserByKeys() {
        QFETCH(QList<int>, keys);
        QFETCH(QString, chosen);
        BuildSettings b = BuildSettings::Compiled();
        b.languages = "English&Farsi";
        Settings s;
        bool focused = false, closed = false;
        // -1 shows that the result was never read.
        int result = -1;
        auto watcher = OnModal([&](WDialog* d) {
            auto* list = d->findChild<QListWidget*>();
            // Waits for the focus, which may land after the dialog is up, instead of setting it,
            // so the test fails if the list does not get it by itself.
            focused = QTest::qWaitFor([list] { return list->hasFocus(); }, 10000);
            if (!focused)
                return d->reject();
            // Keys go to whichever widget holds the focus, as a real keyboard would.
            for (int key : keys) QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
            // Read at once: the last key must close the dialog before keyClick returns.
            closed = !d->isVisible();
            result = d->result();
            if (!closed)
                d->reject();  // lets the chooser return so the test can fail
        });
        Shell::ChooseLanguage(s, b, QLocale("fa_IR"));
        QVERIFY(focused);
        QVERIFY2(closed, "Enter left the chooser open");
        QCOMPARE(result, int(QDialog::Accepted));
        QCOMPARE(s.plang, chosen);
    }

    void helpBase_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("base");
        // Each language adds its code after a slash; an empty language leaves only the slash.
        QTest::newRow("English") << "English"
                                 << "www.example.org/en";
        QTest::newRow("Farsi") << "Farsi"
                               << "www.example.org/fa";
        QTest::newRow("Arabic") << "Arabic"
                                << "www.example.org/ar";
        QTest::newRow("Kurdi") << "Kurdi"
                               << "www.example.org/ku";
        QTest::newRow("empty") << ""
                               << "www.example.org/";
    }
    void helpBase() {
        QFETCH(QString, language);
        QFETCH(QString, base);
        QCOMPARE(Shell::MakeHelpBase("www.example.org", language), base);
        // HelpUrl works from the base stored here, so each row sets it before reading; the link is
        // the base behind https with the path appended.
        Shell::SetHelpBase(base);
        QCOMPARE(Shell::HelpUrl("/player/help/"), "https://" + base + "/player/help/");
    }

    void direction_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("found");
        QTest::addColumn<bool>("rtl");
        // Only English comes out left-to-right; a catalogue without the direction entry, and no
        // catalogue at all, both read right-to-left.
        QTest::newRow("English") << "English" << true << false;
        QTest::newRow("Farsi") << "Farsi" << true << true;
        QTest::newRow("Kurdi") << "Kurdi" << true << true;
        QTest::newRow("Arabic has no entry") << "Arabic" << true << true;
        QTest::newRow("missing catalogue") << "Klingon" << false << true;
    }
    void direction() {
        QFETCH(QString, language);
        QFETCH(bool, found);
        QFETCH(bool, rtl);
        QTranslator translator;
        // A catalogue that fails to load still leaves an empty translator to install.
        QCOMPARE(Shell::LoadCatalogue(translator, language), found);
        QCoreApplication::installTranslator(&translator);
        QCOMPARE(Shell::RightToLeft(), rtl);
        // The translator is removed before it goes out of scope, so no later test sees it.
        QCoreApplication::removeTranslator(&translator);
    }

    void englishCatalogueTranslates() {
        QTranslator translator;
        QVERIFY(Shell::LoadCatalogue(translator, "English"));
        // The English catalogue maps the short key to the full text.
        QCOMPARE(translator.translate("QObject", "Close APP"), QString("Close the Program"));
        // QTranslator::translate gives an empty string where no entry exists, so an equal answer
        // proves the entry is there.
        QCOMPARE(translator.translate("WPane", "Back to Courses"), QString("Back to Courses"));
    }

    void systemLanguage_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("language");
        QTest::newRow("Persian") << "fa_IR"
                                 << "Farsi";
        QTest::newRow("Arabic") << "ar_EG"
                                << "Arabic";
        QTest::newRow("Central Kurdish") << "ckb_IQ"
                                         << "Kurdi";
        QTest::newRow("English") << "en_GB"
                                 << "English";
        QTest::newRow("another") << "de_DE"
                                 << "Fallback";
    }
    void systemLanguage() {
        QFETCH(QString, locale);
        QFETCH(QString, language);
        // A locale that matches none of the list's entries gets the given fallback; ckb maps to
        // Kurdi.
        QCOMPARE(Shell::LanguageOf(QLocale(locale), {"English", "Farsi", "Arabic", "Kurdi"}, "Fallback"),
                 language);
    }

    // The store that keeps the chosen language is what failed: the message comes in the given
    // language, with the file it is about.
    void fatalStoreErrorIsTranslatedAndNamesTheFile_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("button");
        QTest::addColumn<Qt::LayoutDirection>("direction");
        // Each row gives the catalogue the dialog must use, the one button it must carry and its
        // layout direction.
        QTest::newRow("English") << "English"
                                 << "Close the Program" << Qt::LeftToRight;
        QTest::newRow("Farsi") << "Farsi"
                               << "بستن برنامه" << Qt::RightToLeft;
    }
    void fatalStoreErrorIsTranslatedAndNamesTheFile() {
        QFETCH(QString, language);
        QFETCH(QString, button);
        QFETCH(Qt::LayoutDirection, direction);
        QString message;
        QStringList buttons;
        Qt::LayoutDirection shown = Qt::LayoutDirectionAuto;
        auto watcher = OnModal([&](WDialog* d) {
            message = qobject_cast<QLabel*>(d->Content())->text();
            for (auto* b : d->findChildren<QPushButton*>()) buttons << b->text();
            shown = d->layoutDirection();
            // Clicking the only button closes the dialog so FatalStoreError returns.
            d->findChildren<QPushButton*>().first()->click();
        });
        Shell::FatalStoreError(language, "/home/learner/.local/share/Quorvex/qx5.db");
        QCOMPARE(buttons, QStringList{button});
        QCOMPARE(shown, direction);
        // A leftover key prefixed DbErr. would mean an untranslated string.
        QVERIFY2(!message.contains("DbErr."), qPrintable(message));
        // The path goes in a left-to-right block so it reads correctly inside a right-to-left
        // dialog.
        QVERIFY(message.endsWith("<div dir='ltr'>/home/learner/.local/share/Quorvex/qx5.db</div>"));
        // Nothing of the catalogue stays installed for what follows.
        QCOMPARE(QObject::tr("Close APP"), QString("Close APP"));
    }

    // A system language the build lacks (or none at all) reads the build's default, whose code
    // names no catalogue by itself; a language without a catalogue reads English. Never the keys,
    // and the whole message shows.
    void fatalStoreErrorIsNeverTheKeys_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("defaultCode");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("button");
        const QString farsi = QString::fromUtf8("بستن برنامه");
        // Each row lists the system locale, the build's default code, the language
        // StoreErrorLanguage must pick and the button text then shown. German and C fall to the
        // default fa, read as Farsi; en_US and ar_EG use their own language. A default of tr,
        // absent from the build, and an empty default both fall to English.
        QTest::newRow("German") << "de_DE"
                                << "fa"
                                << "Farsi" << farsi;
        QTest::newRow("C") << "C"
                           << "fa"
                           << "Farsi" << farsi;
        QTest::newRow("English") << "en_US"
                                 << "fa"
                                 << "English"
                                 << "Close the Program";
        QTest::newRow("Persian") << "fa_IR"
                                 << "fa"
                                 << "Farsi" << farsi;
        QTest::newRow("Arabic") << "ar_EG"
                                << "fa"
                                << "Arabic" << QString::fromUtf8("إغلاق البرنامج");
        QTest::newRow("default the build lacks") << "de_DE"
                                                 << "tr"
                                                 << "English"
                                                 << "Close the Program";
        QTest::newRow("no default") << "C" << QString() << "English"
                                    << "Close the Program";
    }
    void fatalStoreErrorIsNeverTheKeys() {
        QFETCH(QString, locale);
        QFETCH(QString, defaultCode);
        QFETCH(QString, language);
        QFETCH(QString, button);
        BuildSettings b = BuildSettings::Compiled();
        b.languages = "English&Farsi&Arabic&Kurdi";
        // The build default is given as a code, not as a catalogue name.
        b.lang = defaultCode;
        QCOMPARE(Shell::StoreErrorLanguage(QLocale(locale), b), language);

        QString message;
        QStringList buttons;
        bool whole = false;
        auto watcher = OnModal([&](WDialog* d) {
            auto* label = qobject_cast<QLabel*>(d->Content());
            message = label->text();
            for (auto* b : d->findChildren<QPushButton*>()) buttons << b->text();
            // The message shows whole when the label is at least as tall as its wrapped text needs
            // and lies wholly inside the dialog.
            whole = label->height() >= label->heightForWidth(label->width()) &&
                    d->rect().contains(label->geometry());
            d->findChildren<QPushButton*>().first()->click();
        });
        Shell::FatalStoreError(Shell::StoreErrorLanguage(QLocale(locale), b), "/data/qx5.db");
        QCOMPARE(buttons, QStringList{button});
        QVERIFY2(!message.contains("DbErr."), qPrintable(message));
        QVERIFY(message.endsWith("<div dir='ltr'>/data/qx5.db</div>"));
        QVERIFY(whole);
    }

    void fatalStoreErrorWithoutCatalogue() {
        QString message;
        QStringList buttons;
        int height = 0, needed = 0;
        auto watcher = OnModal([&](WDialog* d) {
            auto* label = qobject_cast<QLabel*>(d->Content());
            message = label->text();
            for (auto* b : d->findChildren<QPushButton*>()) buttons << b->text();
            height = label->height();
            needed = label->heightForWidth(label->width());
            // A dialog with other than one button is rejected instead, so the call still returns
            // and the compare below fails.
            buttons.size() == 1 ? d->findChildren<QPushButton*>().first()->click() : d->reject();
        });
        // Klingon has no catalogue, so the built-in English text is shown.
        Shell::FatalStoreError("Klingon", "x<y");
        QVERIFY2(message.startsWith("<div>The program's database could not be opened."), qPrintable(message));
        // The path is escaped: "x<y" arrives as "x&lt;y", so a path cannot add markup.
        QVERIFY(message.endsWith("</div><div dir='ltr'>x&lt;y</div>"));
        QCOMPARE(buttons, QStringList{"Close the Program"});
        // The message is not clipped: the label is at least as tall as its text needs at its
        // width.
        QVERIFY2(height >= needed, qPrintable(QString("%1 < %2").arg(height).arg(needed)));
    }

    void styleSheetCarriesBuildColours() {
        BuildSettings b = BuildSettings::Compiled();
        // Three build colours; Make puts each one into its placeholders in the sheet.
        b.accent = "#123456";
        b.sidebar = "#abcdef";
        b.warning = "#ff6699";
        const QString sheet = StyleSheet::Make(b);
        QVERIFY(sheet.startsWith(
            "Win {background: #000; border: 0px}WSide {background: #abcdef}#SHead {background: #123456}"));
        QVERIFY(sheet.contains("QListWidget:item:selected {background: #123456}"));
        QVERIFY(sheet.contains("#error {color: #ff6699}"));
        // These gradient stops are fixed in the sheet and come from no build setting.
        QVERIFY(sheet.contains("stop:0 #f5e9d5, stop:1 #e1b451)}"));
        QVERIFY(sheet.endsWith("WSegment > #head > #name {font-size: 15px; font-weight: bold}"));
        QVERIFY(!sheet.contains('@'));  // every placeholder has a build setting
    }
};

QX_TEST_MAIN(TestShell)
#include "tst_shell.moc"
