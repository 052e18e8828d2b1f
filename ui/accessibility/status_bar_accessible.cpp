#include "ui/accessibility/status_bar_accessible.h"

#include "ui/status/status_bar.h"

namespace vimtally {

StatusBarAccessible::StatusBarAccessible(StatusBar* bar)
    : QAccessibleWidget(bar, QAccessible::StatusBar) {}

StatusBarAccessible::~StatusBarAccessible() {
    for (QAccessible::Id id : std::as_const(panelIds_))
        QAccessible::deleteAccessibleInterface(id);
}

StatusBar* StatusBarAccessible::bar() const {
    return static_cast<StatusBar*>(widget());
}

int StatusBarAccessible::childCount() const {
    return bar()->panelCount() + QAccessibleWidget::childCount();
}

QAccessibleInterface* StatusBarAccessible::child(int index) const {
    const int panels = bar()->panelCount();
    if (index < 0)
        return nullptr;
    if (index >= panels)
        return QAccessibleWidget::child(index - panels);
    if (const QAccessible::Id id = panelIds_.value(index))
        return QAccessible::accessibleInterface(id);
    auto* panel = new StatusPanelAccessible(bar(), index);
    panelIds_.insert(index, QAccessible::registerAccessibleInterface(panel));
    return panel;
}

int StatusBarAccessible::indexOfChild(const QAccessibleInterface* child) const {
    if (const auto* panel = dynamic_cast<const StatusPanelAccessible*>(child))
        return panel->parent() && panel->parent()->object() == bar() ? panel->index() : -1;
    const int index = QAccessibleWidget::indexOfChild(child);
    return index < 0 ? -1 : bar()->panelCount() + index;
}

// The carried widgets lie over the panels, so they are looked for first.
QAccessibleInterface* StatusBarAccessible::childAt(int x, int y) const {
    if (QAccessibleInterface* carried = QAccessibleWidget::childAt(x, y))
        return carried;
    const QPoint local = bar()->mapFromGlobal(QPoint(x, y));
    for (int i = 0; i < bar()->panelCount(); ++i)
        if (bar()->panelRect(i).contains(local))
            return child(i);
    return nullptr;
}

StatusPanelAccessible::StatusPanelAccessible(StatusBar* bar, int index)
    : bar_(bar), index_(index) {}

bool StatusPanelAccessible::isValid() const {
    return bar_ && index_ < bar_->panelCount();
}

QWindow* StatusPanelAccessible::window() const {
    return bar_ ? bar_->window()->windowHandle() : nullptr;
}

QAccessibleInterface* StatusPanelAccessible::parent() const {
    return QAccessible::queryAccessibleInterface(bar_);
}

// The panel's text, without the blanks that set it off from the bevel.
QString StatusPanelAccessible::text(QAccessible::Text t) const {
    if (t != QAccessible::Name || !bar_)
        return {};
    return bar_->panelText(index_).trimmed();
}

QRect StatusPanelAccessible::rect() const {
    if (!bar_)
        return {};
    const QRect local = bar_->panelRect(index_);
    return QRect(bar_->mapToGlobal(local.topLeft()), local.size());
}

QAccessible::State StatusPanelAccessible::state() const {
    QAccessible::State state;
    state.readOnly = true;
    if (!bar_ || !bar_->isVisible())
        state.invisible = true;
    return state;
}

} // namespace vimtally
