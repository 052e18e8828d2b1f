#pragma once

#include <QWidget>

class QLabel;

namespace vimtally {

class ClickableLabel;
class StatusBar;

// The status bar along the window's bottom: the day name, the date, the time and the page's
// hint line.
struct StatusStrip {
    explicit StatusStrip(QWidget* window);

    StatusBar* stat;
    ClickableLabel* SHOWDAY;
    QLabel* statcap;

    static constexpr int height = 48;
    static constexpr int datePanel = 1;
    static constexpr int timePanel = 2;
};

} // namespace vimtally
