#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace vimtally {

// The one failure type: it carries the message the error box shows. A failing step ends its
// handler; whatever was done before it stays done.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The error box adds a full stop unless the message already ends in a character at or below '.'
// (")", a quotation mark, "." itself), so "Cannot open file x" gains one and "... (-1)" does not.
std::string withFullStop(std::string_view message);

} // namespace vimtally
