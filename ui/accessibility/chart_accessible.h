#pragma once

#include "ui/accessibility/widget_part_accessible.h"

#include <QAccessibleWidget>

namespace vimtally {

class WeeklyTotalsChart;

// The weekly totals chart reads as a chart, named as the chart names itself, whose one child is
// its caption: the summary the chart keeps as its description ("Last 26 weeks, newest 000450,
// avg 000412, highest 000510"). A reader's review of the screen reads a name only, so the
// caption, lying over the chart, is what it reads where the chart stands; the chart announces
// the caption's change when its bars change.
class ChartAccessible : public QAccessibleWidget {
public:
    explicit ChartAccessible(WeeklyTotalsChart* chart);

    int childCount() const override { return 1; }
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;

private:
    WeeklyTotalsChart* chart() const;

    mutable AccessibleParts<int> caption_;
};

// The chart's caption.
class ChartCaptionAccessible : public WidgetPartAccessible {
public:
    explicit ChartCaptionAccessible(WeeklyTotalsChart* chart);

    bool isValid() const override { return widget() != nullptr; }
    QString text(QAccessible::Text t) const override;
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::StaticText; }
    QAccessible::State state() const override;
};

} // namespace vimtally
