#include "WAction.h"

#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>

namespace {
// A label that triggers its action on a left release, as a plain menu item does.
class Entry : public QLabel {
public:
    Entry(const QString& text, QWidgetAction* action, QWidget* parent)
        : QLabel(text, parent), action_(action) {
        setTextFormat(Qt::PlainText);
        setCursor(Qt::PointingHandCursor);
        setMouseTracking(true);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        QLabel::mouseReleaseEvent(event);
        if (event->button() != Qt::LeftButton || !rect().contains(event->pos()))
            return;
        // A widget entry does not close its menu by itself.
        QPointer<QWidgetAction> action = action_;
        for (QWidget* w = parentWidget(); w; w = w->parentWidget())
            if (auto* menu = qobject_cast<QMenu*>(w))
                menu->hide();
        if (action)
            action->trigger();
    }

private:
    QWidgetAction* action_;
};
}  // namespace

WAction::WAction(const QString& text, QObject* parent) : QWidgetAction(parent) {
    setText(text);
}

QWidget* WAction::createWidget(QWidget* parent) {
    return new Entry(text(), this, parent);
}
