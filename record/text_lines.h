#pragma once

#include <string>
#include <vector>

namespace vimtally {

// The lines of a text and whether it ended with a line break: an item list, or the running total
// file. Lines are bytes, given back as they were read unless someone edits them.
struct TextLines {
    std::vector<std::string> lines;
    bool endsWithBreak = false;
    friend bool operator==(const TextLines&, const TextLines&) = default;
};

// Lines longer than this are beyond what the item list editors and the weekly totals list hold:
// only their start is shown, and they are kept whole.
inline constexpr std::size_t maxShownLineBytes = 4095;

} // namespace vimtally
