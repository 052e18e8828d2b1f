/*
 * Names both parties on standard error, then aborts, so no destructor runs on the way out.
 */
#include "record/lifetime_fault.h"

#include <cstdio>
#include <cstdlib>

namespace vimtally {

void viewOutlivedPart(std::string_view view, std::string_view part) {
    // The views carry their lengths because they need not end in a null byte.
    std::fprintf(stderr, "Vimtally: programming fault: %.*s outlived %.*s it shows\n",
                 static_cast<int>(view.size()), view.data(), static_cast<int>(part.size()),
                 part.data());
    std::abort();
}

} // namespace vimtally
