#pragma once
// Appending 32-bit numbers most significant byte first, as PNG and zlib
// store them.

#include <cstdint>
#include <vector>

namespace imaging {

inline void AppendBigEndian32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

}  // namespace imaging
