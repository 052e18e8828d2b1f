/*
 * Presents an adjustor to assistive technology as a spin box with five children: four arrow
 * buttons and a caption that reads the position. Values and step actions from a reader become
 * position requests to the adjustor, whose adjusted signal comes back as a name change of the
 * caption. Focus takes a path of its own: an application-wide handler sees the number box gain the
 * keyboard and then reports the adjustor as focused. The interfaces store no position and ask the
 * adjustor anew for each answer.
 */
#include "ui/accessibility/adjustor_accessible.h"

#include "ui/accessible_updates.h"
#include "ui/help/adjustor.h"
#include "ui/help/adjustor_arrow.h"

#include <QApplication>
#include <QLineEdit>

namespace vimtally {

AdjustorAccessible::AdjustorAccessible(Adjustor* adjustor)
    : QAccessibleWidget(adjustor, QAccessible::SpinBox) {
    // The caption reads the position: a reader that keeps names hears of each new one.
    positionChanges_ = QObject::connect(adjustor, &Adjustor::adjusted, adjustor,
                                        [adjustor] { announceNameChange(adjustor, captionIndex); });
}

// The connected lambda holds the adjustor, not this interface, so it would outlive it; an
// interface made later for the same adjustor would then announce each change twice.
AdjustorAccessible::~AdjustorAccessible() {
    QObject::disconnect(positionChanges_);
}

Adjustor* AdjustorAccessible::adjustor() const {
    return static_cast<Adjustor*>(widget());
}

// The cases number the arrows among the children and must stay below captionIndex, which child()
// tests first: an arrow given index 4 would never be reached.
QWidget* AdjustorAccessible::arrow(int index) const {
    switch (index) {
    case 0:
        return adjustor()->fineUpButton();
    case 1:
        return adjustor()->fineDownButton();
    case 2:
        return adjustor()->coarseUpButton();
    case 3:
        return adjustor()->coarseDownButton();
    default:
        return nullptr;
    }
}

QString AdjustorAccessible::text(QAccessible::Text t) const {
    if (t == QAccessible::Value)
        return QString::number(adjustor()->position());
    return QAccessibleWidget::text(t);
}

// The keyboard goes to the number box, which the adjustor stands for.
QAccessible::State AdjustorAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    state.focusable = adjustor()->numberBox()->focusPolicy() != Qt::NoFocus;
    return state;
}

// The cast moves the pointer to the value interface's part of this object. Returned as void*
// without it, the pointer would keep the address of another base.
void* AdjustorAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::ValueInterface)
        return static_cast<QAccessibleValueInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

int AdjustorAccessible::childCount() const {
    return captionIndex + 1;
}

QAccessibleInterface* AdjustorAccessible::child(int index) const {
    if (index == captionIndex)
        return caption_.part(0, [this] { return new AdjustorCaptionAccessible(adjustor()); });
    QWidget* shown = arrow(index);
    return shown ? QAccessible::queryAccessibleInterface(shown) : nullptr;
}

// Matching is by pointer, so child() must return the same object for a place each time. Null is
// turned away first, or it would match a place whose child is null.
int AdjustorAccessible::indexOfChild(const QAccessibleInterface* child) const {
    if (!child)
        return -1;
    for (int i = 0; i < childCount(); ++i)
        if (this->child(i) == child)
            return i;
    return -1;
}

QAccessibleInterface* AdjustorAccessible::childAt(int x, int y) const {
    for (int i = 0; i < childCount(); ++i)
        if (QAccessibleInterface* part = child(i); part && part->rect().contains(x, y))
            return part;
    return nullptr;
}

QVariant AdjustorAccessible::currentValue() const {
    return adjustor()->position();
}

// toInt() gives 0 for a value it cannot convert, so without the check a text such as "abc" would
// request position 0.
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

// Nothing is clamped here: with a step of 5, an adjustor at 98 with a maximum of 100 is asked for
// 103, not 100.
void AdjustorAccessible::doAction(const QString& actionName) {
    const int step = adjustor()->smallAdjustment();
    if (actionName == increaseAction())
        adjustor()->requestPosition(adjustor()->position() + step);
    else if (actionName == decreaseAction())
        adjustor()->requestPosition(adjustor()->position() - step);
    else
        QAccessibleWidget::doAction(actionName);
}

AdjustorCaptionAccessible::AdjustorCaptionAccessible(Adjustor* adjustor)
    : WidgetPartAccessible(adjustor) {}

Adjustor* AdjustorCaptionAccessible::adjustor() const {
    return static_cast<Adjustor*>(widget());
}

QString AdjustorCaptionAccessible::text(QAccessible::Text t) const {
    if (t != QAccessible::Name || !adjustor())
        return {};
    const QString position = QString::number(adjustor()->position());
    const QString name = adjustor()->accessibleName();
    return name.isEmpty() ? position : name + QLatin1Char(' ') + position;
}

// The caption takes the number box's place on the screen, so childAt() finds it where the digits
// are shown.
QRect AdjustorCaptionAccessible::rect() const {
    if (!adjustor())
        return {};
    const QWidget* box = adjustor()->numberBox();
    return onScreen(box, box->rect());
}

QAccessible::State AdjustorCaptionAccessible::state() const {
    QAccessible::State state;
    state.readOnly = true;
    if (!adjustor() || !adjustor()->isVisible())
        state.invisible = true;
    return state;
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

void followAdjustorFocus() {
    // A second connection would report each focus change twice. The flag is set only after the
    // check for the application, so a call made too early can be repeated later.
    static bool following = false;
    if (following || !qApp)
        return;
    following = true;
    QObject::connect(qApp, &QApplication::focusChanged, qApp, [](QWidget*, QWidget* now) {
        auto* adjustor = now ? qobject_cast<Adjustor*>(now->parentWidget()) : nullptr;
        if (!adjustor || adjustor->numberBox() != now || !QAccessible::isActive())
            return;
        // Queued: Qt tells of the box's focus after this signal, and the adjustor comes last.
        QMetaObject::invokeMethod(
            adjustor,
            [adjustor] {
                // By the time the queued call runs the focus may have moved on, so both conditions
                // are tested again. With the adjustor as context, the call is dropped if the
                // adjustor is destroyed first.
                if (!adjustor->numberBox()->hasFocus() || !QAccessible::isActive())
                    return;
                QAccessibleEvent focused(adjustor, QAccessible::Focus);
                QAccessible::updateAccessibility(&focused);
            },
            Qt::QueuedConnection);
    });
}

} // namespace vimtally
