#pragma once

#include <QWidget>

#include "core/Server.h"

class QLabel;
class QLineEdit;
class WDialog;

// What the "Add Course" dialog shows: the activation code the publisher's site gave the buyer,
// and what became of it. A good code adds the package's courses to the library.
class WAddCourse : public QWidget {
    Q_OBJECT
public:
    WAddCourse(Server* server, QWidget* parent = nullptr);

    // Opens the dialog over parent; added() runs once the courses are in the library.
    static WDialog* Open(QWidget* parent, Server* server, const std::function<void()>& added);

    // Stores a checked package and its courses in one transaction; nothing on failure.
    static bool Store(const Server::Package& package);
    // Documents folder + "/Quorvex/" + the package id in hex.
    static QString DefaultFolder(const QByteArray& lid);

    // Codes are printed in capitals in groups joined by dashes; they are taken in any case, with
    // stray spaces, with any dash, dot, slash or underscore between groups, with spaces in place of
    // the dashes when none was typed, and with Persian or Arabic digits.
    static QString NormalCode(const QString& typed);

    void Submit();
    QLineEdit* Code() const { return code_; }
    QLabel* Status() const { return status_; }
    bool Busy() const { return busy_; }

signals:
    void Added();

protected:
    bool event(QEvent* event) override;

private:
    void Finish(const QString& message);

    Server* server_;
    QLineEdit* code_;
    QLabel* status_;
    bool busy_ = false;
};
