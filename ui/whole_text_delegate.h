#pragma once

#include <QStyledItemDelegate>

namespace vimtally {

// Draws every entry of a list whole. An entry that fits its row is drawn as the platform draws
// it; one wider than its row (a seven-character score beside the scroll bar) is condensed across
// just enough to fit, never cut or elided, so the user can always read their week.
class WholeTextDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

    // The horizontal scale at which a text of this advance fits this width: 1 when it fits.
    static qreal fittingScale(qreal textAdvance, int width);
};

} // namespace vimtally
