#pragma once

#include "record/weekly_totals.h"

#include <QAbstractListModel>

namespace vimtally {

// The week's weekly totals as an item model, one entry a row, and its running total. A view of
// the record's list: changes are made to the record, which checks them first, and the model
// passes each on to its views with the notices they rely on.
class WeeklyTotalsModel : public QAbstractListModel, private WeeklyTotalsObserver {
    Q_OBJECT

public:
    enum Role {
        // The entry as a number (int) by the program's integer reading; none for an entry that
        // is no integer.
        ValueRole = Qt::UserRole,
    };

    explicit WeeklyTotalsModel(WeeklyTotals& totals, QObject* parent = nullptr);
    ~WeeklyTotalsModel() override;

    std::int32_t runningTotal() const { return totals_.runningTotal(); }

    void setRowHeight(int height) { rowHeight_ = height; }
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

signals:
    void runningTotalChanged(qint32 total);
    // Start-up has read the running total from its file.
    void runningTotalLoaded(qint32 total);

private:
    void totalsAboutToChange(const WeeklyTotalsChange& change) override;
    void totalsChanged(const WeeklyTotalsChange& change) override;
    void totalsDestroyed() override;

    WeeklyTotals& totals_;
    int rowHeight_ = 30;
};

} // namespace vimtally
