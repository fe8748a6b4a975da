/*
 * Builds the frameless window's top bar: an application button that opens the publisher's site,
 * then the pin, minimize, maximize, normalize, full-screen and close buttons on the right. The
 * window buttons are exposed for the owner to connect. WHead itself only changes what they show,
 * through SetWindowState and SetPinned.
 */
#include "WHead.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QUrl>

#include "platform/Platform.h"
#include "widgets/BButton.h"
#include "widgets/Shell.h"

WHead::WHead(QWidget* parent) : QFrame(parent), pinIcon_(":/img/pin.svg"), pinOnIcon_(":/img/pin_on.svg") {
    setObjectName("HEAD");
    setFixedHeight(70);
    setStyleSheet(
        "#HEAD {background: QLinearGradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 rgba(0, 0, 0, 0.8), stop: 1 "
        "rgba(0, 0, 0, 0));}");
    auto* layout = new QHBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(18, 15, 15, 23);

    // Flat and without focus, so it reads as the title and isn't a tab stop.
    app_ = new QPushButton(QCoreApplication::applicationName(), this);
    app_->setFlat(true);
    app_->setIcon(QIcon(":/skin/icon"));
    app_->setIconSize(QSize(32, 32));
    app_->setFocusPolicy(Qt::NoFocus);
    app_->setCursor(Qt::PointingHandCursor);
    app_->setStyleSheet("color: #FFF; font-weight: bold; font-size: 16px; margin-right:5px;");
    connect(app_, &QPushButton::clicked, this,
            [] { Platform::Get().OpenUrl(QUrl("https://" + SiteAddress(Shell::HelpBase()))); });
    layout->addWidget(app_);
    layout->addStretch();

    pin_ = new BButton("pin", tr("Always on Top"), 16, 26, 26, 0, this);
    min_ = new BButton("min", tr("Minimize"), 16, 26, 26, 0, this);
    max_ = new BButton("max", tr("Maximize"), 16, 26, 26, 0, this);
    norm_ = new BButton("norm", tr("Normalize"), 16, 26, 26, 0, this);
    full_ = new BButton("full", tr("Full Screen"), 16, 26, 26, 0, this);
    close_ = new BButton("close", tr("Exit"), 16, 26, 26, 0, this);
    // Hidden until SetWindowState reports a maximized or full-screen window.
    norm_->hide();
    for (BButton* button : {pin_, min_, max_, norm_, full_, close_}) layout->addWidget(button);
}

QString WHead::SiteAddress(const QString& helpBase) {
    // "www.example.com/en" -> "example.com"
    const int dot = helpBase.indexOf('.');
    // Drops everything up to the first dot and the last three characters: "help.site.org/fr" has
    // its dot at 4, giving mid(5, 16 - 5 - 3 = 8) = "site.org". With no dot, indexOf gives -1 and
    // only the last three characters go.
    return helpBase.mid(dot + 1, helpBase.size() - (dot + 1) - 3);
}

void WHead::SetWindowState(bool maximized, bool fullScreen) {
    // When the window is both maximized and full screen, Normalize shows and both Maximize and
    // Full Screen are hidden.
    norm_->setVisible(maximized || fullScreen);
    max_->setVisible(!maximized);
    full_->setVisible(!fullScreen);
}

void WHead::SetPinned(bool pinned) {
    pin_->setIcon(pinned ? pinOnIcon_ : pinIcon_);
}
