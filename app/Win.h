#pragma once

#include <QWidget>

class QSqlError;

// The program's only top-level window: the player area beside (or above) the sidebar.
class Win : public QWidget {
    Q_OBJECT
public:
    explicit Win(QWidget* parent = nullptr);

    // Opens the database error dialog unless the error is "no error"; true when it did,
    // and the caller abandons its operation.
    bool DbError(const QSqlError& error);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* main_;
    QWidget* side_;
};
