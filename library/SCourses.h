#pragma once

#include <QList>
#include <QTimer>

#include "widgets/WSPane.h"

class BButton;
class QLabel;
class WCourse;

// The library: every course in the store, the most recently opened first.
class SCourses : public WSPane {
    Q_OBJECT
public:
    explicit SCourses(QWidget* parent = nullptr);

    // Rebuilds the rows from the store and shows the screen; true when there is a row.
    bool Load();
    // Disables and hides the screen while a course opens.
    void Leave();

    void search(const QString& text) override;

    QList<WCourse*> Rows() const { return rows_; }
    // The welcome an empty library shows instead of rows, with its own Add Course button.
    QWidget* Welcome() const { return welcome_; }
    // What shows instead when the store could not be read; null otherwise.
    QLabel* Unreadable() const { return unreadable_; }
    BButton* DownloadsButton() const { return downloads_; }
    BButton* SettingsButton() const { return settings_; }
    BButton* AddButton() const { return add_; }

signals:
    // A course left the library; the sidebar shows the list again.
    void Changed();

private:
    BButton* downloads_;
    BButton* settings_;
    BButton* add_;
    // Pictures are read a few at a time once the list shows: reading them all first would keep
    // a long library from appearing.
    static constexpr int kPictureBatch = 8;
    void ShowPictures();

    QList<WCourse*> rows_;
    QWidget* welcome_ = nullptr;
    QLabel* unreadable_ = nullptr;
    QTimer pictures_;
    int nextPicture_ = 0;
};
