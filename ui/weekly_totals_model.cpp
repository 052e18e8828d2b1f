#include "ui/weekly_totals_model.h"

#include "ui/line_editor.h"
#include "ui/text_codec.h"

#include <QSize>

namespace vimtally {

WeeklyTotalsModel::WeeklyTotalsModel(const WeeklyTotalsList& list, QObject* parent)
    : QAbstractListModel(parent), list_(list) {}

void WeeklyTotalsModel::setRowHeight(int height) {
    rowHeight_ = height;
}

int WeeklyTotalsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(list_.size());
}

QVariant WeeklyTotalsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= static_cast<int>(list_.size()))
        return {};
    switch (role) {
    case Qt::DisplayRole: {
        // Only the start of an over-long entry is shown; the entry itself is kept whole.
        std::string_view entry = list_[static_cast<std::size_t>(index.row())];
        return displayText(entry.substr(0, LineEditor::maxLineBytes));
    }
    case Qt::SizeHintRole:
        return QSize(0, rowHeight_);
    default:
        return {};
    }
}

void WeeklyTotalsModel::entryAppended() {
    const int row = static_cast<int>(list_.size()) - 1;
    beginInsertRows({}, row, row);
    endInsertRows();
}

void WeeklyTotalsModel::entryRemoved(int row) {
    beginRemoveRows({}, row, row);
    endRemoveRows();
}

void WeeklyTotalsModel::listReset() {
    beginResetModel();
    endResetModel();
}

} // namespace vimtally
