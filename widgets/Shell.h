#pragma once

#include <QString>

class QListWidget;
class QLocale;
class QTranslator;
class Settings;
struct BuildSettings;

// The start-up steps that are worth reaching on their own: the language choice, the help
// base, the catalogue and the interface direction.
class Shell {
public:
    // First start: stores the only language of the build, or the one the user picks; the
    // chooser starts on the language of locale.
    static void ChooseLanguage(Settings& settings, const BuildSettings& build, const QLocale& locale);
    // The entry the chooser starts on: the locale's language when the build has it, else English
    // (else the first entry).
    static int PreselectedRow(const QStringList& languages, const QLocale& locale);
    // The chooser's list: each language in its own script (the catalogue's name as the item's
    // user data), the preselected one current.
    static QListWidget* MakeLanguageList(const QStringList& languages, const QLocale& locale);
    // A language's name as its readers write it ("Farsi" is "فارسی"); unknown names stay.
    static QString NativeName(const QString& language);
    // The chooser's button in the language it would choose, and whether that language is right to
    // left: the chooser speaks the chosen language before any catalogue is loaded.
    static QString SelectWord(const QString& language);
    static bool RightToLeftLanguage(const QString& language);

    // Site host + "/" + first two letters of the language, lower case.
    static QString MakeHelpBase(const QString& site, const QString& language);
    static const QString& HelpBase();
    static void SetHelpBase(const QString& base);
    // "https://" + help base + path.
    static QString HelpUrl(const QString& path);

    static bool LoadCatalogue(QTranslator& translator, const QString& language);
    // The toolkit's own words (a field's context menu, standard buttons) in the language, when the
    // system has them.
    static bool LoadToolkitCatalogue(QTranslator& translator, const QString& language);
    // True unless the installed catalogue translates "direction" to exactly "ltr".
    static bool RightToLeft();

    // The build's language a locale reads (Persian is "Farsi", Central Kurdish "Kurdi"), else
    // fallback.
    static QString LanguageOf(const QLocale& locale, const QStringList& languages, const QString& fallback);

    // The language of the message that the store cannot be opened: the system's when the build
    // has it, else the build's default (its code, "fa", names the catalogue "Farsi"), else English.
    static QString StoreErrorLanguage(const QLocale& locale, const BuildSettings& build);
    // The message shown instead of the main window when the store cannot be opened: in language
    // (the store that keeps the user's choice is what failed), English when the build has no
    // catalogue of that name, with the store file's path; sized to its text.
    static int FatalStoreError(const QString& language, const QString& path);
};
