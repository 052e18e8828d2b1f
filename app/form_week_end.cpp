/*
 * Closes a week and keeps the list of weekly totals. Totalising scores the three sheets and adds a
 * positive score to the list and the running total; erasing then clears the sheets for the next
 * week. Each change to keeperList_ is followed by a call that tells the model, then by
 * showRunningTotal.
 */
#include "app/main_window.h"
#include "record/score.h"
#include "record/sheet_rules.h"
#include "ui/controls/color_button.h"
#include "ui/controls/outlined_label.h"
#include "ui/weekly_totals_model.h"

#include <QItemSelectionModel>
#include <QListView>

namespace vimtally {

void TForm1::totaliseClick() {
    fields_.weekScore = weekScore(healthSheet_, indulgeSheet_, exerciseSheet_);
    main_.Gcap->setText(QString::fromStdString(scoreText(fields_.weekScore)));
    // A score of zero or less is shown but not listed: one healthy mark and two indulgences give
    // 30 - 40 = -10.
    if (fields_.weekScore > 0)
        AddWeekTotal(main_.Gcap->text().toStdString(), fields_.weekScore);
    ScrollToLastWeek();
    main_.erase1->setEnabled(true);
    // Keeps a second click from adding the same week again.
    main_.totalise->setEnabled(false);
}

// The weekly list and the running total are left alone.
void TForm1::erase1Click() {
    for (Sheet* sheet : {&healthSheet_, &indulgeSheet_, &exerciseSheet_})
        clearMarks(*sheet);
    fields_.weekScore = 0;
    main_.Gcap->setText(QStringLiteral("000000"));
    main_.erase1->setEnabled(false);
}

void TForm1::SHOWDAYDblClick() {
    main_.totalise->setEnabled(true);
    main_.erase1->setEnabled(true);
}

void TForm1::AddWeekTotal(const std::string& scoreText, std::int32_t score) {
    addWeekTotal(keeperList_, fields_.runningTotal, scoreText, score);
    keeperModel_->entryAppended();
    showRunningTotal();
}

void TForm1::ScrollToLastWeek() {
    const int count = keeperModel_->rowCount();
    if (count > 0)
        configure_.keeper->scrollTo(keeperModel_->index(count - 1),
                                    QAbstractItemView::PositionAtTop);
}

void TForm1::keeperKeyDown(int key, Qt::KeyboardModifiers /*modifiers*/) {
    if (key != Qt::Key_Delete)
        return;
    const QModelIndexList selected = configure_.keeper->selectionModel()->selectedIndexes();
    // With nothing selected the row is -1, which both calls below are given.
    const int row = selected.isEmpty() ? -1 : selected.front().row();
    removeWeekTotal(keeperList_, fields_.runningTotal, row);
    keeperModel_->entryRemoved(row);
    showRunningTotal();
    // Without this, a row still selected after the removal could go with the next Delete.
    configure_.keeper->selectionModel()->clear();
}

void TForm1::WeeklyListClear1Click() {
    clearWeekTotals(keeperList_, fields_.runningTotal);
    keeperModel_->listReset();
    showRunningTotal();
}

void TForm1::showRunningTotal() {
    configure_.runcap->setText(QString::fromStdString(scoreText(fields_.runningTotal)));
}

} // namespace vimtally
