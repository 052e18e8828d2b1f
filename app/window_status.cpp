/*
 * Keeps the window's caption and status strip in step with the clock and the current page. One
 * method sends the strip a date and a time; the other finds the current page in a table and takes
 * caption and hint from its row. They share only the strip and can run in either order.
 */
#include "app/clock.h"
#include "app/main_window.h"
#include "ui/pages/configure_page.h"
#include "ui/pages/help_page.h"
#include "ui/pages/main_page.h"
#include "ui/pages/sheet_page.h"
#include "ui/pages/status_strip.h"
#include "ui/status/clock_text.h"

#include <QTabWidget>

namespace vimtally {

void MainWindow::showDateAndTime() {
    // One reading serves both texts, so at midnight the strip cannot pair the old date with the
    // new time.
    const QDateTime now = clock_.now();
    const QLocale locale;
    statusStrip_->showDate(shortDateText(now.date(), locale));
    statusStrip_->showTime(longTimeText(now.time(), locale));
}

// Each page names itself in the window's caption and gives its hint line; the Help page starts
// its text afresh.
void MainWindow::pageChanged() {
    struct PageCaption {
        QWidget* page;
        const char* caption;
        const char* hint;
    };
    const PageCaption captions[] = {
        {mainPage_, "Vimtally <Main Screen>",
         "Calculate/Delete Buttons are Available at end of Week"},
        {healthPage_, "Vimtally <Healthy Food>",
         "30 Points are Scored for Each Healthy Food Choice"},
        {indulgePage_, "Vimtally <Indulgences>", "20 Points are Deducted for Each Indulgence"},
        {exercisePage_, "Vimtally <Exercises>", "50 Points are Scored for Each Exercise Taken"},
        {configurePage_, "Vimtally <Configure>", "Use Configure Page to Add or Subtract Items"},
        {helpPage_, "Vimtally <Help>", "Scrolling Help Page"},
    };
    // Rows match by page pointer, not tab position, so their order here is free. Without a match,
    // caption and hint stay unchanged.
    for (const PageCaption& row : captions) {
        if (pageControl_->currentWidget() != row.page)
            continue;
        setWindowTitle(QString::fromLatin1(row.caption));
        if (row.page == helpPage_)
            helpPage_->restartHelpText();
        statusStrip_->showPageHint(QString::fromLatin1(row.hint));
        return;
    }
}

} // namespace vimtally
