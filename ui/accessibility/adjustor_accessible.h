#pragma once

#include "ui/accessibility/widget_part_accessible.h"

#include <QAccessibleWidget>
#include <QMetaObject>

namespace vimtally {

class Adjustor;
class AdjustorArrow;

// The speed adjustor reads as a spin box, named by its page, with its position as value. Setting
// the value, or the increase and decrease actions (a fine step), request a position as its arrows
// do: one outside the range is ignored.
//
// Its children are its four arrows and, where the number box shows the position, a caption that
// reads the name with the position ("Scroll speed 10"): a reader's review of the screen reads
// names and texts, never a value. The number box itself is left out, as Qt leaves out a spin
// box's line edit. The box is filled anew when its page is built and at every key release, and
// a reader that finds it in its tree follows those caret moves: it takes the box for the focus
// in silence before the box's focus event arrives, which then changes nothing and goes unspoken
// (Orca: "10" alone, never the name). A reader ignores an object its parent does not list; the
// adjustor takes the focus its box is given instead (followAdjustorFocus()).
class AdjustorAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit AdjustorAccessible(Adjustor* adjustor);
    ~AdjustorAccessible() override;

    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;

    QVariant currentValue() const override;
    void setCurrentValue(const QVariant& value) override;
    QVariant maximumValue() const override;
    QVariant minimumValue() const override;
    QVariant minimumStepSize() const override;

    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;

    // The caption's place among the children, after the four arrows.
    static constexpr int captionIndex = 4;

private:
    Adjustor* adjustor() const;
    QWidget* arrow(int index) const;

    mutable AccessibleParts<int> caption_;
    QMetaObject::Connection positionChanges_;
};

// What an adjustor's number box shows, read with the adjustor's name: "Scroll speed 10".
class AdjustorCaptionAccessible : public WidgetPartAccessible {
public:
    explicit AdjustorCaptionAccessible(Adjustor* adjustor);

    bool isValid() const override { return widget() != nullptr; }
    QString text(QAccessible::Text t) const override;
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::StaticText; }
    QAccessible::State state() const override;

private:
    Adjustor* adjustor() const;
};

// An arrow of the adjustor: a button named by its hint ("Fine Adjustment", "Coarse Adjustment")
// and described by its direction, whose press action steps as a click does.
class AdjustorArrowAccessible : public QAccessibleWidget {
public:
    explicit AdjustorArrowAccessible(AdjustorArrow* arrow);

    QString text(QAccessible::Text t) const override;

    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;

private:
    AdjustorArrow* arrow() const;
};

// When an adjustor's number box takes the keyboard, a listening reader is told that the adjustor
// has the focus, after Qt's own event for the box. Once, after the application exists.
void followAdjustorFocus();

} // namespace vimtally
