#pragma once

#include "ui/accessibility/widget_part_accessible.h"

#include <QAccessibleWidget>
#include <QMetaObject>

namespace vimtally {

class WeeklyTotalsChart;

// The weekly totals chart reads as a chart, named as the chart names itself, whose one child is
// its caption: the weeks and the average its bands show ("Last 26 weeks, avg 000412"). A reader's
// review of the screen reads a name only, so the caption, lying over the chart, is what it
// reads where the chart stands. The caption announces its change when the bars change.
class ChartAccessible : public QAccessibleWidget {
public:
    explicit ChartAccessible(WeeklyTotalsChart* chart);
    ~ChartAccessible() override;

    int childCount() const override { return 1; }
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;

private:
    WeeklyTotalsChart* chart() const;

    mutable AccessibleParts<int> caption_;
    QMetaObject::Connection barChanges_;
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
