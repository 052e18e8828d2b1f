#pragma once

#include "record/weekly_totals.h"

#include <QAbstractListModel>

namespace vimtally {

// The weekly totals list and its running total, shown one entry a row. Every change goes through
// the model, which checks it first (a refused change throws before any view hears of it) and
// then makes it between the begin and end notices views rely on.
class WeeklyTotalsModel : public QAbstractListModel {
    Q_OBJECT

public:
    explicit WeeklyTotalsModel(QObject* parent = nullptr);

    const WeeklyTotals& totals() const { return totals_; }

    // Start-up: the list and the total come from separate files and are never reconciled.
    void setEntries(std::vector<std::string> entries);
    void setRunningTotal(std::int32_t total) { totals_.runningTotal = total; }

    void appendWeek(std::string scoreText, std::int32_t score);
    void removeWeek(int row);
    void clear();

    void setRowHeight(int height) { rowHeight_ = height; }
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    WeeklyTotals totals_;
    int rowHeight_ = 30;
};

} // namespace vimtally
