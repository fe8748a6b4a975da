#pragma once

#include <QString>

namespace TestEnv {
// Points HOME and the XDG folders at a fresh temporary folder, so the test never sees
// the user's real store or documents. Must run before the application object exists.
QString Isolate();
// The temporary folder Isolate() made.
QString Root();
// Points the data folder (and so the store) at a new empty folder under Root().
QString FreshDataFolder();
}  // namespace TestEnv
