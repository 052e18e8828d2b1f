#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vimtally {

// What start-up read of one data file: the directory entry it came from, spelt as it is in the
// folder, and enough to tell at shut-down whether something outside the program changed it since.
struct FileOrigin {
    std::string name;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t size = 0;
    // Of the bytes read. Sync tools and restores keep modification times, so content is compared.
    std::uint64_t fingerprint = 0;
    friend bool operator==(const FileOrigin&, const FileOrigin&) = default;
};

// A 64-bit fingerprint of the bytes (not cryptographic). Each 8-byte word goes through a
// one-to-one mixing step, so two texts of one length that differ within a single aligned word
// never share a fingerprint; any other change goes unseen with a chance of about 2^-64.
std::uint64_t contentFingerprint(std::string_view bytes);

} // namespace vimtally
