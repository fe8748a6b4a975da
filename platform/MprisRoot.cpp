/*
 * Exposes the root media player interface; Raise restores the window from minimized, shows it and
 * brings it forward, and does nothing once the window is gone.
 */
#include "platform/MprisRoot.h"

MprisRoot::MprisRoot(QObject* parent, QWidget* window) : QDBusAbstractAdaptor(parent), window_(window) {}

void MprisRoot::Raise() {
    if (!window_)
        return;
    if (window_->isMinimized())
        window_->setWindowState(window_->windowState() & ~Qt::WindowMinimized);
    window_->show();
    window_->raise();
    window_->activateWindow();
}
