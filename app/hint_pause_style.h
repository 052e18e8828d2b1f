#pragma once

#include <QProxyStyle>

namespace vimtally {

// The application's hint pause: how long the pointer rests on a control before its hint shows.
// Until it is set, the platform's own pause applies.
class HintPauseStyle : public QProxyStyle {
    Q_OBJECT

public:
    void setHintPause(int milliseconds) { pause_ = milliseconds; }
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override;

private:
    int pause_ = -1;
};

HintPauseStyle* hintPauseStyle(); // installed on the application on first use

} // namespace vimtally
