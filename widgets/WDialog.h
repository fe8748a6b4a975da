#pragma once

#include <QDialog>
#include <QPoint>
#include <functional>

class QHBoxLayout;
class QLabel;
class QVBoxLayout;

// The program's one dialog: a frameless dark box with an optional title, a body and a row
// of equal buttons, each running an action. Calls chain:
//   (new WDialog(this))->SetTitle(t)->AddButton(tr("OK"), action)->SetMessage(text, true);
class WDialog : public QDialog {
    Q_OBJECT
public:
    explicit WDialog(QWidget* parent = nullptr);

    WDialog* SetTitle(const QString& text);
    WDialog* SetContent(QWidget* widget);
    WDialog* SetMessage(const QString& text, bool open);
    // A click closes the dialog (deleting it afterwards) and then runs the action; with
    // closes false it only runs the action, for dialogs that report back in place.
    WDialog* AddButton(const QString& text, std::function<void()> action = {}, bool closes = true);

    QWidget* Content() const { return content_; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QWidget* content_;
    QLabel* head_;
    QVBoxLayout* layout_;
    QHBoxLayout* buttons_;
    bool dragging_ = false;
    QPoint dragOrigin_;
};
