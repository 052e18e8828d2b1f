#pragma once

#include "record/error.h"

#include <string>

// The message of the error the call throws, or "" when it throws none.
template <typename Call> std::string errorOf(Call call) {
    try {
        call();
    } catch (const vimtally::Error& error) {
        return error.what();
    }
    return {};
}
