/*
 * Exposes a HotLabel as a link whose value is its url and whose press action opens it.
 */
#include "ui/accessibility/hot_label_accessible.h"

#include "ui/controls/hot_label.h"

namespace vimtally {

HotLabelAccessible::HotLabelAccessible(HotLabel* link)
    : QAccessibleWidget(link, QAccessible::Link) {}

HotLabel* HotLabelAccessible::link() const {
    return static_cast<HotLabel*>(widget());
}

QString HotLabelAccessible::text(QAccessible::Text t) const {
    // The value stays the address even when a set name replaces it as the name, so a renamed link
    // still tells where it leads.
    if ((t == QAccessible::Name && link()->accessibleName().isEmpty()) || t == QAccessible::Value)
        return link()->url();
    return QAccessibleWidget::text(t);
}

QAccessible::State HotLabelAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    state.linked = true;
    return state;
}

QStringList HotLabelAccessible::actionNames() const {
    // doAction must go on handling each name added here, as the base knows nothing of open().
    return QStringList(pressAction()) + QAccessibleWidget::actionNames();
}

void HotLabelAccessible::doAction(const QString& actionName) {
    if (actionName == pressAction())
        link()->open();
    else
        QAccessibleWidget::doAction(actionName);
}

} // namespace vimtally
