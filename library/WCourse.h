#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QWidget>

#include "app/core/CourseStore.h"

class QAction;
class QLabel;
class SCourses;

// One course of the library: its name and description; a click opens it, the menu
// reaches its web pages and its files.
class WCourse : public QWidget {
    Q_OBJECT
public:
    WCourse(SCourses* screen, const CourseStore::Course& course);

    // The context menu at a global position.
    void Menu(const QPoint& pos);
    // The six entries Menu() shows, parented to menu.
    QList<QAction*> MenuActions(QObject* menu);

    // Removes what the course put into its storage folder: the media files named by its
    // item ids, the pictures it names in the data folder, and both folders once empty.
    // Anything else the user keeps there stays.
    static void RemoveFiles(const QString& path, const QJsonArray& content, const QByteArray& info);

    QString SupportUrl() const;
    QString DownloadUrl() const;  // empty while the package's access segment is unknown

    const QByteArray lid, cid;
    const QString seg;
    QString path;
    QString name, desc;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    void ShowLocation();
    void ChangeLocation();
    // The storage folder holds something the course may have put there.
    bool HasFiles() const;
    void DeleteFiles();
    void DeleteCourse();

    SCourses* const screen_;
    const QByteArray info_;
    QLabel* nameLabel_;
    QLabel* descLabel_;
};
