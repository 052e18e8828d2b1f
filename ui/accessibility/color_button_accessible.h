#pragma once

#include <QAccessibleWidget>

namespace vimtally {

class ColorButton;

// A coloured button reads as a push button named by its caption without the "&", described by
// its hint, whose press action clicks it as the mouse does. A button its page makes checkable
// keeps a state, as a sheet's arm button keeps whether the sheet is armed: it reads as a check
// box, as Qt reads its own checkable buttons (Qt has no toggle-button role), checked while it is;
// its press action still clicks, so the page reacts as to a click, never only toggles.
class ColorButtonAccessible : public QAccessibleWidget {
public:
    explicit ColorButtonAccessible(ColorButton* button);

    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    QString text(QAccessible::Text t) const override;

    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString& actionName) const override;

private:
    ColorButton* button() const;
};

} // namespace vimtally
