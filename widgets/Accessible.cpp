/*
 * Gives chosen widgets a custom accessibility interface, keyed by a role stored as a dynamic
 * property. After Install registers the factory, Qt passes objects to Make, which builds an
 * Interface only for widgets that carry that property. SetExpanded stores the expanded flag that
 * Interface::state reports, and signals a state change when it flips. Announce raises an alert
 * with new text and forwards it to the listener set by SetListener.
 */
#include "Accessible.h"

#include <QAccessibleWidget>
#include <QWidget>

namespace {
constexpr char kRole[] = "qxAccessibleRole";
constexpr char kExpanded[] = "qxAccessibleExpanded";
std::function<void(QWidget*, const QString&)> listener;

class Interface : public QAccessibleWidget {
public:
    Interface(QWidget* widget, QAccessible::Role role) : QAccessibleWidget(widget, role) {}

    // Expandable flags are added only once SetExpanded has stored a value; otherwise the base
    // state is kept.
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        const QVariant expanded = widget()->property(kExpanded);
        if (expanded.isValid()) {
            state.expandable = true;
            state.expanded = expanded.toBool();
            state.collapsed = !expanded.toBool();
        }
        // A row is chosen with Enter, as a button is pressed.
        if (widget()->focusPolicy() & Qt::TabFocus)
            state.focusable = true;
        return state;
    }
};

QAccessibleInterface* Make(const QString&, QObject* object) {
    if (!object || !object->isWidgetType())
        return nullptr;
    const QVariant role = object->property(kRole);
    // Returning null leaves widgets with no stored role to Qt's default handling.
    if (!role.isValid())
        return nullptr;
    return new Interface(static_cast<QWidget*>(object), QAccessible::Role(role.toInt()));
}
}  // namespace

void Accessible::Install() {
    // Repeated calls register the factory only once.
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(Make);
}

void Accessible::SetRole(QWidget* widget, QAccessible::Role role) {
    widget->setProperty(kRole, int(role));
}

void Accessible::SetExpanded(QWidget* widget, bool expanded) {
    const QVariant before = widget->property(kExpanded);
    widget->setProperty(kExpanded, expanded);
    // No event is sent on the first setting or when the value is unchanged; both flags are marked
    // because one turns on and the other off.
    if (before.isValid() && before.toBool() != expanded && QAccessible::isActive()) {
        QAccessible::State changed;
        changed.expanded = true;
        changed.collapsed = true;
        QAccessibleStateChangeEvent event(widget, changed);
        QAccessible::updateAccessibility(&event);
    }
}

void Accessible::Announce(QWidget* widget, const QString& text) {
    // The widget's accessible name is overwritten, so the alert carries the new text.
    widget->setAccessibleName(text);
    QAccessibleEvent event(widget, QAccessible::Alert);
    QAccessible::updateAccessibility(&event);
    if (listener)
        listener(widget, text);
}

void Accessible::SetListener(std::function<void(QWidget*, const QString&)> hears) {
    listener = std::move(hears);
}
