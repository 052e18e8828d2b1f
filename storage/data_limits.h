#pragma once

#include <cstddef>
#include <string_view>

namespace vimtally {

// Bounds on what a data file may hold. The program keeps a few copies of what it reads (the bytes,
// the lines, the editor's document), so these keep any accepted file within about 2 s and 500 MB
// at start-up, while a 1,000,000-line item list of 20 MB still loads. A file past either bound
// fails its read at once and is left untouched.
inline constexpr std::size_t maxDataFileBytes = std::size_t{32} << 20;
inline constexpr std::string_view maxDataFileBytesText = "32 MiB";
inline constexpr std::size_t maxDataFileLines = std::size_t{1} << 20; // 1,048,576

} // namespace vimtally
