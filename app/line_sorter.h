#pragma once

#include <string>
#include <vector>

namespace vimtally {

// Sorts item lines as the item lists are shown: ascending by the user's locale, without regard
// to letter case, blank lines first; lines that compare equal keep their order and none is lost.
std::vector<std::string> sortItemLines(std::vector<std::string> lines);

} // namespace vimtally
