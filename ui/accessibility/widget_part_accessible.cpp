/*
 * Ties a part to its widget through a guarded pointer, so window and parent become null once the
 * widget is gone.
 */
#include "ui/accessibility/widget_part_accessible.h"

#include <QWindow>

namespace vimtally {

QWindow* WidgetPartAccessible::window() const {
    return widget_ ? widget_->window()->windowHandle() : nullptr;
}

QAccessibleInterface* WidgetPartAccessible::parent() const {
    return QAccessible::queryAccessibleInterface(widget_.data());
}

QRect WidgetPartAccessible::onScreen(const QWidget* in, const QRect& local) {
    if (local.isEmpty())
        return {};
    return QRect(in->mapToGlobal(local.topLeft()), local.size());
}

QAccessible::State NoCellAccessible::state() const {
    QAccessible::State state;
    state.invisible = true;
    state.offscreen = true;
    state.readOnly = true;
    return state;
}

void* NoCellAccessible::interface_cast(QAccessible::InterfaceType type) {
    // The cell interface is a second base with its own address, so the cast must come before the
    // pointer turns into void*.
    if (type == QAccessible::TableCellInterface)
        return static_cast<QAccessibleTableCellInterface*>(this);
    return nullptr;
}

} // namespace vimtally
