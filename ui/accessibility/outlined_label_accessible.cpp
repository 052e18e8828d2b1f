#include "ui/accessibility/outlined_label_accessible.h"

#include "ui/controls/outlined_label.h"

namespace vimtally {

OutlinedLabelAccessible::OutlinedLabelAccessible(OutlinedLabel* label)
    : QAccessibleWidget(label, QAccessible::StaticText) {}

OutlinedLabel* OutlinedLabelAccessible::label() const {
    return static_cast<OutlinedLabel*>(widget());
}

// A read-out its page names (the week score, the running total) reads as its name and what it
// shows, "Week score 000030": a reader's review of the screen speaks only the name of a label,
// and the number alone would not say what it counts.
QString OutlinedLabelAccessible::text(QAccessible::Text t) const {
    if (t != QAccessible::Name)
        return QAccessibleWidget::text(t);
    const QString name = label()->accessibleName();
    return name.isEmpty() ? label()->text() : name + QLatin1Char(' ') + label()->text();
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
