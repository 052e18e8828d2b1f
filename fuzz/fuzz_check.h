#pragma once

#include <cstdio>
#include <cstdlib>

// A broken property is a finding: say which one and abort, so libFuzzer keeps the input.
inline void check(bool holds, const char* property) {
    if (holds)
        return;
    std::fprintf(stderr, "property broken: %s\n", property);
    std::abort();
}
