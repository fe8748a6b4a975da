#pragma once

#include <QFrame>
#include <QIcon>

class BButton;
class QPushButton;

// The title bar along the top of the player area: the application button, and the window's
// own buttons, since the window has no frame of the system's.
class WHead : public QFrame {
    Q_OBJECT
public:
    explicit WHead(QWidget* parent = nullptr);

    // "Normalize" stands in for whichever of "Maximize" and "Full Screen" is in effect.
    void SetWindowState(bool maximized, bool fullScreen);
    void SetPinned(bool pinned);
    // The publisher's site: the help base without its first label and its language.
    static QString SiteAddress(const QString& helpBase);

    QPushButton* AppButton() const { return app_; }
    BButton* PinButton() const { return pin_; }
    BButton* MinButton() const { return min_; }
    BButton* MaxButton() const { return max_; }
    BButton* NormButton() const { return norm_; }
    BButton* FullButton() const { return full_; }
    BButton* CloseButton() const { return close_; }

private:
    QPushButton* app_;
    BButton* pin_;
    BButton* min_;
    BButton* max_;
    BButton* norm_;
    BButton* full_;
    BButton* close_;
    const QIcon pinIcon_;
    const QIcon pinOnIcon_;
};
