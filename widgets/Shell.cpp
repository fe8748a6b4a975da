#include "Shell.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QLayout>
#include <QLibraryInfo>
#include <QListWidget>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QTranslator>
#include <algorithm>

#include "core/BuildSettings.h"
#include "core/Settings.h"
#include "widgets/WDialog.h"

namespace {
QString helpBase;
constexpr int kStoreErrorWidth = 440;
}  // namespace

int Shell::PreselectedRow(const QStringList& languages, const QLocale& locale) {
    return std::max(0, int(languages.indexOf(LanguageOf(locale, languages, "English"))));
}

QString Shell::NativeName(const QString& language) {
    static const QHash<QString, QString> names{{"English", "English"},
                                               {"Farsi", QString::fromUtf8("فارسی")},
                                               {"Arabic", QString::fromUtf8("العربية")},
                                               {"Kurdi", QString::fromUtf8("کوردی")}};
    return names.value(language, language);
}

QString Shell::SelectWord(const QString& language) {
    static const QHash<QString, QString> words{{"Farsi", QString::fromUtf8("انتخاب")},
                                               {"Arabic", QString::fromUtf8("اختيار")},
                                               {"Kurdi", QString::fromUtf8("هەڵبژاردن")}};
    return words.value(language, "Select");
}

bool Shell::RightToLeftLanguage(const QString& language) {
    return language == "Farsi" || language == "Arabic" || language == "Kurdi";
}

QListWidget* Shell::MakeLanguageList(const QStringList& languages, const QLocale& locale) {
    // Each language in its own script, so its readers find it before any catalogue is loaded.
    auto* list = new QListWidget;
    for (const QString& language : languages) {
        auto* item = new QListWidgetItem(NativeName(language), list);
        item->setData(Qt::UserRole, language);
    }
    list->setCurrentRow(PreselectedRow(languages, locale));
    return list;
}

void Shell::ChooseLanguage(Settings& settings, const BuildSettings& build, const QLocale& locale) {
    const QStringList languages = build.LanguageList();
    if (languages.size() == 1) {
        settings.SetLanguage(languages.first());
        return;
    }
    // A button click schedules the dialog's deletion, which may come while exec() still
    // runs; a guarded heap dialog survives that, a dialog on the stack would not.
    QPointer<WDialog> dialog = new WDialog;
    dialog->SetTitle(QCoreApplication::applicationName() + " Language");
    auto* list = MakeLanguageList(languages, locale);
    QString chosen = list->currentItem() ? list->currentItem()->data(Qt::UserRole).toString() : QString();
    QObject::connect(list, &QListWidget::currentItemChanged, [&chosen](QListWidgetItem* item) {
        if (item)
            chosen = item->data(Qt::UserRole).toString();
    });
    dialog->SetContent(list);
    dialog->AddButton(SelectWord(chosen), [dialog] {
        if (dialog)
            dialog->accept();
    });
    // The button and the reading direction follow the highlighted language.
    const auto speak = [dialog, list](const QString& language) {
        if (auto* button = dialog->findChild<QPushButton*>())
            button->setText(SelectWord(language));
        dialog->setLayoutDirection(RightToLeftLanguage(language) ? Qt::RightToLeft : Qt::LeftToRight);
        list->setLayoutDirection(dialog->layoutDirection());
    };
    speak(chosen);
    QObject::connect(list, &QListWidget::currentItemChanged, dialog, [speak](QListWidgetItem* item) {
        if (item)
            speak(item->data(Qt::UserRole).toString());
    });
    // Enter (or a double-click) on the highlighted language confirms it, as the button does; the
    // arrows move through the list, which has the focus from the start.
    QObject::connect(list, &QListWidget::itemActivated, dialog, [dialog](QListWidgetItem*) {
        if (dialog)
            dialog->accept();
    });
    list->setFocus();
    dialog->exec();
    delete dialog.data();
    // Closing the chooser some other way still keeps the entry it shows.
    settings.SetLanguage(chosen);
}

QString Shell::MakeHelpBase(const QString& site, const QString& language) {
    return site + ("/" + language).left(3).toLower();
}

const QString& Shell::HelpBase() {
    return helpBase;
}

void Shell::SetHelpBase(const QString& base) {
    helpBase = base;
}

QString Shell::HelpUrl(const QString& path) {
    return "https://" + helpBase + path;
}

bool Shell::LoadCatalogue(QTranslator& translator, const QString& language) {
    // The loader's fall-back without the last suffix finds the resource named by the language.
    return translator.load(":/qm/" + language + ".qm");
}

bool Shell::LoadToolkitCatalogue(QTranslator& translator, const QString& language) {
    static const QHash<QString, QString> codes{{"Farsi", "fa"}, {"Arabic", "ar"}};
    const QString code = codes.value(language);
    return !code.isEmpty() &&
           translator.load("qtbase_" + code, QLibraryInfo::location(QLibraryInfo::TranslationsPath));
}

bool Shell::RightToLeft() {
    return QCoreApplication::translate("QObject", "direction") != QLatin1String("ltr");
}

QString Shell::LanguageOf(const QLocale& locale, const QStringList& languages, const QString& fallback) {
    QString name;
    switch (locale.language()) {
        case QLocale::Persian:
            name = "Farsi";
            break;
        case QLocale::Kurdish:
        case QLocale::CentralKurdish:
            name = "Kurdi";
            break;
        default:
            name = QLocale::languageToString(locale.language());
            break;
    }
    return languages.contains(name) ? name : fallback;
}

QString Shell::StoreErrorLanguage(const QLocale& locale, const BuildSettings& build) {
    const QStringList languages = build.LanguageList();
    const QString english =
        languages.contains("English") || languages.isEmpty() ? "English" : languages.first();
    return LanguageOf(locale, languages, LanguageOf(QLocale(build.lang), languages, english));
}

int Shell::FatalStoreError(const QString& language, const QString& path) {
    // Never the bare keys: a language without a catalogue reads the English one.
    QTranslator translator;
    if (LoadCatalogue(translator, language) || LoadCatalogue(translator, "English"))
        QCoreApplication::installTranslator(&translator);
    QPointer<WDialog> dialog = new WDialog;
    dialog->setLayoutDirection(RightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    dialog->AddButton(QObject::tr("Close APP"));
    dialog->SetMessage(
        QObject::tr("DbErr.") + "</div><div dir='ltr'>" + QDir::toNativeSeparators(path).toHtmlEscaped(),
        false);
    // The message's height for the dialog's width: the height a message gets before it is shown
    // cuts a long one off.
    const int width = std::max(dialog->minimumWidth(), kStoreErrorWidth);
    dialog->setMinimumHeight(0);
    dialog->setMaximumHeight(QWIDGETSIZE_MAX);
    dialog->setFixedSize(width, dialog->layout()->totalHeightForWidth(width));
    const int result = dialog->exec();
    delete dialog.data();
    QCoreApplication::removeTranslator(&translator);
    return result;
}
