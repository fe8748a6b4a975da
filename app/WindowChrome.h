#pragma once

#include <QObject>
#include <QPoint>

class QGridLayout;
class QMouseEvent;
class QSizeGrip;
class QWidget;
class WMain;
class WSide;

// The frameless window's own work: moving it by the picture, the size grip, always on top,
// full screen, the wide and narrow layouts, the sidebar, the surface kind, and where the
// window was left. User-interface thread only.
class WindowChrome : public QObject {
    Q_OBJECT
public:
    static constexpr int kWide = 650;  // wider than this, the sidebar stands beside the player
    static constexpr int kSideWidth = 350;
    static constexpr int kGrip = 16;

    WindowChrome(QWidget* window, WMain* main, WSide* side, QGridLayout* grid);

    // Wide (0) or narrow (1), -1 before the first layout.
    void Layout();
    int LayoutState() const { return layoutState_; }
    void Resized();

    void Pin();
    bool Pinned() const { return pinned_; }
    void ToggleFullScreen();
    void ToggleSidebar();
    void ShowSidebar();
    void HideSidebar();
    bool SidebarOpen() const { return sideOpen_; }
    QSizeGrip* Grip() const { return grip_; }

    // A press on the picture starts a move of the window; true when it did.
    bool Press(const QMouseEvent* event);
    void Move(const QMouseEvent* event);
    void Release() { dragging_ = false; }

    // The window's place, size and sidebar, stored at close and brought back at start.
    void Store();
    void Restore();

private:
    QWidget* const window_;
    WMain* const main_;
    WSide* const side_;
    QGridLayout* const grid_;
    QSizeGrip* grip_;
    bool pinned_ = false;
    bool dragging_ = false;
    bool sideOpen_ = true;
    int layoutState_ = -1;
    QPoint dragOrigin_;
};
