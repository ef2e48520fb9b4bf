#pragma once
// The PAK archive layout: a 12-byte header at position 0 and a directory of
// 64-byte entries at DictOffset. Every integer is unsigned 32-bit
// little-endian; every position is a byte offset from the start of the file.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace pak {

// "PACK" read as one little-endian 32-bit value.
inline constexpr std::uint32_t PAK_SIGNATURE = 0x4B434150;

inline constexpr std::size_t PAK_HEADER_SIZE = 12;
inline constexpr std::size_t PAK_ENTRY_SIZE = 64;
inline constexpr std::size_t PAK_NAME_SIZE = 56;

// Positions from 2^31 - 1 upward are out of reach of the tools, so a file
// they read or write is at most this many bytes long.
inline constexpr std::uint64_t PAK_MAX_FILE_LENGTH = 0x7FFFFFFF;

// The name field as raw bytes; no terminator when the name fills it.
using PakName = std::array<std::uint8_t, PAK_NAME_SIZE>;

struct PakHeader {
    std::uint32_t Signature = 0;
    std::uint32_t DictOffset = 0;  // position of the directory
    std::uint32_t DictLength = 0;  // bytes of directory, a multiple of 64
};

struct PakEntry {
    PakName Name{};
    std::uint32_t Offset = 0;  // position of the member's first byte
    std::uint32_t Size = 0;    // the member's length; 0 is allowed
};

std::uint32_t LoadLE32(std::span<const std::uint8_t, 4> bytes);
void StoreLE32(std::uint32_t value, std::span<std::uint8_t, 4> bytes);

PakHeader DecodePakHeader(std::span<const std::uint8_t, PAK_HEADER_SIZE> bytes);
void EncodePakHeader(const PakHeader& header, std::span<std::uint8_t, PAK_HEADER_SIZE> bytes);
PakEntry DecodePakEntry(std::span<const std::uint8_t, PAK_ENTRY_SIZE> bytes);
void EncodePakEntry(const PakEntry& entry, std::span<std::uint8_t, PAK_ENTRY_SIZE> bytes);

// The name a lookup compares with: leading blanks and trailing blanks or NUL
// bytes removed, A-Z lowered; bytes in between, NULs included, stay.
std::string LookupName(const PakName& name);
// The name as shown: the bytes before the first NUL, case and blanks kept.
std::string DisplayName(const PakName& name);
// The same text as DisplayName, viewed in place in `name`.
std::string_view DisplayNameView(const PakName& name);

}  // namespace pak
