#pragma once

#include "ui/line_document.h"

#include <vector>

namespace vimtally {

// Places in a LineDocument as offsets into its whole text (lines joined by '\n'), as
// accessibility tools count them. Built on first use, since it decodes every line, and kept in
// step with edits from then on at the cost of the lines each edit touched.
class LineOffsets {
public:
    explicit LineOffsets(const LineDocument& document) : document_(document) {}

    // After the document took new lines.
    void reset();
    // After lines [first, first + removed) became `added` others.
    void replaced(std::size_t first, std::size_t removed, std::size_t added);

    int characterCount() const;
    int offsetOf(TextPos position) const;
    // The place at an offset, clamped to the text.
    TextPos positionAt(int offset) const;

private:
    void index() const;

    const LineDocument& document_;
    mutable std::vector<qsizetype> lengths_; // each line's length; empty until first use
    mutable std::vector<qsizetype> starts_;  // each line's offset; empty when out of date
};

} // namespace vimtally
