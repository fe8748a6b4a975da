#pragma once

#include <QWidget>

class WDialog;

// The sheet of every key and mouse gesture the player answers, in the interface's language.
class WKeys : public QWidget {
    Q_OBJECT
public:
    explicit WKeys(QWidget* parent = nullptr);

    // The sheet in a dialog, not yet shown.
    static WDialog* Make(QWidget* parent);
    // The same over the window; Escape or its button closes it.
    static WDialog* Open(QWidget* parent);
};
