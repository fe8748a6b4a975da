#include "CommandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <cstdio>
#include <vector>

#include "Version.h"

namespace {
// The options QGuiApplication and QApplication take out of argv themselves. Listed so the parser
// lets them through; the application object reads them.
const char* const kToolkitValueOptions[] = {"platform",        "platformpluginpath",
                                            "platformtheme",   "plugin",
                                            "qwindowgeometry", "geometry",
                                            "qwindowicon",     "icon",
                                            "qwindowtitle",    "title",
                                            "display",         "name",
                                            "session",         "style",
                                            "stylesheet",      "visual"};
const char* const kToolkitFlags[] = {"reverse", "widgetcount", "nograb", "dograb", "sync", "testability"};

void Print(FILE* stream, const QString& text) {
    if (text.isEmpty())
        return;
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}
}  // namespace

CommandLine::Reply CommandLine::Parse(const QStringList& arguments) {
    QCommandLineParser parser;
    // -platform and its kind are single-dash words, never -p -l -a...
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(QStringLiteral("Plays and downloads a publisher's online courses."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    for (const char* name : kToolkitValueOptions) {
        QCommandLineOption option(QString::fromLatin1(name), QString(), QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    for (const char* name : kToolkitFlags) {
        QCommandLineOption option(QString::fromLatin1(name));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }

    const QString program = QFileInfo(arguments.value(0, QStringLiteral("quorvex"))).fileName();
    const QString hint = QStringLiteral("Try '%1 --help' for more information.\n").arg(program);
    Reply answer;
    if (!parser.parse(arguments)) {
        answer.status = Usage;
        answer.err = QStringLiteral("%1: %2\n").arg(program, parser.errorText()) + hint;
        return answer;
    }
    // Qt 5.15's help option also answers --help-all.
    if (parser.isSet(help) || parser.isSet(QStringLiteral("help-all"))) {
        answer.status = 0;
        answer.out =
            parser.helpText() +
            QStringLiteral("\nThe toolkit's own options (-platform, -style, -reverse...) are taken too.\n");
        return answer;
    }
    if (parser.isSet(version)) {
        answer.status = 0;
        answer.out = QStringLiteral("Quorvex %1\n").arg(QString::fromLatin1(Version::text));
        return answer;
    }
    // The program opens no files: a stray word is as much a mistake as an unknown option.
    if (!parser.positionalArguments().isEmpty()) {
        answer.status = Usage;
        answer.err = QStringLiteral("%1: unexpected argument '%2'.\n")
                         .arg(program, parser.positionalArguments().first()) +
                     hint;
    }
    return answer;
}

int CommandLine::Answer(int argc, char** argv) {
    // QCoreApplication takes a few options of its own out of argv; the real application object
    // gets the untouched one.
    std::vector<char*> copy(argv, argv + argc);
    copy.push_back(nullptr);
    // The usage line names the program as a user types it, not the path it was started by.
    QByteArray name = QFileInfo(QString::fromLocal8Bit(argv[0])).fileName().toLocal8Bit();
    copy[0] = name.data();
    int copyCount = argc;
    QCoreApplication probe(copyCount, copy.data());
    const Reply answer = Parse(QCoreApplication::arguments());
    Print(stdout, answer.out);
    Print(stderr, answer.err);
    return answer.status;
}
