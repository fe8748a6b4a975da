/*
 * Registers the two compiled Qt resource collections, in one call.
 */
#include "Resources.h"

#include <QtGlobal>

void InitResources() {
    // Each argument is a .qrc file's base name, not a string.
    Q_INIT_RESOURCE(resources);
    Q_INIT_RESOURCE(catalogues);
}
