/*
 * Computes CRC-32 through a table built at compile time and Adler-32 as two running sums, both
 * resumable from an earlier result.
 */
#include "imaging/checksums.h"

#include <array>

namespace imaging {
namespace {

constexpr std::uint32_t CRC_POLYNOMIAL = 0xEDB88320u;
constexpr std::uint32_t ADLER_MODULUS = 65521u;
// The most bytes Adler-32's sums can take in 32 bits before they are
// reduced (zlib's NMAX).
constexpr std::size_t ADLER_RUN = 5552;

constexpr std::array<std::uint32_t, 256> MakeCrcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        // For n = 128, seven plain shifts give 1 and the eighth step yields CRC_POLYNOMIAL itself,
        // which becomes entry 128.
        std::uint32_t c = n;
        for (int bit = 0; bit < 8; ++bit)
            c = (c & 1u) ? CRC_POLYNOMIAL ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}

constexpr std::array<std::uint32_t, 256> CRC_TABLE = MakeCrcTable();

}  // namespace

std::uint32_t Crc32(std::span<const std::uint8_t> bytes, std::uint32_t crc) {
    // Undoes the inversion of the previous call's return, so the register continues where it
    // stopped.
    crc = ~crc;
    for (const std::uint8_t byte : bytes)
        crc = CRC_TABLE[(crc ^ byte) & 0xFFu] ^ (crc >> 8);
    return ~crc;
}

std::uint32_t Adler32(std::span<const std::uint8_t> bytes, std::uint32_t adler) {
    std::uint32_t low = adler & 0xFFFFu;
    std::uint32_t high = adler >> 16;
    while (!bytes.empty()) {
        const std::size_t run = bytes.size() < ADLER_RUN ? bytes.size() : ADLER_RUN;
        for (const std::uint8_t byte : bytes.first(run)) {
            low += byte;
            high += low;
        }
        // Reducing once per run saves a division per byte. A lone byte 97 from adler 1 makes both
        // sums 98, returned as 0x00620062.
        low %= ADLER_MODULUS;
        high %= ADLER_MODULUS;
        bytes = bytes.subspan(run);
    }
    return high << 16 | low;
}

}  // namespace imaging
