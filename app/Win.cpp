#include "Win.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGridLayout>
#include <QSqlError>

#include "app/Settings.h"
#include "app/Store.h"
#include "app/WDialog.h"

Win::Win(QWidget* parent) : QWidget(parent) {
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setWindowTitle(QCoreApplication::applicationName());
    setMinimumSize(400, 300);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    main_ = new QWidget(this);
    main_->setObjectName("WMain");
    side_ = new QWidget(this);
    side_->setObjectName("WSide");
    side_->setAttribute(Qt::WA_StyledBackground);
    side_->setStyleSheet("#WSide {background: #110022}");
    side_->setFixedWidth(340);
    grid->addWidget(main_, 0, 0);
    grid->addWidget(side_, 0, 1);

    resize(1000, 600);
    show();
}

bool Win::DbError(const QSqlError& error) {
    if (error.type() == QSqlError::NoError)
        return false;
    (new WDialog(this))
        ->AddButton(tr("Reset APP"), [] { Store::Reset(); })
        ->SetMessage(tr("DB %1 Error.").arg(int(error.type())) + "</div><div>" + error.text().toHtmlEscaped(), true);
    return true;
}

void Win::closeEvent(QCloseEvent* event) {
    hide();
    Settings& s = Settings::Get();
    s.StoreInt("prate", s.prate);
    s.StoreInt("pgain", s.pgain);
    event->accept();
    QCoreApplication::quit();
}
