#pragma once
// The two checksums a PNG file carries: CRC-32 over each chunk, Adler-32
// over the uncompressed bytes of its zlib stream.

#include <cstdint>
#include <span>

namespace imaging {

// CRC-32 as PNG and zlib define it (polynomial 0xEDB88320, reflected, all
// bits inverted before and after). `crc` is the value of the bytes before
// these, so a checksum can be taken piece by piece; 0 starts afresh.
std::uint32_t Crc32(std::span<const std::uint8_t> bytes, std::uint32_t crc = 0);

// Adler-32 as zlib defines it; `adler` is the value of the bytes before
// these, 1 for none.
std::uint32_t Adler32(std::span<const std::uint8_t> bytes, std::uint32_t adler = 1);

}  // namespace imaging
