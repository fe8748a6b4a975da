/*
 * Deletes media files and reports those that stay: Remove returns the paths it could not delete,
 * and Report takes that list and shows one dialog naming the folder of its first path.
 */
#include "MediaFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/Bidi.h"
#include "core/Log.h"
#include "widgets/WDialog.h"

QStringList MediaFiles::Remove(const QStringList& paths) {
    QStringList kept;
    for (const QString& path : paths) {
        QFile file(path);
        // exists() is true for a folder too, which remove() refuses like a held file.
        if (!QFileInfo::exists(path) || file.remove())
            continue;
        qCWarning(lcUi) << "deleting" << path << "failed:" << file.errorString();
        kept.append(path);
    }
    return kept;
}

void MediaFiles::Report(QWidget* window, const QStringList& kept) {
    if (kept.isEmpty())
        return;
    // The folder is bidi-isolated and HTML-escaped before it goes into the message.
    const QString folder = QDir::toNativeSeparators(QFileInfo(kept.first()).absolutePath());
    (new WDialog(window))
        ->AddButton(tr("Close"))
        ->SetMessage(tr("Files Not Deleted %1.").arg(Bidi::Isolate(folder).toHtmlEscaped()), true);
}
