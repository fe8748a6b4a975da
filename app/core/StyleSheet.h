#pragma once

#include <QString>

struct BuildSettings;

// The application style sheet with the build's colours inserted.
class StyleSheet {
public:
    static QString Make(const BuildSettings& b);
};
