/*
 * Makes QTextLayouts for single lines on demand and keeps them by line number. A change of list,
 * font or width drops them all, while an edit reported through replaced drops the edited lines and
 * renumbers those after them. widest_ grows with each layout made and outlives clear, so a caller
 * that wants it measured anew calls forgetWidest.
 */
#include "ui/line_editor/line_layouts.h"

#include "ui/text_codec.h"

#include <QTextOption>
#include <algorithm>
#include <cmath>

namespace vimtally {

void LineLayouts::setList(const ItemList& list) {
    list_ = &list;
    clear();
}

void LineLayouts::setFont(const QFont& font, const QPaintDevice* device) {
    font_ = font;
    device_ = device;
    clear();
}

void LineLayouts::setLineWidth(qreal width) {
    if (width == lineWidth_)
        return;
    lineWidth_ = width;
    clear();
}

// The reference lasts until the layout is dropped, which a call for a different line may do.
const QTextLayout& LineLayouts::at(std::size_t line) {
    if (const auto kept = layouts_.find(line); kept != layouts_.end())
        return *kept->second;
    // When full, the store is emptied at once instead of choosing what to evict. The lines in view
    // are then made again as they are asked for.
    if (layouts_.size() >= kept_)
        layouts_.clear();
    return *layouts_.emplace(line, make(line, 0, QString())).first->second;
}

std::unique_ptr<QTextLayout> LineLayouts::withPreedit(std::size_t line, qsizetype column,
                                                      const QString& preedit) const {
    return make(line, column, preedit);
}

// Const, yet it raises the mutable widest_, also for a line with composed text.
std::unique_ptr<QTextLayout> LineLayouts::make(std::size_t line, qsizetype preeditColumn,
                                               const QString& preedit) const {
    auto layout = std::make_unique<QTextLayout>(toQString(list_->lineText(line)), font_, device_);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout->setTextOption(option);
    layout->setCacheEnabled(true);
    if (!preedit.isEmpty())
        layout->setPreeditArea(static_cast<int>(preeditColumn), preedit);
    layout->beginLayout();
    qreal height = 0;
    // Without wrapping there is more than one row only at a forced break. createLine gives an
    // invalid row when the text is used up.
    for (QTextLine row = layout->createLine(); row.isValid(); row = layout->createLine()) {
        row.setLeadingIncluded(true);
        row.setLineWidth(lineWidth_);
        row.setPosition(QPointF(margin, height));
        height += row.height();
        // A negative leading pulls the next row up by whole pixels, rounded toward zero: -1.5
        // takes off 1.
        if (row.leading() < 0)
            height += std::ceil(row.leading());
        widest_ = std::max(widest_, row.naturalTextWidth() + 2 * margin);
    }
    layout->endLayout();
    return layout;
}

void LineLayouts::replaced(std::size_t first, std::size_t removed, std::size_t added) {
    std::unordered_map<std::size_t, std::unique_ptr<QTextLayout>> kept;
    for (auto& [line, layout] : layouts_) {
        if (line < first)
            kept.emplace(line, std::move(layout));
        else if (line >= first + removed)
            kept.emplace(line - removed + added, std::move(layout));
    }
    layouts_ = std::move(kept);
}

void LineLayouts::clear() {
    layouts_.clear();
}

} // namespace vimtally
