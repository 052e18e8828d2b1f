/*
 * Keeps the window's changing texts up to date: the date and time panels on each timer tick, and
 * the title and hint whenever another page is selected. It also passes the adjustor's position on
 * to the scrolling help.
 */
#include "app/clock.h"
#include "app/main_window.h"
#include "ui/help/adjustor.h"
#include "ui/help/scrolling_credits.h"
#include "ui/status/clock_text.h"
#include "ui/status/status_bar.h"

#include <QLabel>
#include <QTabWidget>

namespace vimtally {

void TForm1::Timer1Timer() {
    // Read once for both panels, so that a tick at midnight cannot pair the old date with the new
    // time.
    const QDateTime now = clock_.now();
    const QLocale locale;
    status_.stat->setPanelText(StatusStrip::datePanel, shortDateText(now.date(), locale));
    status_.stat->setPanelText(StatusStrip::timePanel, longTimeText(now.time(), locale));
}

void TForm1::TabberChange() {
    struct PageCaption {
        QWidget* page;
        const char* caption;
        const char* hint;
    };
    // The hints state the points as plain text, so a change of scoring has to be made here too. A
    // page without a row would keep the previous title and hint.
    const PageCaption captions[] = {
        {TabSheet1, "Vimtally <Main Screen>",
         "Calculate/Delete Buttons are Available at end of Week"},
        {TabSheet2, "Vimtally <Healthy Food>", "30 Points are Scored for Each Healthy Food Choice"},
        {TabSheet3, "Vimtally <Indulgences>", "20 Points are Deducted for Each Indulgence"},
        {tabsheet6, "Vimtally <Exercises>", "50 Points are Scored for Each Exercise Taken"},
        {TabSheet4, "Vimtally <Configure>", "Use Configure Page to Add or Subtract Items"},
        {TabSheet5, "Vimtally <Help>", "Scrolling Help Page"},
    };
    for (const PageCaption& row : captions) {
        if (Tabber->currentWidget() != row.page)
            continue;
        setWindowTitle(QString::fromLatin1(row.caption));
        if (row.page == TabSheet5)
            help_.helper->setAnimate(true);
        status_.statcap->setText(QString::fromLatin1(row.hint));
        status_.statcap->adjustSize();
        return;
    }
}

// The position is asked of the adjustor itself, so the argument is not needed: position 10 sets
// the interval to 10.
void TForm1::twistAdjust(int /*position*/) {
    help_.helper->setInterval(help_.twist->position());
}

} // namespace vimtally
