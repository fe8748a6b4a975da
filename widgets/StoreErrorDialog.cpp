/*
 * Sorts a store error with Store::Classify into one message and opens a WDialog with it. Only an
 * Unreadable store also gets a reset button, which opens a second, confirming dialog before
 * Store::Reset runs. OpenReadOnly shows a fixed notice with the store's path.
 */
#include "StoreErrorDialog.h"

#include <QDir>
#include <QSqlError>

#include "core/Bidi.h"
#include "core/Log.h"
#include "core/Store.h"
#include "widgets/WDialog.h"

bool StoreErrorDialog::Open(QWidget* parent, const QSqlError& error) {
    const Store::Problem problem = Store::Classify(error);
    if (problem == Store::Problem::None)
        return false;
    // Every problem goes to the log with its native code and text, while the dialog shows the text
    // only in the default case.
    qCWarning(lcStore) << "store error:" << error.nativeErrorCode() << error.text();
    auto* dialog = new WDialog(parent);
    dialog->AddButton(tr("Close"));
    QString message;
    switch (problem) {
        case Store::Problem::Full:
            message = tr("DB Full.");
            break;
        case Store::Problem::ReadOnly:
            // The path is escaped and isolated, so it keeps its own order inside a right-to-left
            // sentence.
            message = tr("DB Read Only %1.")
                          .arg(Bidi::Isolate(QDir::toNativeSeparators(Store::FilePath()).toHtmlEscaped()));
            break;
        case Store::Problem::Busy:
            message = tr("DB Busy.");
            break;
        default:
            // Every other problem, Unreadable among them, shows the error type's number, then the
            // escaped error text in a block of its own.
            message = tr("DB %1 Error.").arg(Bidi::Isolate(int(error.type()))) + "</div><div>" +
                      error.text().toHtmlEscaped();
            break;
    }
    // Only a damaged store is helped by a reset, and a reset loses the library: it asks first.
    if (problem == Store::Problem::Unreadable)
        dialog->AddButton(tr("Reset APP"), [parent] {
            (new WDialog(parent))
                ->AddButton(tr("Cancel"))
                ->AddButton(tr("Reset APP"), [] { Store::Reset(); })
                ->SetMessage(tr("Reset Confirm."), true);
        });
    dialog->SetMessage(message, true);
    return true;
}

void StoreErrorDialog::OpenReadOnly(QWidget* parent) {
    (new WDialog(parent))
        ->AddButton(tr("Close"))
        ->SetMessage(tr("DB Opened Read Only %1.")
                         .arg(Bidi::Isolate(QDir::toNativeSeparators(Store::FilePath()).toHtmlEscaped())),
                     true);
}
