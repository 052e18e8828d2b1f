/*
 * Gives the weekly totals chart an accessibility interface with one child, a caption that covers
 * the whole chart and reads the chart's accessible description. The caption stores no text, so it
 * gives the description as it stands when asked.
 */
#include "ui/accessibility/chart_accessible.h"

#include "ui/chart/weekly_totals_chart.h"

namespace vimtally {

ChartAccessible::ChartAccessible(WeeklyTotalsChart* chart)
    : QAccessibleWidget(chart, QAccessible::Chart) {}

WeeklyTotalsChart* ChartAccessible::chart() const {
    return static_cast<WeeklyTotalsChart*>(widget());
}

QAccessibleInterface* ChartAccessible::child(int index) const {
    if (index != 0)
        return nullptr;
    return caption_.part(0, [this] { return new ChartCaptionAccessible(chart()); });
}

// Matched by pointer, which rests on child(0) returning the same caption each time.
int ChartAccessible::indexOfChild(const QAccessibleInterface* child) const {
    return child && child == this->child(0) ? 0 : -1;
}

QAccessibleInterface* ChartAccessible::childAt(int x, int y) const {
    return rect().contains(x, y) ? child(0) : nullptr;
}

ChartCaptionAccessible::ChartCaptionAccessible(WeeklyTotalsChart* chart)
    : WidgetPartAccessible(chart) {}

QString ChartCaptionAccessible::text(QAccessible::Text t) const {
    if (t != QAccessible::Name || !widget())
        return {};
    // The chart keeps its summary as its description.
    return widget()->accessibleDescription();
}

QRect ChartCaptionAccessible::rect() const {
    return widget() ? onScreen(widget(), widget()->rect()) : QRect();
}

// The caption has no visibility of its own: it counts as invisible once the chart is hidden or
// gone.
QAccessible::State ChartCaptionAccessible::state() const {
    QAccessible::State state;
    state.readOnly = true;
    if (!widget() || !widget()->isVisible())
        state.invisible = true;
    return state;
}

} // namespace vimtally
