#include "ui/whole_text_delegate.h"

#include <QApplication>
#include <QPainter>
#include <QTextLayout>

namespace vimtally {

namespace {

// The room the platform leaves for an entry's text inside its row.
QRect textArea(const QStyleOptionViewItem& option) {
    const QWidget* widget = option.widget;
    const QStyle* style = widget ? widget->style() : QApplication::style();
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    return style->subElementRect(QStyle::SE_ItemViewItemText, &option, widget)
        .adjusted(margin, 0, -margin, 0);
}

} // namespace

qreal WholeTextDelegate::fittingScale(qreal textAdvance, int width) {
    if (textAdvance <= width || textAdvance <= 0)
        return 1.0;
    return width > 0 ? qreal(width) / textAdvance : 0.0;
}

void WholeTextDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    const QRect area = textArea(item);
    // Measured unrounded, as the platform measures before it elides.
    const qreal advance = QFontMetricsF(item.font).horizontalAdvance(item.text);
    const qreal scale = fittingScale(advance, area.width());
    if (scale == 1.0) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }

    // The row as the platform draws it, without its text; then the text, condensed.
    const QString text = item.text;
    item.text.clear();
    const QWidget* widget = item.widget;
    const QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);

    const bool selected = item.state.testFlag(QStyle::State_Selected);
    const QPalette::ColorGroup group =
        !item.state.testFlag(QStyle::State_Enabled) ? QPalette::Disabled
        : item.state.testFlag(QStyle::State_Active) ? QPalette::Normal
                                                    : QPalette::Inactive;
    // Laid out as the platform lays out an entry, so a condensed entry stands on the same
    // baseline as its neighbours.
    QTextLayout layout(text, item.font);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(advance);
    layout.endLayout();
    const QRect placed = QStyle::alignedRect(item.direction, item.displayAlignment,
                                             QSize(area.width(), int(line.height())), area);
    painter->save();
    painter->setPen(
        item.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
    painter->translate(area.left(), placed.top());
    painter->scale(scale, 1.0);
    line.draw(painter, QPointF(0, 0));
    painter->restore();
}

} // namespace vimtally
