#include "MNext.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "widgets/Accessible.h"
#include "widgets/OverlayBox.h"

namespace {
// Long enough to read the next lesson's name and reach Cancel, short enough not to wait for.
constexpr int kCountdown = 5;
}  // namespace

MNext::MNext(QWidget* parent) : QFrame(parent) {
    setObjectName("next");
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet("#next {background: #000}");
    setFocusPolicy(Qt::StrongFocus);
    Accessible::SetRole(this, QAccessible::AlertMessage);

    QVBoxLayout* layout = OverlayBox::Make(this);
    QWidget* box = layout->parentWidget();
    title_ = new QLabel(box);
    title_->setAlignment(Qt::AlignCenter);
    title_->setStyleSheet("font-size: 14px");
    layout->addWidget(title_);
    name_ = new QLabel(box);
    // Course names are the publisher's text: never markup.
    name_->setTextFormat(Qt::PlainText);
    name_->setWordWrap(true);
    name_->setAlignment(Qt::AlignCenter);
    name_->setStyleSheet("font-size: 16px; font-weight: bold");
    layout->addWidget(name_);
    count_ = new QLabel(box);
    count_->setAlignment(Qt::AlignCenter);
    layout->addWidget(count_);

    QHBoxLayout* btnLayout = OverlayBox::AddButtons(layout);
    QWidget* btns = btnLayout->parentWidget();
    play_ = new QPushButton(btns);
    cancel_ = new QPushButton(btns);
    for (QPushButton* b : {play_, cancel_}) {
        b->setFocusPolicy(Qt::NoFocus);  // Enter and Escape belong to the card
        btnLayout->addWidget(b);
    }
    layout->addStretch();

    timer_ = new QTimer(this);
    timer_->setInterval(1000);
    connect(timer_, &QTimer::timeout, this, &MNext::Tick);
    connect(play_, &QPushButton::clicked, this, [this] {
        timer_->stop();
        emit Accepted();
    });
    connect(cancel_, &QPushButton::clicked, this, [this] {
        timer_->stop();
        emit Cancelled();
    });
    hide();
}

void MNext::Show(Mode mode, const QString& name) {
    mode_ = mode;
    remaining_ = mode == Next ? kCountdown : 0;
    switch (mode) {
        case Next:
            title_->setText(tr("Next Lesson"));
            play_->setText(tr("Play Now"));
            cancel_->setText(tr("Cancel"));
            break;
        case Exam:
            title_->setText(tr("Next Exam"));
            play_->setText(tr("Go to Exam"));
            cancel_->setText(tr("Cancel"));
            break;
        case Complete:
            title_->setText(tr("Course Complete"));
            cancel_->setText(tr("Close"));
            break;
    }
    name_->setText(mode == Complete ? tr("Course Complete.") : name);
    play_->setVisible(mode != Complete);
    count_->setVisible(mode == Next);
    ShowCount();
    if (mode == Next)
        timer_->start();
    else
        timer_->stop();
    setFocus();
    // Read out as the card appears: what comes next, and what Enter and Escape do with it.
    QStringList said{title_->text(), name_->text()};
    if (mode == Next)
        said << count_->text();
    said << (play_->isVisibleTo(this) ? play_->text() + ": " + QCoreApplication::translate("WKeys", "Enter")
                                      : QString())
         << cancel_->text() + ": " + QCoreApplication::translate("WKeys", "Esc");
    said.removeAll(QString());
    Accessible::Announce(this, said.join(". "));
}

void MNext::ShowCount() {
    count_->setText(tr("Next In %1.").arg(remaining_));
}

void MNext::Tick() {
    // Only while counting: a card cancelled or taken away counts no further.
    if (!timer_->isActive())
        return;
    --remaining_;
    ShowCount();
    if (remaining_ == 0)
        play_->click();
}

bool MNext::Key(int key) {
    switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            (play_->isVisibleTo(this) ? play_ : cancel_)->click();
            return true;
        case Qt::Key_Escape:
            cancel_->click();
            return true;
        default:
            return false;
    }
}

void MNext::keyPressEvent(QKeyEvent* event) {
    if (Key(event->key()))
        event->accept();
    else
        QFrame::keyPressEvent(event);
}

void MNext::hideEvent(QHideEvent* event) {
    // A card taken away by anything else (another item opened, the course closed) counts no more.
    timer_->stop();
    QFrame::hideEvent(event);
}
