#pragma once

#include <exception>
#include <new>
#include <optional>
#include <string>

namespace vimtally {

// Runs one step of a handler so that no failure leaves it: what the step failed with, as the user
// is told it (an Error's message, "Out of memory" for a failed allocation, any other exception's
// text), or nothing when it did its work.
template <class Step> std::optional<std::string> failureOf(Step&& step) {
    try {
        step();
    } catch (const std::bad_alloc&) {
        return std::string("Out of memory");
    } catch (const std::exception& failure) {
        return std::string(failure.what());
    }
    return std::nullopt;
}

} // namespace vimtally
