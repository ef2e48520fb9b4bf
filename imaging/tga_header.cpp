/*
 * Converts the 18 header bytes of a TGA file to a TgaHeader and back, and decides whether a header
 * describes an image that can be read. Both directions use the same offset constants, so they must
 * change together. The check decodes the header only once enough bytes are known to be there, then
 * stops at the first failing test and returns the header along with the fault.
 */
#include "imaging/tga_header.h"

namespace imaging {
namespace {

void PutU16(std::array<std::uint8_t, TGA_HEADER_SIZE>& bytes, std::size_t offset,
            std::uint16_t value) {
    bytes[offset] = static_cast<std::uint8_t>(value & 0xFF);
    bytes[offset + 1] = static_cast<std::uint8_t>(value >> 8);
}

// Clearing the run-length bit folds 9, 10 and 11 onto 1, 2 and 3. Higher bits survive the mask, so
// 17 is refused although Kind() would make it 1.
bool IsKnownImageType(std::uint8_t type) {
    const std::uint8_t kind = type & static_cast<std::uint8_t>(~TGA_RUN_LENGTH);
    return kind >= TGA_COLOR_MAPPED && kind <= TGA_GREY;
}

bool IsKnownCMapDepth(std::uint8_t depth) {
    return depth == 15 || depth == 16 || depth == 24 || depth == 32;
}

// 15 bits is true colour only: the 5-5-5 of a 16-bit value without its
// unused top bit, as ImageMagick marks such files.
bool IsKnownPixelDepth(const TgaHeader& header) {
    const std::uint8_t depth = header.PixelDepth;
    if (depth == 15)
        return header.Kind() == TGA_TRUE_COLOR;
    return depth == 8 || depth == 16 || depth == 24 || depth == 32;
}

TgaHeaderVerdict Refuse(const TgaHeader& header, TgaFault fault) {
    return {fault, header};
}

}  // namespace

TgaHeader DecodeTgaHeader(std::span<const std::uint8_t, TGA_HEADER_SIZE> bytes) {
    const auto u8 = [&](std::size_t at) { return bytes[at]; };
    const auto u16 = [&](std::size_t at) {
        // The bytes are promoted to int before the shift, so nothing is lost: 0x00 followed by
        // 0x02 gives 512.
        return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
    };
    TgaHeader header;
    header.IdLength = u8(TGA_ID_LENGTH_AT);
    header.ColorMapType = u8(TGA_COLOR_MAP_TYPE_AT);
    header.ImageType = u8(TGA_IMAGE_TYPE_AT);
    header.FirstEntryIndex = u16(TGA_FIRST_ENTRY_INDEX_AT);
    header.ColorMapLength = u16(TGA_COLOR_MAP_LENGTH_AT);
    header.CMapDepth = u8(TGA_CMAP_DEPTH_AT);
    header.XOrigin = u16(TGA_X_ORIGIN_AT);
    header.YOrigin = u16(TGA_Y_ORIGIN_AT);
    header.Width = u16(TGA_WIDTH_AT);
    header.Height = u16(TGA_HEIGHT_AT);
    header.PixelDepth = u8(TGA_PIXEL_DEPTH_AT);
    header.Descriptor = u8(TGA_DESCRIPTOR_AT);
    return header;
}

std::array<std::uint8_t, TGA_HEADER_SIZE> EncodeTgaHeader(const TgaHeader& header) {
    std::array<std::uint8_t, TGA_HEADER_SIZE> bytes{};
    bytes[TGA_ID_LENGTH_AT] = header.IdLength;
    bytes[TGA_COLOR_MAP_TYPE_AT] = header.ColorMapType;
    bytes[TGA_IMAGE_TYPE_AT] = header.ImageType;
    PutU16(bytes, TGA_FIRST_ENTRY_INDEX_AT, header.FirstEntryIndex);
    PutU16(bytes, TGA_COLOR_MAP_LENGTH_AT, header.ColorMapLength);
    bytes[TGA_CMAP_DEPTH_AT] = header.CMapDepth;
    PutU16(bytes, TGA_X_ORIGIN_AT, header.XOrigin);
    PutU16(bytes, TGA_Y_ORIGIN_AT, header.YOrigin);
    PutU16(bytes, TGA_WIDTH_AT, header.Width);
    PutU16(bytes, TGA_HEIGHT_AT, header.Height);
    bytes[TGA_PIXEL_DEPTH_AT] = header.PixelDepth;
    bytes[TGA_DESCRIPTOR_AT] = header.Descriptor;
    return bytes;
}

TgaHeaderVerdict CheckTgaHeader(std::span<const std::uint8_t> data) {
    // Taking the first 18 bytes of a shorter span is undefined, so this test must come first; its
    // verdict carries a header of defaults.
    if (data.size() < TGA_HEADER_SIZE)
        return Refuse({}, TgaFault::TOO_SHORT);
    const TgaHeader h = DecodeTgaHeader(data.first<TGA_HEADER_SIZE>());
    if (h.ColorMapType > TGA_HAS_COLOR_MAP)
        return Refuse(h, TgaFault::UNSUPPORTED_COLOR_MAP_TYPE);
    if (!IsKnownImageType(h.ImageType))
        return Refuse(h, TgaFault::UNSUPPORTED_IMAGE_TYPE);
    // This makes ColorMapBytes() 0 for every accepted header without a colour map.
    if (h.ColorMapType == 0 &&
        (h.FirstEntryIndex != 0 || h.ColorMapLength != 0 || h.CMapDepth != 0))
        return Refuse(h, TgaFault::PALETTE_WITHOUT_COLOR_MAP);
    // Asked of every image type, not just colour-mapped ones, because the depth sets how many
    // bytes the map takes up.
    if (h.ColorMapType == TGA_HAS_COLOR_MAP && !IsKnownCMapDepth(h.CMapDepth))
        return Refuse(h, TgaFault::UNSUPPORTED_CMAP_DEPTH);
    if (h.Width == 0 || h.Height == 0)
        return Refuse(h, TgaFault::EMPTY_IMAGE);
    if (h.Width > TGA_MAX_SIDE || h.Height > TGA_MAX_SIDE)
        return Refuse(h, TgaFault::TOO_LARGE);
    // The depth test relies on Kind(), which can be trusted only after the image type has passed
    // above.
    if (!IsKnownPixelDepth(h))
        return Refuse(h, TgaFault::UNSUPPORTED_PIXEL_DEPTH);
    if ((h.Descriptor & TGA_INTERLEAVING) != 0)
        return Refuse(h, TgaFault::INTERLEAVED);
    return {TgaFault::NONE, h};
}

}  // namespace imaging
