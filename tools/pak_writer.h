#pragma once
// Builds a PAK archive in memory: the 12-byte header, the members' bytes back
// to back, then the directory of 64-byte entries, with the checks that the
// shipped archive fits the format.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tools {

struct PakMember {
    std::string Name;  // at most 56 bytes, stored NUL-padded
    std::vector<std::uint8_t> Data;
};

// Empty when a name does not fit its field or the archive would not fit
// the format's 32-bit positions.
std::optional<std::vector<std::uint8_t>> EncodePak(const std::vector<PakMember>& members);

}  // namespace tools
