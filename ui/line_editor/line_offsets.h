#pragma once

#include "record/item_list.h"

#include <QtGlobal>
#include <vector>

namespace vimtally {

// Places in an ItemList as offsets into its whole text (lines joined by '\n'), as
// accessibility tools count them. Built on first use, since it decodes every line, and kept in
// step with edits from then on at the cost of the lines each edit touched.
class LineOffsets {
public:
    explicit LineOffsets(const ItemList& list) : list_(&list) {}

    // After the list took new lines, or to count another list's from now on.
    void reset();
    void setList(const ItemList& list);
    // After lines [first, first + removed) became `added` others.
    void replaced(std::size_t first, std::size_t removed, std::size_t added);

    int characterCount() const;
    int offsetOf(TextPos position) const;
    // The place at an offset, clamped to the text.
    TextPos positionAt(int offset) const;

private:
    void index() const;

    const ItemList* list_;
    mutable std::vector<qsizetype> lengths_; // each line's length; empty until first use
    mutable std::vector<qsizetype> starts_;  // each line's offset; empty when out of date
};

} // namespace vimtally
