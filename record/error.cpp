/*
 * Closes an error message with a full stop, judging by its last byte.
 */
#include "record/error.h"

namespace vimtally {

std::string withFullStop(std::string_view message) {
    std::string text(message);
    // Compared unsigned, so a non-ASCII last byte also gains one.
    if (text.empty() || static_cast<unsigned char>(text.back()) > '.')
        text += '.';
    return text;
}

} // namespace vimtally
