#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

#include "common/TestMain.h"

namespace {
// Screens of the sidebar and the player area: only the window composes them.
bool IsScreen(const QString& path) {
    const QString name = QFileInfo(path).fileName();
    return QRegularExpression("^S[A-Z]\\w*\\.h$").match(name).hasMatch() || name == "WSide.h" ||
           name == "WMain.h";
}

QString Folder(const QString& path) {
    if (path.startsWith("app/core/"))
        return "app/core";
    return path.section('/', 0, 0);
}

// The toolkit's headers that run statements on the store.
bool IsSql(const QString& header) {
    static const QRegularExpression sql("^<(QtSql/)?(QSqlQuery|QSqlDatabase|QSqlRecord|QtSql)>$");
    return sql.match(header).hasMatch();
}

// Whether a file of ours (path from the source root) may include another (the same), or a
// toolkit header (in angle brackets). Empty when it may; otherwise the rule it breaks.
QString Broken(const QString& from, const QString& to) {
    const QString a = Folder(from);
    if (to.startsWith('<'))
        return IsSql(to) && a != "app/core" ? "every statement on the store lives in app/core/" : QString();
    const QString b = Folder(to);
    if (a == b)
        return {};
    if (a == "platform")
        return "platform/ includes nothing of ours";
    if (a == "app/core" && b != "platform")
        return "app/core/ includes only itself and platform/";
    if (a == "app")
        return {};  // the window and start-up compose everything
    if (b == "app")
        return "only app/ includes the window and start-up";
    if (IsScreen(to))
        return "a subsystem never includes another's screens";
    if (a == "media" && b == "library" && to != "library/MediaItem.h")
        return "media/ reads items only through library/MediaItem.h";
    return {};
}

// The quoted includes of a file, as paths from the source root; a bare name is a file beside it
// (or a generated header, which is left out). Angle-bracket includes stay as they are written.
QStringList Includes(const QDir& root, const QString& path) {
    QFile file(root.filePath(path));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    static const QRegularExpression include("^\\s*#\\s*include\\s*(\"([^\"]+)\"|<[^>]+>)",
                                            QRegularExpression::MultilineOption);
    QStringList found;
    auto it = include.globalMatch(QString::fromUtf8(file.readAll()));
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        if (match.capturedStart(2) < 0) {
            found.append(match.captured(1));
            continue;
        }
        QString name = match.captured(2);
        if (!name.contains('/'))
            name = QFileInfo(path).path() + "/" + name;
        if (QFileInfo::exists(root.filePath(name)))
            found.append(QDir::cleanPath(name));
    }
    return found;
}
}  // namespace

class TestLayers : public QObject {
    Q_OBJECT
private slots:
    void rules_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("platform alone") << "platform/NativePlatform.cpp"
                                        << "platform/Platform.h" << true;
        QTest::newRow("platform up") << "platform/NativePlatform.cpp"
                                     << "app/core/Log.h" << false;
        QTest::newRow("core down") << "app/core/Store.cpp"
                                   << "platform/Platform.h" << true;
        QTest::newRow("core up") << "app/core/Store.cpp"
                                 << "library/Host.h" << false;
        QTest::newRow("core to the window") << "app/core/Server.cpp"
                                            << "app/Win.h" << false;
        QTest::newRow("media to the window") << "media/Decoder.cpp"
                                             << "app/Win.h" << false;
        QTest::newRow("media to the item header") << "media/Decoder.cpp"
                                                  << "library/MediaItem.h" << true;
        QTest::newRow("media to an item row") << "media/Decoder.cpp"
                                              << "library/WMedia.h" << false;
        QTest::newRow("media to an overlay") << "media/WMain.cpp"
                                             << "overlays/MError.h" << true;
        QTest::newRow("overlay to a library screen") << "overlays/MError.cpp"
                                                     << "library/SCourse.h" << false;
        QTest::newRow("overlay to the player area") << "overlays/MError.cpp"
                                                    << "media/WMain.h" << false;
        QTest::newRow("library to the window") << "library/WCourse.cpp"
                                               << "app/Win.h" << false;
        QTest::newRow("library to a common widget") << "library/SCourses.cpp"
                                                    << "overlays/BButton.h" << true;
        QTest::newRow("library to core") << "library/WCourse.cpp"
                                         << "app/core/CourseStore.h" << true;
        QTest::newRow("window to anything") << "app/Win.cpp"
                                            << "library/WSide.h" << true;
        QTest::newRow("core runs statements") << "app/core/Progress.cpp"
                                              << "<QSqlQuery>" << true;
        QTest::newRow("media runs a statement") << "media/Decoder.cpp"
                                                << "<QSqlQuery>" << false;
        QTest::newRow("media runs a statement, module path") << "media/Decoder.cpp"
                                                             << "<QtSql/QSqlQuery>" << false;
        QTest::newRow("overlay opens the store") << "overlays/MExam.cpp"
                                                 << "<QSqlDatabase>" << false;
        QTest::newRow("library reads a record") << "library/SCourses.cpp"
                                                << "<QSqlRecord>" << false;
        QTest::newRow("window runs a statement") << "app/Win.cpp"
                                                 << "<QSqlQuery>" << false;
        QTest::newRow("window reads an error") << "app/Win.cpp"
                                               << "<QSqlError>" << true;
        QTest::newRow("media takes another header") << "media/Decoder.cpp"
                                                    << "<QVariant>" << true;
    }
    void rules() {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(bool, allowed);
        QCOMPARE(Broken(from, to).isEmpty(), allowed);
    }

    void sourcesFollowTheLayers() {
        const QDir root(QX_SOURCE_DIR);
        QStringList broken;
        int files = 0;
        for (const char* folder : {"platform", "app", "media", "overlays", "library"}) {
            QDirIterator it(root.filePath(folder), {"*.h", "*.cpp"}, QDir::Files,
                            QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString path = root.relativeFilePath(it.next());
                ++files;
                for (const QString& to : Includes(root, path))
                    if (const QString rule = Broken(path, to); !rule.isEmpty())
                        broken.append(path + " -> " + to + ": " + rule);
            }
        }
        QVERIFY(files > 50);
        QVERIFY2(broken.isEmpty(), qPrintable("\n" + broken.join('\n')));
    }
};

QX_TEST_MAIN(TestLayers)
#include "tst_layers.moc"
