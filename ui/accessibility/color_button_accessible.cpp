#include "ui/accessibility/color_button_accessible.h"

#include "ui/accessibility/widget_texts.h"
#include "ui/controls/color_button.h"

namespace vimtally {

ColorButtonAccessible::ColorButtonAccessible(ColorButton* button)
    : QAccessibleWidget(button, QAccessible::Button) {}

ColorButton* ColorButtonAccessible::button() const {
    return static_cast<ColorButton*>(widget());
}

QAccessible::Role ColorButtonAccessible::role() const {
    return button()->isCheckable() ? QAccessible::CheckBox : QAccessible::Button;
}

QAccessible::State ColorButtonAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    if (button()->isCheckable()) {
        // Only a change of the checked state is announced, so a held-down state is left out
        // here: a reader that kept one would go on hearing it after the button came up.
        state.checkable = true;
        state.checked = button()->isChecked();
    } else if (button()->isDown()) {
        state.pressed = true;
    }
    return state;
}

QString ColorButtonAccessible::text(QAccessible::Text t) const {
    QString text;
    if (t == QAccessible::Name) {
        text = button()->accessibleName();
        if (text.isEmpty())
            text = withoutMnemonic(button()->text());
    } else if (t == QAccessible::Accelerator) {
        text = mnemonicKey(button()->text());
    }
    return text.isEmpty() ? QAccessibleWidget::text(t) : text;
}

QStringList ColorButtonAccessible::actionNames() const {
    QStringList names;
    if (button()->isEnabled())
        names << pressAction();
    return names + QAccessibleWidget::actionNames();
}

// Clicked after a moment, shown pressed meanwhile, as Qt's own buttons do for a reader; the
// call returns before the page reacts.
void ColorButtonAccessible::doAction(const QString& actionName) {
    if (actionName != pressAction()) {
        QAccessibleWidget::doAction(actionName);
        return;
    }
    if (button()->isEnabled())
        button()->animateClick();
}

QStringList ColorButtonAccessible::keyBindingsForAction(const QString& actionName) const {
    if (actionName == pressAction())
        return {mnemonicKey(button()->text())};
    return {};
}

} // namespace vimtally
