#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <QIcon>
#include <QLocale>
#include <QPalette>
#include <QThread>
#include <QTimer>
#include <QTranslator>
#include <memory>

#include "Version.h"
#include "app/CommandLine.h"
#include "app/Win.h"
#include "core/BuildSettings.h"
#include "core/Resources.h"
#include "core/Server.h"
#include "core/Settings.h"
#include "core/Store.h"
#include "widgets/Shell.h"
#include "widgets/StoreErrorDialog.h"
#include "widgets/StyleSheet.h"

int main(int argc, char** argv) {
    // --help, --version and a wrong option are answered before a display, the store or a window
    // is opened: they work over ssh and never touch the library.
    if (argc > 1) {
        if (const int status = CommandLine::Answer(argc, argv); status != CommandLine::Go)
            return status;
    }
    QThread::currentThread()->setPriority(QThread::TimeCriticalPriority);
    QApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::Round);
    QApplication::setAttribute(Qt::AA_UseDesktopOpenGL);

    auto app = std::make_unique<QApplication>(argc, argv);
    InitResources();
    QFontDatabase::addApplicationFont(":/font/fn.ttf");
    QFontDatabase::addApplicationFont(":/font/fb.ttf");
    QApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
    QApplication::setApplicationName("Quorvex");
    QApplication::setApplicationVersion(Version::text);
    QGuiApplication::setDesktopFileName("quorvex");
    QApplication::setWindowIcon(QIcon(":/skin/icon"));

    // Disabled texts get no embossed shadow.
    auto palette = std::make_unique<QPalette>(QApplication::palette());
    palette->setBrush(QPalette::Disabled, QPalette::Light, QBrush(QColor(0, 0, 0, 0)));
    QApplication::setPalette(*palette);

    const BuildSettings& build = BuildSettings::Get();
    app->setStyleSheet(StyleSheet::Make(build));

    if (!Store::Open())
        return Shell::FatalStoreError(Shell::StoreErrorLanguage(QLocale::system(), build), Store::FilePath());

    Settings settings;
    if (settings.plang.isEmpty())
        Shell::ChooseLanguage(settings, build, QLocale::system());
    Shell::SetHelpBase(Shell::MakeHelpBase(build.site, settings.plang));

    auto translator = std::make_unique<QTranslator>();
    Shell::LoadCatalogue(*translator, settings.plang);
    QApplication::installTranslator(translator.get());
    // The toolkit's catalogues would turn the whole application right to left; each screen sets
    // its own direction instead (the player stays left to right).
    QApplication::setLayoutDirection(Qt::LeftToRight);
    auto toolkit = std::make_unique<QTranslator>();
    if (Shell::LoadToolkitCatalogue(*toolkit, settings.plang))
        QApplication::installTranslator(toolkit.get());
    settings.rtl = Shell::RightToLeft();

    // The demo build trusts the stand-in publisher's own CA besides the system's.
    if (!build.extraCa.isEmpty() && QFile::exists(build.extraCa))
        Server::TrustCa(build.extraCa);

    // Plain widgets need no OpenGL: without the GPU surface, Mesa is never loaded.
    QApplication::setAttribute(Qt::AA_ForceRasterWidgets, !settings.vgpu);
    auto win = std::make_unique<Win>();
    // Told once over the window; each refused write later says so through the store error dialog.
    if (Store::ReadOnly())
        QTimer::singleShot(0, win.get(), [window = win.get()] { StoreErrorDialog::OpenReadOnly(window); });
    const int result = app->exec();

    win.reset();
    QApplication::removeTranslator(toolkit.get());
    toolkit.reset();
    QApplication::removeTranslator(translator.get());
    translator.reset();
    palette.reset();
    app.reset();
    return result;
}
