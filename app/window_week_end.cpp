#include "app/main_window.h"
#include "record/score.h"
#include "record/sheet_rules.h"
#include "ui/pages/configure_page.h"
#include "ui/pages/main_page.h"
#include "ui/weekly_totals_model.h"

namespace vimtally {

// Counts the three sheets' marks into the week's score; a week above zero joins the weekly
// totals list and the running total.
void MainWindow::calculateWeek() {
    weekScore_ = weekScore(healthSheet_, indulgeSheet_, exerciseSheet_);
    mainPage_->showWeekScore(QString::fromStdString(scoreText(weekScore_)));
    if (weekScore_ > 0)
        addWeekTotal(mainPage_->weekScoreText().toStdString(), weekScore_);
    scrollToLastWeek();
    mainPage_->setDeleteEnabled(true);
    mainPage_->setCalculateEnabled(false);
}

void MainWindow::deleteMarks() {
    for (Sheet* sheet : {&healthSheet_, &indulgeSheet_, &exerciseSheet_})
        clearMarks(*sheet);
    weekScore_ = 0;
    mainPage_->showWeekScore(QStringLiteral("000000"));
    mainPage_->setDeleteEnabled(false);
}

void MainWindow::enableWeekButtons() {
    mainPage_->setCalculateEnabled(true);
    mainPage_->setDeleteEnabled(true);
}

void MainWindow::addWeekTotal(const std::string& scoreText, std::int32_t score) {
    weeklyTotals_->appendWeek(scoreText, score);
    showRunningTotal();
}

void MainWindow::scrollToLastWeek() {
    const int count = weeklyTotals_->rowCount();
    if (count > 0)
        configurePage_->scrollToWeek(count - 1);
}

// Delete removes the selected entry and takes its value off the running total; other keys keep
// their usual effect on the list.
void MainWindow::weeklyTotalsKeyPressed(int key) {
    if (key != Qt::Key_Delete)
        return;
    weeklyTotals_->removeWeek(configurePage_->selectedWeek());
    showRunningTotal();
    configurePage_->clearWeekSelection();
}

void MainWindow::clearWeeklyTotals() {
    weeklyTotals_->clear();
    showRunningTotal();
}

void MainWindow::showRunningTotal() {
    configurePage_->showRunningTotal(
        QString::fromStdString(scoreText(weeklyTotals_->totals().runningTotal)));
}

} // namespace vimtally
