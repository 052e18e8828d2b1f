#pragma once

#include "record/weekly_totals.h"

#include <QAbstractListModel>

namespace vimtally {

// Shows the weekly totals list, one entry a row. The list itself is changed through the
// record's operations; the model is told afterwards so the view follows.
class WeeklyTotalsModel : public QAbstractListModel {
    Q_OBJECT

public:
    explicit WeeklyTotalsModel(const WeeklyTotalsList& list, QObject* parent = nullptr);

    void setRowHeight(int height);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    void entryAppended();
    void entryRemoved(int row);
    void listReset();

private:
    const WeeklyTotalsList& list_;
    int rowHeight_ = 30;
};

} // namespace vimtally
