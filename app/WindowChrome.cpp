/*
 * Arranges the frameless window's pieces and remembers where it was left. Layout sets the sidebar
 * beside the player when the window is wider than kWide and below it otherwise; it runs from the
 * constructor and again from Resized, and rebuilds the grid only when that wide or narrow state
 * changes. Press, Move and Release move the window by the mouse's travel between events. sideOpen_
 * follows ShowSidebar and HideSidebar, and Store saves it with the geometry into Settings for
 * Restore to bring back.
 */
#include "WindowChrome.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QSizeGrip>

#include "core/Settings.h"
#include "library/WSide.h"
#include "platform/Platform.h"
#include "player/WHead.h"
#include "player/WMain.h"

WindowChrome::WindowChrome(QWidget* window, WMain* main, WSide* side, QGridLayout* grid)
    : QObject(window), window_(window), main_(main), side_(side), grid_(grid) {
    // The first call always applies, because layoutState_ starts at -1 and so never matches;
    // Layout does not touch grip_, so it can run before the grip exists.
    Layout();
    grip_ = new QSizeGrip(window);
    grip_->setFixedSize(kGrip, kGrip);
    grip_->move(window->width() - kGrip, window->height() - kGrip);
}

void WindowChrome::Layout() {
    // A width of 651 gives wide (0) and 650 gives narrow (1).
    const int state = window_->width() > kWide ? 0 : 1;
    // Resizes within the same band leave the grid alone, so the sidebar is not taken out and put
    // back on every pixel.
    if (state == layoutState_)
        return;
    layoutState_ = state;
    main_->SidebarSide(state == 1);
    side_->setMaximumWidth(state == 0 ? kSideWidth : QWIDGETSIZE_MAX);
    // The sidebar leaves its old cell before it is added to the new one, so it never holds two
    // cells.
    grid_->removeWidget(side_);
    // Narrow, the player and the sidebar share the height; wide, there is no second row.
    grid_->setRowStretch(1, state == 0 ? 0 : 1);
    if (state == 0)
        grid_->addWidget(side_, 0, 1);
    else
        grid_->addWidget(side_, 1, 0);
}

void WindowChrome::Resized() {
    Layout();
    // The grip follows the bottom-right corner; with kGrip 16 and a window of 800 by 600 it sits
    // at (784, 584).
    grip_->move(window_->width() - kGrip, window_->height() - kGrip);
}

void WindowChrome::Pin() {
    pinned_ = !pinned_;
    Platform::Get().SetTopmost(window_, pinned_);
    main_->Head()->SetPinned(pinned_);
}

void WindowChrome::ToggleFullScreen() {
    if (window_->isFullScreen())
        window_->showNormal();
    else
        window_->showFullScreen();
}

void WindowChrome::ToggleSidebar() {
    if (side_->isVisible())
        HideSidebar();
    else
        ShowSidebar();
}

void WindowChrome::ShowSidebar() {
    side_->show();
    sideOpen_ = true;
    main_->SidebarShown(true);
}

void WindowChrome::HideSidebar() {
    side_->hide();
    sideOpen_ = false;
    main_->SidebarShown(false);
}

bool WindowChrome::Press(const QMouseEvent* event) {
    // Only a left press outside full screen starts a move; any other press ends one that was under
    // way.
    dragging_ = event->button() == Qt::LeftButton && !window_->isFullScreen();
    if (dragging_)
        dragOrigin_ = event->globalPos();
    return dragging_;
}

void WindowChrome::Move(const QMouseEvent* event) {
    if (!dragging_)
        return;
    const QPoint global = event->globalPos();
    // The window moves by the travel since the last event, and the origin then follows. From (100,
    // 100) to (110, 95) the window moves by (10, -5), and the next move is measured from (110,
    // 95).
    window_->move(window_->pos() + global - dragOrigin_);
    dragOrigin_ = global;
}

void WindowChrome::Store() {
    Settings& s = Settings::Get();
    // Maximised or full screen, the size to come back to is the normal one.
    s.wrect =
        window_->isMaximized() || window_->isFullScreen() ? window_->normalGeometry() : window_->geometry();
    s.StoreRect("wrect", s.wrect);
    s.wside = sideOpen_;
    s.StoreInt("wside", sideOpen_);
}

void WindowChrome::Restore() {
    const Settings& s = Settings::Get();
    // A window left on a screen that is gone comes back at its size only.
    if (s.wrect.width() >= window_->minimumWidth() && s.wrect.height() >= window_->minimumHeight()) {
        bool onScreen = false;
        // One screen whose free area overlaps the rectangle is enough to put the window back in
        // its old place.
        for (const QScreen* screen : QGuiApplication::screens())
            onScreen = onScreen || screen->availableGeometry().intersects(s.wrect);
        if (onScreen)
            window_->setGeometry(s.wrect);
        else
            window_->resize(s.wrect.size());
    }
    // Only hiding is needed, because the sidebar starts shown and sideOpen_ starts true.
    if (!s.wside)
        HideSidebar();
}
