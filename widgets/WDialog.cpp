/*
 * Builds a frameless modal dialog as a stack of a hidden title label, a content widget and a
 * button row, and lets the left mouse button drag it. The setters return the dialog, so a caller
 * fills it and opens it in one expression, with SetMessage able to open it. A button click
 * schedules deletion and closes the dialog before running its action.
 */
#include "WDialog.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

WDialog::WDialog(QWidget* parent) : QDialog(parent) {
    setWindowModality(Qt::ApplicationModal);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setMinimumSize(330, 100);

    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);

    head_ = new QLabel(this);
    head_->setObjectName("head");
    head_->hide();
    layout_->addWidget(head_);

    content_ = new QWidget(this);
    layout_->addWidget(content_);

    auto* frame = new QFrame(this);
    frame->setObjectName("btns");
    buttons_ = new QHBoxLayout(frame);
    buttons_->setContentsMargins(0, 0, 0, 0);
    buttons_->setSpacing(1);
    layout_->addWidget(frame);

    // Centres on the parent's top-level window, using the size the dialog has now, before any
    // content is set.
    if (parent) {
        QWidget* top = parent->window();
        const QPoint centre = top->mapToGlobal(top->rect().center());
        move(centre - rect().center());
    }
}

WDialog* WDialog::SetTitle(const QString& text) {
    head_->setText(text);
    head_->show();
    return this;
}

WDialog* WDialog::SetContent(QWidget* widget) {
    // The layout item that held the old content is deleted at once; the old widget goes when
    // control returns to the event loop.
    QLayoutItem* old = layout_->replaceWidget(content_, widget, Qt::FindChildrenRecursively);
    delete old;
    content_->deleteLater();
    content_ = widget;
    return this;
}

WDialog* WDialog::SetMessage(const QString& text, bool open) {
    // Shown as rich text inside a div, so markup in the text is rendered.
    auto* label = new QLabel("<div>" + text + "</div>", this);
    label->setTextFormat(Qt::RichText);
    label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    label->setStyleSheet("font-size: 14px; margin: 0; padding: 20px; line-height: 2.5");
    label->setWordWrap(true);
    label->setMinimumHeight(80);
    SetContent(label);
    if (open)
        QDialog::open();
    // Fixed after opening, at the label's height plus 40.
    setFixedHeight(label->height() + 40);
    return this;
}

WDialog* WDialog::AddButton(const QString& text, std::function<void()> action, bool closes) {
    auto* button = new QPushButton(text, this);
    // Enter in a field of the dialog must never click a button it did not aim at.
    button->setAutoDefault(false);
    button->setDefault(false);
    buttons_->addWidget(button);
    connect(button, &QPushButton::clicked, this, [this, action = std::move(action), closes] {
        if (closes) {
            // Deletion is deferred, so the dialog and the captured action stay alive while the
            // action runs below.
            deleteLater();
            close();
        }
        if (action)
            action();
    });
    return this;
}

void WDialog::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        dragging_ = true;
        dragOrigin_ = event->globalPos();
    }
    QDialog::mousePressEvent(event);
}

void WDialog::mouseMoveEvent(QMouseEvent* event) {
    if (dragging_) {
        // Each move adds the pointer's travel since the last event.
        move(pos() + event->globalPos() - dragOrigin_);
        dragOrigin_ = event->globalPos();
    }
    QDialog::mouseMoveEvent(event);
}

void WDialog::mouseReleaseEvent(QMouseEvent* event) {
    dragging_ = false;
    QDialog::mouseReleaseEvent(event);
}
