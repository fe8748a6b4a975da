#pragma once

#include <QCoreApplication>

class QSqlError;
class QWidget;

// The dialog that tells the learner why the store refused a change, and offers a reset only
// where a reset can help.
class StoreErrorDialog {
    Q_DECLARE_TR_FUNCTIONS(StoreErrorDialog)
public:
    // Opens it over parent unless the error is "no error"; true when it did, and the caller
    // abandons its operation.
    static bool Open(QWidget* parent, const QSqlError& error);
    // Says once, over parent, that the store opened read-only: the library shows and what is
    // on disk plays, but nothing the learner changes is kept.
    static void OpenReadOnly(QWidget* parent);
};
