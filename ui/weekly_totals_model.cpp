/*
 * Presents the record's weekly totals to Qt's views by turning each change into the begin and end
 * notices that item models require. The record has to call totalsAboutToChange before it alters
 * its entries and totalsChanged afterwards with the same change, as each begin must be closed by
 * its own end. Row counts and data are read straight from the record, with no copy kept here, so
 * the totals must outlive the model.
 */
#include "ui/weekly_totals_model.h"

#include "record/integer_text.h"
#include "record/lifetime_fault.h"
#include "record/text_lines.h"
#include "ui/text_codec.h"

#include <QSize>

namespace vimtally {

using Kind = WeeklyTotalsChange::Kind;

WeeklyTotalsModel::WeeklyTotalsModel(WeeklyTotals& totals, QObject* parent)
    : QAbstractListModel(parent), totals_(totals) {
    totals_.addObserver(this);
}

WeeklyTotalsModel::~WeeklyTotalsModel() {
    totals_.removeObserver(this);
}

void WeeklyTotalsModel::totalsDestroyed() {
    viewOutlivedPart("the weekly totals model", "the weekly totals");
}

void WeeklyTotalsModel::totalsAboutToChange(const WeeklyTotalsChange& change) {
    const int row = static_cast<int>(change.row);
    switch (change.kind) {
    case Kind::EntriesLoaded:
    case Kind::Cleared:
        beginResetModel();
        break;
    case Kind::WeekAdded:
        beginInsertRows({}, row, row);
        break;
    case Kind::WeekRemoved:
        beginRemoveRows({}, row, row);
        break;
    case Kind::WeeksRestored:
        // Restoring 3 weeks at row 2 announces rows 2 to 4. A count of 0 would give a last row
        // before the first, which Qt does not accept, so totalsChanged skips its end call on the
        // same test.
        if (change.count > 0)
            beginInsertRows({}, row, row + static_cast<int>(change.count) - 1);
        break;
    case Kind::WeekReplaced:
    case Kind::RunningTotalLoaded:
        break;
    }
}

void WeeklyTotalsModel::totalsChanged(const WeeklyTotalsChange& change) {
    const int row = static_cast<int>(change.row);
    switch (change.kind) {
    case Kind::EntriesLoaded:
        endResetModel();
        // Returns rather than breaks, so loading entries does not emit runningTotalChanged, while
        // clearing them does.
        return;
    case Kind::Cleared:
        endResetModel();
        break;
    case Kind::WeekAdded:
        endInsertRows();
        break;
    case Kind::WeekRemoved:
        endRemoveRows();
        break;
    case Kind::WeeksRestored:
        if (change.count > 0)
            endInsertRows();
        break;
    case Kind::WeekReplaced:
        emit dataChanged(index(row, 0), index(row, 0));
        break;
    case Kind::RunningTotalLoaded:
        // Followed by runningTotalChanged after the switch, so a listener to both signals hears
        // this one first.
        emit runningTotalLoaded(totals_.runningTotal());
        break;
    }
    emit runningTotalChanged(totals_.runningTotal());
}

int WeeklyTotalsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(totals_.entries().size());
}

QVariant WeeklyTotalsModel::data(const QModelIndex& index, int role) const {
    // Guards the unchecked subscript below against an index whose row is past the end of the list.
    if (!index.isValid() || index.parent().isValid() || index.row() >= rowCount())
        return {};
    const std::string& entry = totals_.entries()[static_cast<std::size_t>(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        // Only the start of an over-long entry is shown; the entry itself is kept whole.
        return displayText(std::string_view(entry).substr(0, maxShownLineBytes));
    case ValueRole:
        if (const std::optional<std::int32_t> value = tryReadInteger(entry))
            return *value;
        return {};
    case Qt::SizeHintRole:
        return QSize(0, rowHeight_);
    default:
        return {};
    }
}

} // namespace vimtally
