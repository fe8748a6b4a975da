/*
 * Finds the Host of a widget through its top-level window; null when that window is not one.
 */
#include "Host.h"

#include <QWidget>

Host* Host::Of(const QWidget* widget) {
    return widget ? dynamic_cast<Host*>(widget->window()) : nullptr;
}
