#pragma once

#include <QAccessibleWidget>

namespace vimtally {

class Adjustor;
class AdjustorArrow;

// The speed adjustor reads as a spin box with its position as value. Setting the value, or the
// increase and decrease actions (a fine step), request a position as its arrows do: one outside
// the range is ignored.
class AdjustorAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit AdjustorAccessible(Adjustor* adjustor);

    QString text(QAccessible::Text t) const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    QVariant currentValue() const override;
    void setCurrentValue(const QVariant& value) override;
    QVariant maximumValue() const override;
    QVariant minimumValue() const override;
    QVariant minimumStepSize() const override;

    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;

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

} // namespace vimtally
