#pragma once

#include <QCoreApplication>
#include <QStringList>

class QWidget;

// What the learner deletes on purpose (an item's files, a course's): the files there go, and
// those that stay (a folder that cannot be written, a file another program holds) are named,
// since a file that silently stays looks deleted until the disk fills.
class MediaFiles {
    Q_DECLARE_TR_FUNCTIONS(MediaFiles)
public:
    // Removes each path that exists; returns those still there.
    static QStringList Remove(const QStringList& paths);
    // A dialog over window naming the folder of the files that stayed; nothing when none did.
    static void Report(QWidget* window, const QStringList& kept);
};
