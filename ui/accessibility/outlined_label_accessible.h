#pragma once

#include "ui/accessibility/read_only_text.h"

#include <QAccessibleWidget>

namespace vimtally {

class OutlinedLabel;

// An outlined label reads as a static text: the title, the week score, the running total; one
// its page names reads as that name and its text.
class OutlinedLabelAccessible : public QAccessibleWidget, public ReadOnlyText {
public:
    explicit OutlinedLabelAccessible(OutlinedLabel* label);

    QString text(QAccessible::Text t) const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

protected:
    QString wholeText() const override;

private:
    OutlinedLabel* label() const;
};

} // namespace vimtally
