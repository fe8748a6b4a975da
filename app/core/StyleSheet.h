#pragma once

#include <QString>

struct BuildSettings;

// The application style sheet: resources/style.qss with the build's colours in place of its
// @name@ placeholders (names of BuildSettings fields).
class StyleSheet {
public:
    static QString Make(const BuildSettings& b);
};
