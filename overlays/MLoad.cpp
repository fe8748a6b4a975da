/*
 * Builds the loading overlay's box with a progress ring, plus a message and help button that stay
 * hidden until needed, and hides the overlay until progress arrives; SetProgress either shows the
 * overlay or hands off to Close, whose closed_ flag makes repeated closes do nothing until the
 * next progress.
 */
#include "MLoad.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include "core/Bidi.h"
#include "core/BuildSettings.h"
#include "platform/Platform.h"
#include "widgets/BidiLabel.h"
#include "widgets/OverlayBox.h"
#include "widgets/Shell.h"
#include "widgets/WLoad.h"

MLoad::MLoad(QWidget* parent) : QFrame(parent) {
    QVBoxLayout* layout = OverlayBox::Make(this);
    QWidget* box = layout->parentWidget();
    ring_ = new WLoad(box, 80, 9, 14, QColor(BuildSettings::Get().accent));
    layout->addWidget(ring_, 0, Qt::AlignCenter);
    message_ = new QLabel(box);
    message_->setStyleSheet("font-size: 14px");
    message_->setAlignment(Qt::AlignCenter);
    message_->hide();
    layout->addWidget(message_);
    help_ = new QPushButton(tr("Network Help"), box);
    help_->hide();
    help_->setCursor(Qt::PointingHandCursor);
    layout->addWidget(help_);
    layout->addStretch();
    connect(help_, &QPushButton::clicked, this,
            [] { Platform::Get().OpenUrl(QUrl(Shell::HelpUrl("/player/"))); });
    hide();
}

void MLoad::SetProgress(double fraction, const QString& message) {
    // A fraction of 1 or more means loading is done, so the overlay closes rather than showing a
    // full ring.
    if (fraction >= 1) {
        Close();
        return;
    }
    // Reopens the latch so the next Close hides the overlay again.
    closed_ = false;
    ring_->SetValue(fraction);
    // Laid out in the message's own direction; the address inside it is an isolate of its own.
    BidiLabel::SetText(message_, message);
    message_->setVisible(!message.isEmpty());
    // Help is offered only while a message explains a struggle.
    help_->setVisible(!message.isEmpty());
    show();
}

void MLoad::Close() {
    if (closed_)
        return;
    closed_ = true;
    ring_->SetValue(1);
    hide();
}
