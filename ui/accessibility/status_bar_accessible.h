#pragma once

#include "ui/accessibility/widget_part_accessible.h"

#include <QAccessibleWidget>

namespace vimtally {

class StatusBar;

// The status bar: its panels come first, each a static text showing the panel's text (the date,
// the time), then the widgets it carries, which speak for themselves.
class StatusBarAccessible : public QAccessibleWidget {
public:
    explicit StatusBarAccessible(StatusBar* bar);

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;

private:
    StatusBar* bar() const;

    mutable AccessibleParts<int> panels_;
};

// One panel of a status bar.
class StatusPanelAccessible : public WidgetPartAccessible {
public:
    StatusPanelAccessible(StatusBar* bar, int index);

    int index() const { return index_; }

    bool isValid() const override;
    QString text(QAccessible::Text t) const override;
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::StaticText; }
    QAccessible::State state() const override;

private:
    StatusBar* bar() const;

    int index_;
};

} // namespace vimtally
