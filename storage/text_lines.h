#pragma once

#include "record/text_lines.h"

#include <string>
#include <string_view>
#include <vector>

namespace vimtally {

// A line ends at CR LF, a lone CR or a lone LF (LF CR is two breaks). A break at the very end
// starts no further line; a NUL byte ends the text; an empty text has no lines.
TextLines splitLines(std::string_view bytes);

// How many lines splitLines gives, counted without making them.
std::size_t countLines(std::string_view bytes);

// Every line followed by CR LF; no lines give an empty text.
std::string joinListLines(const std::vector<std::string>& lines);

// Lines separated by CR LF, with CR LF after the last only when the text ends with a break.
std::string joinEditorText(const TextLines& text);

} // namespace vimtally
