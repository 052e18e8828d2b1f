#pragma once

#include <string_view>

namespace vimtally {

// A part of the week told its watcher that it is going while the watcher still shows or acts on
// it: the views of a part must go before the part does, so this is a programming fault. Reading
// on would read freed memory and carrying on would hide the fault, so the program says which view
// outlived which part and stops at once. Every view and rule that watches a part answers so.
[[noreturn]] void viewOutlivedPart(std::string_view view, std::string_view part);

} // namespace vimtally
