#pragma once

#include <cstddef>
#include <string_view>

namespace vimtally {

// Bounds on what a data file may hold. The program keeps several copies of what it reads (the
// bytes, the lines, the editor's document, the text written back), and a line costs far more than
// its bytes, so both the bytes and the lines are bounded: any accepted file stays well under
// 500 MB, while an item list of a million lines and 20 MB is still accepted. A file past either
// bound fails its read at once, before it is split, and is left untouched.
inline constexpr std::size_t maxDataFileBytes = std::size_t{32} << 20;
inline constexpr std::string_view maxDataFileBytesText = "32 MiB";
inline constexpr std::size_t maxDataFileLines = std::size_t{1} << 20; // 1,048,576

} // namespace vimtally
