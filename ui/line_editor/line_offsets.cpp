/*
 * Converts between line and column places and offsets into the whole text, using two arrays that
 * index fills when a query needs them. Lengths are costly, as they need each line's text, so edits
 * patch them. Starts are cheap sums and are simply made again.
 */
#include "ui/line_editor/line_offsets.h"

#include <algorithm>
#include <iterator>

namespace vimtally {

void LineOffsets::reset() {
    lengths_.clear();
    starts_.clear();
}

void LineOffsets::setList(const ItemList& list) {
    list_ = &list;
    reset();
}

// The list must already hold the new lines, as their lengths are read from it here. With no
// lengths yet there is nothing to patch, and index will read them all.
void LineOffsets::replaced(std::size_t first, std::size_t removed, std::size_t added) {
    starts_.clear();
    if (lengths_.empty())
        return;
    const auto at = lengths_.begin() + static_cast<std::ptrdiff_t>(first);
    lengths_.erase(at, at + static_cast<std::ptrdiff_t>(removed));
    std::vector<qsizetype> lengths(added);
    for (std::size_t i = 0; i < added; ++i)
        lengths[i] = static_cast<qsizetype>(list_->lineText(first + i).size());
    lengths_.insert(lengths_.begin() + static_cast<std::ptrdiff_t>(first), lengths.begin(),
                    lengths.end());
}

void LineOffsets::index() const {
    if (lengths_.empty()) {
        lengths_.resize(list_->lineCount());
        for (std::size_t line = 0; line < lengths_.size(); ++line)
            lengths_[line] = static_cast<qsizetype>(list_->lineText(line).size());
    }
    if (starts_.empty()) {
        starts_.resize(lengths_.size());
        qsizetype offset = 0;
        // The 1 is for the line break. Lines "ab", "" and "c" have lengths 2, 0, 1 and starts 0,
        // 3, 4.
        for (std::size_t line = 0; line < lengths_.size(); ++line) {
            starts_[line] = offset;
            offset += lengths_[line] + 1;
        }
    }
}

// The last line has no break after it, so those three lines count 4 + 1 = 5. The list must have at
// least one line.
int LineOffsets::characterCount() const {
    index();
    return static_cast<int>(starts_.back() + lengths_.back());
}

int LineOffsets::offsetOf(TextPos position) const {
    index();
    return static_cast<int>(starts_[position.line] + position.column);
}

TextPos LineOffsets::positionAt(int offset) const {
    index();
    const qsizetype wanted = std::clamp<qsizetype>(offset, 0, characterCount());
    const auto after = std::upper_bound(starts_.begin(), starts_.end(), wanted);
    const auto line = static_cast<std::size_t>(std::distance(starts_.begin(), after)) - 1;
    return {line, std::min(wanted - starts_[line], lengths_[line])};
}

} // namespace vimtally
