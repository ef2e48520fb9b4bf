#pragma once
// The 18-byte header that opens every TGA file, and the checks a header must
// pass before its image is read.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "imaging/tga_problem.h"

namespace imaging {

inline constexpr std::size_t TGA_HEADER_SIZE = 18;

// The widest and highest image read. Skins and templates are far smaller
// (templates are 512 at most); a run-length file of a few MiB could
// otherwise claim 65535 x 65535 pixels and gigabytes of memory.
inline constexpr std::uint16_t TGA_MAX_SIDE = 16384;

// Where each field of the header lies; 16-bit fields are little-endian.
inline constexpr std::size_t TGA_ID_LENGTH_AT = 0;
inline constexpr std::size_t TGA_COLOR_MAP_TYPE_AT = 1;
inline constexpr std::size_t TGA_IMAGE_TYPE_AT = 2;
inline constexpr std::size_t TGA_FIRST_ENTRY_INDEX_AT = 3;
inline constexpr std::size_t TGA_COLOR_MAP_LENGTH_AT = 5;
inline constexpr std::size_t TGA_CMAP_DEPTH_AT = 7;
inline constexpr std::size_t TGA_X_ORIGIN_AT = 8;
inline constexpr std::size_t TGA_Y_ORIGIN_AT = 10;
inline constexpr std::size_t TGA_WIDTH_AT = 12;
inline constexpr std::size_t TGA_HEIGHT_AT = 14;
inline constexpr std::size_t TGA_PIXEL_DEPTH_AT = 16;
inline constexpr std::size_t TGA_DESCRIPTOR_AT = 17;
static_assert(TGA_DESCRIPTOR_AT + 1 == TGA_HEADER_SIZE);

// ColorMapType: 1 when a colour map follows the image ID.
inline constexpr std::uint8_t TGA_HAS_COLOR_MAP = 1;

// Image types; the run-length encoded ones are the plain ones plus 8.
inline constexpr std::uint8_t TGA_COLOR_MAPPED = 1;
inline constexpr std::uint8_t TGA_TRUE_COLOR = 2;
inline constexpr std::uint8_t TGA_GREY = 3;
inline constexpr std::uint8_t TGA_RUN_LENGTH = 8;

// Image descriptor bits.
inline constexpr std::uint8_t TGA_RIGHT_TO_LEFT = 0x10;
inline constexpr std::uint8_t TGA_TOP_FIRST = 0x20;
inline constexpr std::uint8_t TGA_INTERLEAVING = 0xC0;

struct TgaHeader {
    std::uint8_t IdLength = 0;
    std::uint8_t ColorMapType = 0;
    std::uint8_t ImageType = 0;
    std::uint16_t FirstEntryIndex = 0;
    std::uint16_t ColorMapLength = 0;
    std::uint8_t CMapDepth = 0;
    std::uint16_t XOrigin = 0;
    std::uint16_t YOrigin = 0;
    std::uint16_t Width = 0;
    std::uint16_t Height = 0;
    std::uint8_t PixelDepth = 0;
    std::uint8_t Descriptor = 0;

    bool IsRunLength() const { return (ImageType & TGA_RUN_LENGTH) != 0; }
    // 1, 2 or 3 for both the plain and the run-length variant.
    std::uint8_t Kind() const { return ImageType & 7; }
    bool IsTopFirst() const { return (Descriptor & TGA_TOP_FIRST) != 0; }
    bool IsRightToLeft() const { return (Descriptor & TGA_RIGHT_TO_LEFT) != 0; }
    std::size_t PixelBytes() const { return (PixelDepth + 7u) / 8u; }
    std::size_t ColorMapEntryBytes() const { return (CMapDepth + 7u) / 8u; }
    std::uint64_t ColorMapBytes() const {
        return static_cast<std::uint64_t>(ColorMapLength) * ColorMapEntryBytes();
    }
    std::uint64_t PixelCount() const { return static_cast<std::uint64_t>(Width) * Height; }
};

// Field by field from the first 18 bytes, little-endian.
TgaHeader DecodeTgaHeader(std::span<const std::uint8_t, TGA_HEADER_SIZE> bytes);
std::array<std::uint8_t, TGA_HEADER_SIZE> EncodeTgaHeader(const TgaHeader& header);

struct TgaHeaderVerdict {
    TgaFault Fault = TgaFault::NONE;  // NONE: the header is accepted
    TgaHeader Header;
};

// Runs the header checks in their fixed order on the start of a TGA file; the
// first that fails decides the verdict.
TgaHeaderVerdict CheckTgaHeader(std::span<const std::uint8_t> data);

}  // namespace imaging
