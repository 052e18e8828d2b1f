#include "ui/accessibility/outlined_label_accessible.h"

#include "ui/controls/outlined_label.h"

namespace vimtally {

OutlinedLabelAccessible::OutlinedLabelAccessible(OutlinedLabel* label)
    : QAccessibleWidget(label, QAccessible::StaticText) {}

OutlinedLabel* OutlinedLabelAccessible::label() const {
    return static_cast<OutlinedLabel*>(widget());
}

QString OutlinedLabelAccessible::text(QAccessible::Text t) const {
    if (t == QAccessible::Name && label()->accessibleName().isEmpty())
        return label()->text();
    return QAccessibleWidget::text(t);
}

void* OutlinedLabelAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QString OutlinedLabelAccessible::wholeText() const {
    return label()->text();
}

} // namespace vimtally
