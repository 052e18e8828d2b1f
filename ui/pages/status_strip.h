#pragma once

#include "ui/status/status_bar.h"

class QLabel;

namespace vimtally {

class ClickableLabel;

// The status bar along the window's bottom: the day the program started on, the date, the time
// and the shown page's hint line.
class StatusStrip : public StatusBar {
    Q_OBJECT

public:
    explicit StatusStrip(QWidget* window);

    static constexpr int height = 48;

    // The light colour of the start-up, as the sheets' cells take it.
    void applyStartupColours();
    void showDayName(const QString& day);
    void showDate(const QString& date);
    void showTime(const QString& time);
    void showPageHint(const QString& hint);

signals:
    void dayNameDoubleClicked();

private:
    ClickableLabel* dayName_;
    QLabel* pageHint_;
};

} // namespace vimtally
