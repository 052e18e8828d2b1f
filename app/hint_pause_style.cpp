/*
 * Answers Qt's query for the tool-tip delay with a pause that can be set while the program runs,
 * and passes other style queries on.
 */
#include "app/hint_pause_style.h"

#include <QApplication>

namespace vimtally {

int HintPauseStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                              QStyleHintReturn* returnData) const {
    // Zero counts as a pause; only a negative value falls through.
    if (hint == SH_ToolTip_WakeUpDelay && pause_ >= 0)
        return pause_;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

HintPauseStyle* hintPauseStyle() {
    if (auto* style = qobject_cast<HintPauseStyle*>(QApplication::style()))
        return style;
    auto* style = new HintPauseStyle;
    QApplication::setStyle(style); // the application takes ownership
    return style;
}

} // namespace vimtally
