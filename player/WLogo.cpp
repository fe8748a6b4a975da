/*
 * Builds the idle screen: on a black background, a 150 px logo centred between two stretches, with
 * the version text 10 px below it.
 */
#include "WLogo.h"

#include <QCoreApplication>
#include <QIcon>
#include <QLabel>
#include <QVBoxLayout>

WLogo::WLogo(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet("background: #000");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addStretch();
    auto* logo = new QLabel(this);
    // Through an icon, so the vector logo is drawn sharp at the screen's pixel ratio.
    logo->setPixmap(QIcon(":/skin/logo").pixmap(150, 150));
    logo->setAlignment(Qt::AlignCenter);
    layout->addWidget(logo);
    layout->addSpacing(10);
    // The version comes from the application object, so it follows whatever version the
    // application has set.
    version_ = new QLabel("Version " + QCoreApplication::applicationVersion(), this);
    version_->setAlignment(Qt::AlignCenter);
    version_->setStyleSheet("font-size: 15px");
    layout->addWidget(version_);
    layout->addStretch();
}
