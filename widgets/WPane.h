#pragma once

#include <QWidget>

class BButton;
class QHBoxLayout;
class QLabel;
class QScrollArea;
class QVBoxLayout;

// A sidebar screen: a coloured head with a back button and a title, and a scrolling body.
class WPane : public QWidget {
    Q_OBJECT
public:
    explicit WPane(QWidget* parent = nullptr);

    QLabel* Title() const { return title_; }
    BButton* Back() const { return back_; }
    QHBoxLayout* HeadRow() const { return headRowLayout_; }
    QScrollArea* Scroll() const { return scroll_; }
    QWidget* Content() const { return content_; }
    // Puts a new content widget into the scroll area; the old one is deleted later.
    void SetContent(QWidget* content);

protected:
    QVBoxLayout* main_;
    QVBoxLayout* head_;
    QWidget* headRow_;
    QHBoxLayout* headRowLayout_;
    QLabel* title_;
    BButton* back_;
    QScrollArea* scroll_;
    QWidget* content_;
};
