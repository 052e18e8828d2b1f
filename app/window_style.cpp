#include "app/window_style.h"

#include <QApplication>
#include <QWidget>
#include <algorithm>

namespace vimtally {

namespace {

// The design's page area lies 4 px in from the page control's sides and bottom and 34 px below
// its top (the tab row, the frame and its margin), wherever the platform draws its thinner
// frame and whatever height its tab row takes, as long as the row fits above.
constexpr int pageInset = 4;
constexpr int pageTop = 34;

} // namespace

int WindowStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                           QStyleHintReturn* returnData) const {
    if (hint == SH_ToolTip_WakeUpDelay && pause_ >= 0)
        return pause_;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

QRect WindowStyle::subElementRect(SubElement element, const QStyleOption* option,
                                  const QWidget* widget) const {
    QRect rect = QProxyStyle::subElementRect(element, option, widget);
    if (element == SE_TabWidgetTabContents && widget) {
        const QRect whole = widget->rect();
        rect.setCoords(whole.left() + pageInset, std::max(rect.top(), whole.top() + pageTop),
                       whole.right() - pageInset, whole.bottom() - pageInset);
    }
    return rect;
}

WindowStyle* windowStyle() {
    if (auto* style = qobject_cast<WindowStyle*>(QApplication::style()))
        return style;
    auto* style = new WindowStyle;
    QApplication::setStyle(style); // the application takes ownership
    return style;
}

} // namespace vimtally
