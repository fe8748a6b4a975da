#pragma once

#include <QWidgetAction>

// A menu entry drawn as a label, so the menu's label rules style it.
class WAction : public QWidgetAction {
    Q_OBJECT
public:
    WAction(const QString& text, QObject* parent);

protected:
    QWidget* createWidget(QWidget* parent) override;
};
