#include "ui/weekly_totals_model.h"

#include "record/text_lines.h"
#include "ui/text_codec.h"

#include <QSize>

namespace vimtally {

WeeklyTotalsModel::WeeklyTotalsModel(QObject* parent) : QAbstractListModel(parent) {}

void WeeklyTotalsModel::setEntries(std::vector<std::string> entries) {
    beginResetModel();
    totals_.entries = std::move(entries);
    endResetModel();
}

void WeeklyTotalsModel::appendWeek(std::string scoreText, std::int32_t score) {
    totalAfterAdding(totals_, score);
    const int row = rowCount();
    beginInsertRows({}, row, row);
    addWeekTotal(totals_, std::move(scoreText), score);
    endInsertRows();
}

void WeeklyTotalsModel::removeWeek(int row) {
    totalAfterRemoving(totals_, row);
    beginRemoveRows({}, row, row);
    removeWeekTotal(totals_, row);
    endRemoveRows();
}

void WeeklyTotalsModel::clear() {
    beginResetModel();
    clearWeekTotals(totals_);
    endResetModel();
}

int WeeklyTotalsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(totals_.entries.size());
}

QVariant WeeklyTotalsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.parent().isValid() || index.row() >= rowCount())
        return {};
    switch (role) {
    case Qt::DisplayRole: {
        // Only the start of an over-long entry is shown; the entry itself is kept whole.
        std::string_view entry = totals_.entries[static_cast<std::size_t>(index.row())];
        return displayText(entry.substr(0, maxShownLineBytes));
    }
    case Qt::SizeHintRole:
        return QSize(0, rowHeight_);
    default:
        return {};
    }
}

} // namespace vimtally
