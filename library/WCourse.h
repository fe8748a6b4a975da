#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QStringList>
#include <QWidget>

#include "core/CourseStore.h"
#include "core/Progress.h"

class QAction;
class QLabel;
class QProgressBar;
class QPushButton;
class SCourses;

// One course of the library: its picture, name and description, how far the learner has come
// and what they opened last; a click opens it, Continue opens it at that item, the menu reaches
// its web pages, its files and its progress.
class WCourse : public QWidget {
    Q_OBJECT
public:
    WCourse(SCourses* screen, const CourseStore::Course& course, const Progress::Summary& progress = {});

    // Reads the course's own picture and shows it beside the texts (nothing without one); a
    // large one shows once a worker thread has read it.
    void ShowPicture();

    // The context menu at a global position.
    void Menu(const QPoint& pos);
    // The entries Menu() shows, parented to menu.
    QList<QAction*> MenuActions(QObject* menu);

    // Removes what the course put into its storage folder: the media files named by its
    // item ids, the pictures it names in the data folder, and both folders once empty.
    // Anything else the user keeps there stays. Returns the files that could not be removed.
    static QStringList RemoveFiles(const QString& path, const QJsonArray& content, const QByteArray& info);

    QString SupportUrl() const;
    QString DownloadUrl() const;  // empty while the package's access segment is unknown

    const QByteArray lid, cid;
    const QString seg;
    QString path;
    QString name, desc;
    const Progress::Summary progress;

    QLabel* Cover() const { return cover_; }
    QProgressBar* Bar() const { return bar_; }
    QLabel* LastLabel() const { return last_; }
    QPushButton* ContinueButton() const { return continue_; }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;

private:
    void ShowLocation();
    void ChangeLocation();
    // The storage folder holds something the course may have put there.
    bool HasFiles() const;
    void DeleteFiles();
    void DeleteCourse();
    void ResetProgress();

    SCourses* const screen_;
    const QByteArray info_;
    QLabel* nameLabel_;
    QLabel* descLabel_;
    QLabel* cover_;
    QProgressBar* bar_ = nullptr;
    QLabel* last_ = nullptr;
    QPushButton* continue_ = nullptr;
};
