#pragma once

#include <QWidget>

class QLabel;

// What the player area shows while nothing is open: the build's logo and the version.
class WLogo : public QWidget {
    Q_OBJECT
public:
    explicit WLogo(QWidget* parent = nullptr);

    QLabel* Version() const { return version_; }

private:
    QLabel* version_;
};
