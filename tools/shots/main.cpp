// Renders the main screens to PNG files for review: qxshots OUTDIR
// Every scene is drawn wide and narrow, in English and in Farsi.
#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTranslator>
#include <QVBoxLayout>
#include <functional>
#include <memory>

#include "app/BuildSettings.h"
#include "app/Resources.h"
#include "app/Settings.h"
#include "app/Shell.h"
#include "app/Store.h"
#include "app/StyleSheet.h"
#include "app/WDialog.h"
#include "overlays/BButton.h"
#include "overlays/WSPane.h"

namespace {
struct Scene {
    QString name;
    std::function<QWidget*()> make;  // a top-level widget, not shown yet
};

QWidget* LanguageChooser() {
    auto* d = new WDialog;
    d->SetTitle("Quorvex Language");
    auto* list = new QListWidget;
    list->addItems(BuildSettings::Get().LanguageList());
    list->setCurrentRow(Shell::PreselectedRow(BuildSettings::Get().LanguageList(), BuildSettings::Get().lang));
    d->SetContent(list);
    d->AddButton("Select");
    return d;
}

QWidget* TwoButtonDialog() {
    auto* d = new WDialog;
    d->AddButton(QCoreApplication::translate("WCourse", "Cancel"))
        ->AddButton(QCoreApplication::translate("WCourse", "Delete"))
        ->SetMessage(QCoreApplication::translate("Win", "DB %1 Error.").arg(2), false);
    return d;
}

QWidget* SearchPane() {
    // The sidebar gives the pane its background in the program.
    auto* side = new QWidget;
    side->setAttribute(Qt::WA_StyledBackground);
    side->setObjectName("side");
    side->setStyleSheet("#side {background: " + BuildSettings::Get().sidebar + "}");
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
}  // namespace

int main(int argc, char** argv) {
    const QString out = argc > 1 ? argv[1] : "shots";
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    InitResources();
    QFontDatabase::addApplicationFont(":/font/fn.ttf");
    QFontDatabase::addApplicationFont(":/font/fb.ttf");
    QApplication::setApplicationName("Quorvex");
    app.setStyleSheet(StyleSheet::Make(BuildSettings::Get()));
    QDir().mkpath(out);
    if (!Store::Open())
        return 1;
    Settings settings;

    const QList<Scene> scenes = {
        {"language-chooser", LanguageChooser},
        {"dialog-two-buttons", TwoButtonDialog},
        {"search-pane", SearchPane},
    };
    const QList<QPair<QString, QSize>> sizes = {{"wide", QSize(520, 420)}, {"narrow", QSize(340, 420)}};
    int written = 0;
    for (const QString& language : {QString("English"), QString("Farsi")}) {
        QTranslator translator;
        Shell::LoadCatalogue(translator, language);
        QApplication::installTranslator(&translator);
        settings.rtl = Shell::RightToLeft();
        for (const Scene& scene : scenes) {
            for (const auto& [label, size] : sizes) {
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
