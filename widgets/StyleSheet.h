#pragma once

#include <QColor>
#include <QString>

struct BuildSettings;

// The application style sheet: resources/style.qss with the build's colours in place of its
// @name@ placeholders (names of BuildSettings fields, and the readable shades made from them).
class QLineEdit;

class StyleSheet {
public:
    static QString Make(const BuildSettings& b);
    // A style sheet's text colour also paints the placeholder at full strength; this dims it to
    // the field's text colour at kPlaceholder opacity, still readable on the style's backgrounds.
    static void DimPlaceholder(QLineEdit* field);
    static constexpr double kPlaceholder = 0.6;

    // WCAG contrast of two opaque colours, 1 to 21.
    static double Contrast(const QColor& a, const QColor& b);
    // Black or white, whichever reads better on the background.
    static QColor TextOn(const QColor& background);
    // The colour moved toward black or white (away from `against`) just until it reaches the ratio
    // with `against`; unchanged when it already does.
    static QColor Shade(const QColor& colour, const QColor& against, double ratio);
    // The style's background of dialogs, behind their error lines.
    static constexpr const char* kDialog = "#222";
    // The focus ring on the dark surfaces (sidebar, its head, the active row, dialogs, the
    // player): the brand's accent where it reads on all of them, else the sidebar's text colour.
    static QColor Focus(const BuildSettings& b);
    // The focus ring on a light control face (a combo box, an overlay's button): the accent
    // deepened until it reads on the lightest face, #DDD.
    static QColor FocusOnLight(const BuildSettings& b);
    static constexpr const char* kLightFace = "#DDD";

    // Text needs this much contrast with what is behind it, icons and state marks this much.
    static constexpr double kText = 4.5;
    static constexpr double kIcon = 3.0;
};
