#include "ui/accessibility/adjustor_accessible.h"

#include "ui/help/adjustor.h"
#include "ui/help/adjustor_arrow.h"

namespace vimtally {

AdjustorAccessible::AdjustorAccessible(Adjustor* adjustor)
    : QAccessibleWidget(adjustor, QAccessible::SpinBox) {}

Adjustor* AdjustorAccessible::adjustor() const {
    return static_cast<Adjustor*>(widget());
}

QString AdjustorAccessible::text(QAccessible::Text t) const {
    if (t == QAccessible::Value)
        return QString::number(adjustor()->position());
    return QAccessibleWidget::text(t);
}

void* AdjustorAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::ValueInterface)
        return static_cast<QAccessibleValueInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QVariant AdjustorAccessible::currentValue() const {
    return adjustor()->position();
}

void AdjustorAccessible::setCurrentValue(const QVariant& value) {
    bool isNumber = false;
    const int position = value.toInt(&isNumber);
    if (isNumber)
        adjustor()->requestPosition(position);
}

QVariant AdjustorAccessible::maximumValue() const {
    return adjustor()->maximum();
}

QVariant AdjustorAccessible::minimumValue() const {
    return adjustor()->minimum();
}

QVariant AdjustorAccessible::minimumStepSize() const {
    return adjustor()->smallAdjustment();
}

QStringList AdjustorAccessible::actionNames() const {
    return QStringList{increaseAction(), decreaseAction()} + QAccessibleWidget::actionNames();
}

void AdjustorAccessible::doAction(const QString& actionName) {
    const int step = adjustor()->smallAdjustment();
    if (actionName == increaseAction())
        adjustor()->requestPosition(adjustor()->position() + step);
    else if (actionName == decreaseAction())
        adjustor()->requestPosition(adjustor()->position() - step);
    else
        QAccessibleWidget::doAction(actionName);
}

AdjustorArrowAccessible::AdjustorArrowAccessible(AdjustorArrow* arrow)
    : QAccessibleWidget(arrow, QAccessible::Button) {}

AdjustorArrow* AdjustorArrowAccessible::arrow() const {
    return static_cast<AdjustorArrow*>(widget());
}

QString AdjustorArrowAccessible::text(QAccessible::Text t) const {
    switch (t) {
    case QAccessible::Name:
        return arrow()->accessibleName().isEmpty() ? arrow()->toolTip() : arrow()->accessibleName();
    case QAccessible::Description:
        return arrow()->direction() == AdjustorArrow::Direction::Up ? QStringLiteral("Up")
                                                                    : QStringLiteral("Down");
    default:
        return QAccessibleWidget::text(t);
    }
}

QStringList AdjustorArrowAccessible::actionNames() const {
    return QStringList(pressAction()) + QAccessibleWidget::actionNames();
}

void AdjustorArrowAccessible::doAction(const QString& actionName) {
    if (actionName == pressAction())
        arrow()->click();
    else
        QAccessibleWidget::doAction(actionName);
}

} // namespace vimtally
