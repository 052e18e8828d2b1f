/*
 * Reads the help box as read-only text rebuilt from its credit lines on each request. One path,
 * from wholeText through shownText to parseHelpLine, feeds both the accessible name and the
 * ReadOnlyText hook, so nothing is kept here that could fall out of step with the box.
 */
#include "ui/accessibility/help_text_accessible.h"

#include "ui/help/help_markup.h"
#include "ui/help/scrolling_credits.h"

namespace vimtally {

HelpTextAccessible::HelpTextAccessible(ScrollingCredits* box)
    : QAccessibleWidget(box, QAccessible::StaticText) {}

ScrollingCredits* HelpTextAccessible::box() const {
    return static_cast<ScrollingCredits*>(widget());
}

QString HelpTextAccessible::shownText(const QStringList& lines) {
    QStringList shown;
    shown.reserve(lines.size());
    for (const QString& line : lines)
        shown.append(parseHelpLine(line).text);
    return shown.join(QLatin1Char('\n'));
}

QString HelpTextAccessible::text(QAccessible::Text t) const {
    // A name set on the widget wins; the full text stands in only while none is set.
    if (t == QAccessible::Name && box()->accessibleName().isEmpty())
        return wholeText();
    return QAccessibleWidget::text(t);
}

QAccessible::State HelpTextAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    state.readOnly = true;
    state.multiLine = true;
    return state;
}

void* HelpTextAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QString HelpTextAccessible::wholeText() const {
    return shownText(box()->credits());
}

} // namespace vimtally
