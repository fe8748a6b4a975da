#pragma once

#include <QPushButton>

// A flat icon button with a tooltip and a fixed size. Tab reaches it (a click does not move the
// focus to it), Enter or Space presses it, and a screen reader names it by its tooltip.
class BButton : public QPushButton {
    Q_OBJECT
public:
    // icon: name of ":/img/<icon>.svg"; s: icon size; w x h (h 0 = w); p: bottom padding (0 none).
    BButton(const QString& icon, const QString& tooltip, int s, int w, int h = 0, int p = 0,
            QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
