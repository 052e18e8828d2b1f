#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vimtally {

// One sheet row as one line: cells separated by commas; a cell holding a control character,
// a space, a double quote or a comma is quoted with its quotes doubled. A single empty cell
// is written as two double quotes.
std::string writeCommaText(const std::vector<std::string>& cells);

// The items of one line, in order. An empty item (between commas, or an empty quoted item)
// comes back as a single space; a comma at the end gives no item.
std::vector<std::string> readCommaText(std::string_view line);

} // namespace vimtally
