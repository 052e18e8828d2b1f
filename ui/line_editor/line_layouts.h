#pragma once

#include "record/item_list.h"

#include <QFont>
#include <QTextLayout>
#include <memory>
#include <unordered_map>

class QPaintDevice;

namespace vimtally {

// The laid-out lines of an ItemList that an editor draws, measures and hit-tests: made on
// demand, one QTextLayout a line, and kept for the lines near the view only. Each line is laid out
// as Qt's plain text document layout lays out a block, so it measures and draws the same: no wrap,
// leading included, the text `margin` in from the left.
class LineLayouts {
public:
    static constexpr qreal margin = 4; // a plain text document's margin

    explicit LineLayouts(const ItemList& list) : list_(&list) {}

    // Lays out another list's lines from now on.
    void setList(const ItemList& list);
    void setFont(const QFont& font, const QPaintDevice* device);
    void setLineWidth(qreal width);

    // The line's layout, made now unless it is kept.
    const QTextLayout& at(std::size_t line);
    // A layout of the line showing text an input method is composing at `column`, made afresh.
    std::unique_ptr<QTextLayout> withPreedit(std::size_t line, qsizetype column,
                                             const QString& preedit) const;
    // The height the line takes (all its rows, should its text hold a forced break).
    qreal height(std::size_t line) { return at(line).boundingRect().bottom(); }
    // The widest line laid out so far, its margins included.
    qreal widest() const { return widest_; }
    void forgetWidest() { widest_ = 0; }

    // After lines [first, first + removed) became `added` others.
    void replaced(std::size_t first, std::size_t removed, std::size_t added);
    void clear();

private:
    std::unique_ptr<QTextLayout> make(std::size_t line, qsizetype preeditColumn,
                                      const QString& preedit) const;

    // Enough for a few screens of lines, however the view moves.
    static constexpr std::size_t kept_ = 256;

    const ItemList* list_;
    QFont font_;
    const QPaintDevice* device_ = nullptr;
    qreal lineWidth_ = 0;
    mutable qreal widest_ = 0;
    std::unordered_map<std::size_t, std::unique_ptr<QTextLayout>> layouts_;
};

} // namespace vimtally
