#pragma once

#include "ui/accessibility/read_only_text.h"

#include <QAccessibleWidget>

namespace vimtally {

class ScrollingCredits;

// The scrolling help box reads as one static text of several lines: the help lines as they
// show, their style codes taken out, whatever part of them is scrolled into view.
class HelpTextAccessible : public QAccessibleWidget, public ReadOnlyText {
public:
    explicit HelpTextAccessible(ScrollingCredits* box);

    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    // The lines shown, one a line, without their codes.
    static QString shownText(const QStringList& lines);

protected:
    QString wholeText() const override;

private:
    ScrollingCredits* box() const;
};

} // namespace vimtally
