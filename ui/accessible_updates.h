#pragma once

#include <QAccessible>
#include <QVariant>

namespace vimtally {

// What our own widgets tell an assistive technology when their name or value changes. Only
// while one listens: otherwise nothing is built or sent, so the program does no extra work.
// A child index names a part that is no widget of its own (a sheet's cell, a status panel).
inline void announceNameChange(QObject* widget, int child = -1) {
    if (!QAccessible::isActive())
        return;
    QAccessibleEvent event(widget, QAccessible::NameChanged);
    if (child >= 0)
        event.setChild(child);
    QAccessible::updateAccessibility(&event);
}

inline void announceValueChange(QObject* widget, const QVariant& value) {
    if (!QAccessible::isActive())
        return;
    QAccessibleValueChangeEvent event(widget, value);
    QAccessible::updateAccessibility(&event);
}

} // namespace vimtally
