#pragma once

#include <QProxyStyle>

// A slider style under which a left click moves the handle straight to the clicked place,
// rather than a page towards it.
class SClickable : public QProxyStyle {
    Q_OBJECT
public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;
};
