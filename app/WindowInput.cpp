#include "WindowInput.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include "app/CourseSession.h"
#include "app/PlaybackControl.h"
#include "app/WindowChrome.h"
#include "engine/Captions.h"
#include "library/WSide.h"
#include "overlays/MError.h"
#include "overlays/MExam.h"
#include "overlays/MNext.h"
#include "overlays/MText.h"
#include "overlays/WKeys.h"
#include "player/WMain.h"

namespace {
// A field the learner types in keeps every key: none of them is the window's then.
bool Typing(QWidget* focus) {
    if (auto* edit = qobject_cast<QTextEdit*>(focus))
        return !edit->isReadOnly();
    if (auto* edit = qobject_cast<QPlainTextEdit*>(focus))
        return !edit->isReadOnly();
    return qobject_cast<QLineEdit*>(focus) || qobject_cast<QAbstractSpinBox*>(focus);
}
}  // namespace

namespace {
// The exam page's own keys are the page's alone.
bool InExam(QWidget* focus) {
    for (QWidget* w = focus; w; w = w->parentWidget())
        if (qobject_cast<MExam*>(w))
            return true;
    return false;
}
}  // namespace

bool WindowInput::PlayerHasKeys() const {
    QWidget* focus = QApplication::focusWidget();
    if (!focus || focus == window_)
        return true;
    // The article and the exam pages lie in the player area but keep their keys: the arrows and
    // Space scroll the article, Enter and Space answer the exam.
    for (QWidget* w = focus; w && w != main_; w = w->parentWidget())
        if (qobject_cast<MExam*>(w) || qobject_cast<MText*>(w))
            return false;
    return main_->isAncestorOf(focus);
}

WindowInput::WindowInput(QWidget* window, WMain* main, WSide* side, PlaybackControl* playback,
                         CourseSession* session, WindowChrome* chrome)
    : QObject(window),
      window_(window),
      main_(main),
      side_(side),
      playback_(playback),
      session_(session),
      chrome_(chrome) {
    window->installEventFilter(this);
    main->installEventFilter(this);
}

void WindowInput::Do(KeyMap::Action action) {
    using A = KeyMap::Action;
    switch (action) {
        case A::PlayPause:
            main_->Chrome(true);
            playback_->Play(Engine::PlayRequest::Toggle);
            break;
        case A::Back:
            playback_->SeekBy(-KeyMap::kSeekStep);
            break;
        case A::Ahead:
            playback_->SeekBy(KeyMap::kSeekStep);
            break;
        case A::GainUp:
            playback_->StepGain(1);
            break;
        case A::GainDown:
            playback_->StepGain(-1);
            break;
        case A::Slower:
            playback_->StepRate(-1);
            break;
        case A::Faster:
            playback_->StepRate(1);
            break;
        case A::FullScreen:
            chrome_->ToggleFullScreen();
            break;
        case A::Captions:
            if (!main_->CaptionsModel()->Tracks().isEmpty())
                main_->CaptionsModel()->Toggle();
            break;
        case A::Note:
            main_->Chrome(true);
            session_->AddNote();
            break;
        case A::Pin:
            chrome_->Pin();
            break;
        case A::Keys:
            WKeys::Open(window_);
            break;
        case A::Escape:
        case A::MoveWindow:
        case A::None:
            break;
    }
}

bool WindowInput::Key(QKeyEvent* event) {
    if (Typing(window_->focusWidget()))
        return false;
    // Keys the sidebar's lists, the article or the exam left unused are not the player's: Enter
    // on a course must never turn full screen on. Escape still leaves full screen or goes back.
    // Enter presses a focused button as Space does; outside a dialog Qt's buttons leave it alone.
    QWidget* focus = QApplication::focusWidget();
    auto* button = qobject_cast<QAbstractButton*>(focus);
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && button && button->isEnabled() &&
        !InExam(focus)) {
        button->click();
        return true;
    }
    const bool player = PlayerHasKeys();
    if (!player && KeyMap::ForKey(event->key()) != KeyMap::Action::Escape)
        return false;
    main_->Chrome(true);
    // While the next-lesson card shows, Enter and Escape are its own.
    if (main_->NextCard()->isVisible() && main_->NextCard()->Key(event->key()))
        return true;
    const KeyMap::Action action = KeyMap::ForKey(event->key());
    if (action == KeyMap::Action::Escape) {
        if (window_->isFullScreen())
            window_->showNormal();
        else if (main_->ErrorOverlay()->isVisible())
            main_->ShowError(0, 0, QString());
        else if (!side_->Back())
            return false;
    } else if (action == KeyMap::Action::None) {
        return false;
    }
    Do(action);
    return true;
}

bool WindowInput::eventFilter(QObject* watched, QEvent* event) {
    using G = KeyMap::Gesture;
    if (watched == window_) {
        if (event->type() == QEvent::KeyPress)
            return Key(static_cast<QKeyEvent*>(event));
        if (event->type() != QEvent::MouseButtonRelease)
            return false;
        // The mouse's back and forward buttons, anywhere in the window.
        const Qt::MouseButton button = static_cast<QMouseEvent*>(event)->button();
        if (button != Qt::BackButton && button != Qt::ForwardButton)
            return false;
        Do(KeyMap::ForGesture(button == Qt::BackButton ? G::BackButton : G::ForwardButton));
        return true;
    }
    if (watched != main_)
        return false;
    switch (event->type()) {
        case QEvent::MouseButtonPress:
            // A click on the picture gives the player its keys back from the sidebar.
            if (QWidget* focus = QApplication::focusWidget(); focus && !main_->isAncestorOf(focus))
                window_->setFocus(Qt::MouseFocusReason);
            chrome_->Press(static_cast<QMouseEvent*>(event));
            return true;
        case QEvent::MouseButtonRelease:
            chrome_->Release();
            if (static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton)
                Do(KeyMap::ForGesture(G::MiddleClick));
            return true;
        case QEvent::MouseButtonDblClick:
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
                Do(KeyMap::ForGesture(G::DoubleClick));
            return true;
        case QEvent::MouseMove:
            chrome_->Move(static_cast<QMouseEvent*>(event));
            return true;
        case QEvent::Wheel:
            playback_->StepGain(static_cast<QWheelEvent*>(event)->angleDelta().y() > 0 ? 1 : -1);
            return true;
        case QEvent::HoverMove:
            main_->Chrome(true);
            return true;
        case QEvent::Resize: {
            const QSize size = static_cast<QResizeEvent*>(event)->size();
            const qreal ratio = window_->devicePixelRatioF();
            playback_->CurrentEngine().SetSize(qRound(size.width() * ratio), qRound(size.height() * ratio));
            return false;
        }
        default:
            return false;
    }
}
