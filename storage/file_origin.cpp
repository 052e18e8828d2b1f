#include "storage/file_origin.h"

#include <cstring>

namespace vimtally {

std::uint64_t contentFingerprint(std::string_view bytes) {
    constexpr std::uint64_t multiplier = 0xff51afd7ed558ccdULL; // odd, so the step is one-to-one
    std::uint64_t state = 0x9e3779b97f4a7c15ULL;
    const auto mix = [&state](std::uint64_t word) {
        state = (state ^ word) * multiplier;
        state ^= state >> 32;
    };
    std::size_t pos = 0;
    for (; pos + 8 <= bytes.size(); pos += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes.data() + pos, 8);
        mix(word);
    }
    std::uint64_t tail = 0;
    if (pos < bytes.size())
        std::memcpy(&tail, bytes.data() + pos, bytes.size() - pos);
    mix(tail);
    // The length goes in last, so that trailing zero bytes count.
    state ^= bytes.size();
    state ^= state >> 33;
    state *= 0xc4ceb9fe1a85ec53ULL;
    state ^= state >> 33;
    return state;
}

} // namespace vimtally
