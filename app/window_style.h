#pragma once

#include <QProxyStyle>

namespace vimtally {

// The platform's style with two settings of the window's design: the hint pause (how long the
// pointer rests on a control before its hint shows; until it is set, the platform's own pause
// applies) and the page control's inner area as the design places it.
class WindowStyle : public QProxyStyle {
    Q_OBJECT

public:
    void setHintPause(int milliseconds) { pause_ = milliseconds; }
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override;
    QRect subElementRect(SubElement element, const QStyleOption* option,
                         const QWidget* widget) const override;

private:
    int pause_ = -1;
};

WindowStyle* windowStyle(); // installed on the application on first use

} // namespace vimtally
