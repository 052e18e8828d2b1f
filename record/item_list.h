#pragma once

#include "record/text_lines.h"

#include <utility>

namespace vimtally {

// An item list as its file holds it. (Plain lines until the editable document takes its place.)
class ItemList {
public:
    void setLines(TextLines lines) { lines_ = std::move(lines); }
    TextLines textLines() const { return lines_; }
    TextLines takeLines() { return std::exchange(lines_, {}); }

private:
    TextLines lines_;
};

} // namespace vimtally
