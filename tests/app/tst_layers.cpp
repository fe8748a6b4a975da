/*
 * Checks which files may include which, folder by folder, under the source root. Broken rules on
 * one include and returns the text of the rule it breaks, or an empty string. Includes reads the
 * include lines of one file and turns quoted names into paths from the root. rules_data and rules
 * pin Broken's answers on chosen pairs. sourcesFollowTheLayers walks the real sources, runs every
 * include of every file through Broken and reports all breaks together. A path's folder is always
 * its first segment, so a file nested deeper still counts as part of its top folder.
 */
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

#include "common/TestMain.h"

namespace {
// Screens of the sidebar and the player area: only the window composes them.
bool IsScreen(const QString& path) {
    // Only the bare file name counts, so a screen is found whatever folder it sits in.
    const QString name = QFileInfo(path).fileName();
    // S followed by a capital: "SCourse.h" and "SNotes.h" match, while "Settings.h" and "Store.h"
    // do not, because their second letter is lower case.
    return QRegularExpression("^S[A-Z]\\w*\\.h$").match(name).hasMatch() || name == "WSide.h" ||
           name == "WMain.h";
}

QString Folder(const QString& path) {
    // The first path segment: "core/Store.cpp" gives "core". A path without a slash gives the
    // whole path back.
    return path.section('/', 0, 0);
}

bool IsScreens(const QString& folder) {
    // Only these three folders take part in the screens rule. A widgets/ file is held back by its
    // own rule instead.
    return folder == "player" || folder == "overlays" || folder == "library";
}

// The toolkit's headers that run statements on the store.
bool IsSql(const QString& header) {
    // Compiled once. It accepts both the bare and the QtSql/ form, as the test rows require.
    // <QSqlError> does not match, so any folder may include it.
    static const QRegularExpression sql("^<(QtSql/)?(QSqlQuery|QSqlDatabase|QSqlRecord|QtSql)>$");
    return sql.match(header).hasMatch();
}

// Whether a file of ours (path from the source root) may include another (the same), or a
// toolkit header (in angle brackets). Empty when it may; otherwise the rule it breaks.
QString Broken(const QString& from, const QString& to) {
    // The including file's folder decides which of the rules below apply.
    const QString a = Folder(from);
    // A toolkit header only meets the store rule: core/ may include the statement headers, any
    // other folder may not, and every other toolkit header is allowed.
    if (to.startsWith('<'))
        return IsSql(to) && a != "core" ? "every statement on the store lives in core/" : QString();
    const QString b = Folder(to);
    // Within one folder anything goes. Because this check comes first, even platform/ may include
    // platform/.
    if (a == b)
        return {};
    // The checks run in order, and each one only sees pairs that the checks before it let through.
    if (a == "platform")
        return "platform/ includes nothing of ours";
    // core/ may include only platform/. library/, engine/ and app/ are all refused.
    if (a == "core" && b != "platform")
        return "core/ includes only itself and platform/";
    // At this point b is core or platform, so the next check only narrows which core/ headers the
    // engine may use.
    if (a == "engine" && b != "core" && b != "platform")
        return "engine/ includes only itself, core/ and platform/";
    // The captions' look is the engine's only reading of the settings while it plays.
    if (a == "engine" &&
        (to == "core/Progress.h" || (to == "core/Settings.h" && !from.startsWith("engine/Captions."))))
        return "a run gets the settings and the resume second with its request (RunSettings)";
    // The one exception is this exact path. engine/Decoder.h and the rest of engine/ stay out of
    // widgets/.
    if (a == "widgets" && b != "core" && b != "platform" && to != "engine/MediaItem.h")
        return "widgets/ includes only itself, core/, platform/ and engine/MediaItem.h";
    // app/ may include any folder. It returns here, before the rule on including app/ is reached.
    if (a == "app")
        return {};  // the window and start-up compose everything
    // Any other folder that includes app/ is refused, core/ and library/ included.
    if (b == "app")
        return "only app/ includes the window and start-up";
    // Both folders are different screen folders by now. player/WMain.cpp may include
    // overlays/MError.h, since MError.h is not a screen, but overlays/MError.cpp may not include
    // player/WMain.h.
    if (IsScreens(a) && IsScreens(b) && IsScreen(to))
        return "a subsystem never includes another's screens";
    // Whatever is left is allowed, for example library/ including widgets/ or core/.
    return {};
}

// The quoted includes of a file, as paths from the source root; a bare name is a file beside it
// (or a generated header, which is left out). Angle-bracket includes stay as they are written.
QStringList Includes(const QDir& root, const QString& path) {
    // The path is relative to root, so the same string can go to Broken as the including file.
    QFile file(root.filePath(path));
    // An unreadable file yields no includes. It still counts towards the file total but can break
    // nothing.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Group 1 holds the whole quoted or angle form; group 2 holds the quoted name alone.
    // MultilineOption lets ^ match at every line start, and spaces are allowed before and after
    // the #.
    static const QRegularExpression include("^\\s*#\\s*include\\s*(\"([^\"]+)\"|<[^>]+>)",
                                            QRegularExpression::MultilineOption);
    QStringList found;
    auto it = include.globalMatch(QString::fromUtf8(file.readAll()));
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        // No group 2 means angle brackets. The brackets are kept, since IsSql and Broken test for
        // the leading '<'.
        if (match.capturedStart(2) < 0) {
            found.append(match.captured(1));
            continue;
        }
        QString name = match.captured(2);
        // A bare name is resolved against the including file's folder: "Foo.h" from
        // "core/Store.cpp" becomes "core/Foo.h".
        if (!name.contains('/'))
            name = QFileInfo(path).path() + "/" + name;
        // A name with no file under the root is dropped, whether it is bare or has a folder.
        // cleanPath folds "./" and ".." so that Folder sees the real top folder.
        if (QFileInfo::exists(root.filePath(name)))
            found.append(QDir::cleanPath(name));
    }
    return found;
}
}  // namespace

class TestLayers : public QObject {
    Q_OBJECT
private slots:
    // Each row pairs an including file with an include and says whether Broken should let it
    // through.
    void rules_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("platform alone") << "platform/NativePlatform.cpp"
                                        << "platform/Platform.h" << true;
        QTest::newRow("platform up") << "platform/NativePlatform.cpp"
                                     << "core/Log.h" << false;
        QTest::newRow("core down") << "core/Store.cpp"
                                   << "platform/Platform.h" << true;
        QTest::newRow("core up") << "core/Store.cpp"
                                 << "library/Host.h" << false;
        QTest::newRow("core to the engine") << "core/CourseSync.cpp"
                                            << "engine/Decoder.h" << false;
        QTest::newRow("core to the window") << "core/Server.cpp"
                                            << "app/Win.h" << false;
        QTest::newRow("engine down") << "engine/Decoder.cpp"
                                     << "core/Units.h" << true;
        QTest::newRow("engine reads the progress") << "engine/Decoder.cpp"
                                                   << "core/Progress.h" << false;
        QTest::newRow("engine reads the settings") << "engine/Player.cpp"
                                                   << "core/Settings.h" << false;
        QTest::newRow("captions read the settings") << "engine/Captions.cpp"
                                                    << "core/Settings.h" << true;
        QTest::newRow("engine to a widget") << "engine/Player.cpp"
                                            << "widgets/WSlider.h" << false;
        QTest::newRow("engine to a row") << "engine/Decoder.cpp"
                                         << "library/WMedia.h" << false;
        QTest::newRow("engine to the player area") << "engine/Decoder.cpp"
                                                   << "player/WMain.h" << false;
        QTest::newRow("engine to the window") << "engine/Decoder.cpp"
                                              << "app/Win.h" << false;
        QTest::newRow("widget to the item header") << "widgets/WSlider.cpp"
                                                   << "engine/MediaItem.h" << true;
        QTest::newRow("widget to the decoder") << "widgets/WSlider.cpp"
                                               << "engine/Decoder.h" << false;
        QTest::newRow("widget to a screen") << "widgets/WPane.cpp"
                                            << "overlays/MError.h" << false;
        QTest::newRow("widget down") << "widgets/StyleSheet.cpp"
                                     << "core/BuildSettings.h" << true;
        QTest::newRow("player to an overlay") << "player/WMain.cpp"
                                              << "overlays/MError.h" << true;
        QTest::newRow("player to the engine") << "player/WMain.cpp"
                                              << "engine/Captions.h" << true;
        QTest::newRow("overlay to a library screen") << "overlays/MError.cpp"
                                                     << "library/SCourse.h" << false;
        QTest::newRow("overlay to the player area") << "overlays/MError.cpp"
                                                    << "player/WMain.h" << false;
        QTest::newRow("library to the window") << "library/WCourse.cpp"
                                               << "app/Win.h" << false;
        QTest::newRow("library to a common widget") << "library/SCourses.cpp"
                                                    << "widgets/BButton.h" << true;
        QTest::newRow("library to core") << "library/WCourse.cpp"
                                         << "core/CourseStore.h" << true;
        QTest::newRow("window to anything") << "app/Win.cpp"
                                            << "library/WSide.h" << true;
        QTest::newRow("core runs statements") << "core/Progress.cpp"
                                              << "<QSqlQuery>" << true;
        QTest::newRow("engine runs a statement") << "engine/Decoder.cpp"
                                                 << "<QSqlQuery>" << false;
        QTest::newRow("engine runs a statement, module path") << "engine/Decoder.cpp"
                                                              << "<QtSql/QSqlQuery>" << false;
        QTest::newRow("overlay opens the store") << "overlays/MExam.cpp"
                                                 << "<QSqlDatabase>" << false;
        QTest::newRow("library reads a record") << "library/SCourses.cpp"
                                                << "<QSqlRecord>" << false;
        QTest::newRow("window runs a statement") << "app/Win.cpp"
                                                 << "<QSqlQuery>" << false;
        QTest::newRow("window reads an error") << "app/Win.cpp"
                                               << "<QSqlError>" << true;
        QTest::newRow("engine takes another header") << "engine/Decoder.cpp"
                                                     << "<QVariant>" << true;
    }
    void rules() {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(bool, allowed);
        // Allowed means exactly that Broken returned no rule text.
        QCOMPARE(Broken(from, to).isEmpty(), allowed);
    }

    void sourcesFollowTheLayers() {
        const QDir root(QX_SOURCE_DIR);
        QStringList broken;
        int files = 0;
        // Only these top folders are walked. Sources elsewhere under the root are never checked.
        for (const char* folder :
             {"platform", "core", "engine", "widgets", "player", "overlays", "library", "app"}) {
            // Subfolders are walked too. Their files still answer to the rules of their top
            // folder.
            QDirIterator it(root.filePath(folder), {"*.h", "*.cpp"}, QDir::Files,
                            QDirIterator::Subdirectories);
            while (it.hasNext()) {
                // Made relative, so that Folder and Broken see "core/..." rather than an absolute
                // path.
                const QString path = root.relativeFilePath(it.next());
                ++files;
                for (const QString& to : Includes(root, path))
                    if (const QString rule = Broken(path, to); !rule.isEmpty())
                        broken.append(path + " -> " + to + ": " + rule);
            }
        }
        // A wrong root would walk nothing and pass trivially, so at least 51 files must have been
        // seen.
        QVERIFY(files > 50);
        // Breaks are gathered first, so a single run lists every one as "from -> to: rule", one
        // per line.
        QVERIFY2(broken.isEmpty(), qPrintable("\n" + broken.join('\n')));
    }
};

QX_TEST_MAIN(TestLayers)
#include "tst_layers.moc"
