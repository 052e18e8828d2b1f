/*
 * Presents the bar to assistive technology as one run of children: indexes below panelCount() are
 * panels, and the widgets follow, shifted up by that count. child(), indexOfChild() and childAt()
 * all keep to this numbering. A panel's interface is made on first request and kept by index, and
 * it asks the bar for text and geometry at each call.
 */
#include "ui/accessibility/status_bar_accessible.h"

#include "ui/status/status_bar.h"

namespace vimtally {

StatusBarAccessible::StatusBarAccessible(StatusBar* bar)
    : QAccessibleWidget(bar, QAccessible::StatusBar) {}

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
    return panels_.part(index, [this, index] { return new StatusPanelAccessible(bar(), index); });
}

int StatusBarAccessible::indexOfChild(const QAccessibleInterface* child) const {
    // A panel of another bar must not match here, since its index would name one of this bar's own
    // panels.
    if (const auto* panel = dynamic_cast<const StatusPanelAccessible*>(child))
        return panel->parent() && panel->parent()->object() == bar() ? panel->index() : -1;
    const int index = QAccessibleWidget::indexOfChild(child);
    // With 3 panels, carried widget 1 is child 4. The -1 has to be kept apart, or 3 + -1 would
    // name panel 2.
    return index < 0 ? -1 : bar()->panelCount() + index;
}

// The carried widgets lie over the panels, so they are looked for first.
QAccessibleInterface* StatusBarAccessible::childAt(int x, int y) const {
    if (QAccessibleInterface* carried = QAccessibleWidget::childAt(x, y))
        return carried;
    // The point comes in screen coordinates, while panelRect() is compared in the bar's own.
    const QPoint local = bar()->mapFromGlobal(QPoint(x, y));
    for (int i = 0; i < bar()->panelCount(); ++i)
        if (bar()->panelRect(i).contains(local))
            return child(i);
    return nullptr;
}

StatusPanelAccessible::StatusPanelAccessible(StatusBar* bar, int index)
    : WidgetPartAccessible(bar), index_(index) {}

StatusBar* StatusPanelAccessible::bar() const {
    return static_cast<StatusBar*>(widget());
}

bool StatusPanelAccessible::isValid() const {
    // A kept panel can outlast its place when panelCount() drops; text() and rect() then answer
    // empty.
    return bar() && index_ < bar()->panelCount();
}

// The panel's text, without the blanks that set it off from the bevel.
QString StatusPanelAccessible::text(QAccessible::Text t) const {
    if (t != QAccessible::Name || !isValid())
        return {};
    return bar()->panelText(index_).trimmed();
}

QRect StatusPanelAccessible::rect() const {
    return isValid() ? onScreen(bar(), bar()->panelRect(index_)) : QRect();
}

QAccessible::State StatusPanelAccessible::state() const {
    QAccessible::State state;
    state.readOnly = true;
    if (!bar() || !bar()->isVisible())
        state.invisible = true;
    return state;
}

} // namespace vimtally
