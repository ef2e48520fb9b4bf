#include "imaging/tga_header.h"

#include "imaging/byte_cursor.h"

namespace imaging {
namespace {

// Offset of the last field (the image descriptor) plus its size.
constexpr std::size_t kDescriptorOffset = 17;
static_assert(kDescriptorOffset + 1 == TGA_HEADER_SIZE);

void PutU16(std::array<std::uint8_t, TGA_HEADER_SIZE>& bytes, std::size_t offset,
            std::uint16_t value) {
    bytes[offset] = static_cast<std::uint8_t>(value & 0xFF);
    bytes[offset + 1] = static_cast<std::uint8_t>(value >> 8);
}

bool IsKnownImageType(std::uint8_t type) {
    switch (type) {
        case 1:
        case 2:
        case 3:
        case 9:
        case 10:
        case 11:
            return true;
        default:
            return false;
    }
}

bool IsKnownCMapDepth(std::uint8_t depth) {
    return depth == 15 || depth == 16 || depth == 24 || depth == 32;
}

bool IsKnownPixelDepth(std::uint8_t depth) {
    return depth == 8 || depth == 16 || depth == 24 || depth == 32;
}

TgaHeaderVerdict Refuse(const TgaHeader& header, TgaFault fault) {
    return {fault, header};
}

}  // namespace

TgaHeader DecodeTgaHeader(std::span<const std::uint8_t, TGA_HEADER_SIZE> bytes) {
    ByteCursor in(bytes, 0);
    TgaHeader header;
    header.IdLength = in.ReadU8();
    header.ColorMapType = in.ReadU8();
    header.ImageType = in.ReadU8();
    header.FirstEntryIndex = in.ReadU16();
    header.ColorMapLength = in.ReadU16();
    header.CMapDepth = in.ReadU8();
    header.XOrigin = in.ReadU16();
    header.YOrigin = in.ReadU16();
    header.Width = in.ReadU16();
    header.Height = in.ReadU16();
    header.PixelDepth = in.ReadU8();
    header.Descriptor = in.ReadU8();
    return header;
}

std::array<std::uint8_t, TGA_HEADER_SIZE> EncodeTgaHeader(const TgaHeader& header) {
    std::array<std::uint8_t, TGA_HEADER_SIZE> bytes{};
    bytes[0] = header.IdLength;
    bytes[1] = header.ColorMapType;
    bytes[2] = header.ImageType;
    PutU16(bytes, 3, header.FirstEntryIndex);
    PutU16(bytes, 5, header.ColorMapLength);
    bytes[7] = header.CMapDepth;
    PutU16(bytes, 8, header.XOrigin);
    PutU16(bytes, 10, header.YOrigin);
    PutU16(bytes, 12, header.Width);
    PutU16(bytes, 14, header.Height);
    bytes[16] = header.PixelDepth;
    bytes[kDescriptorOffset] = header.Descriptor;
    return bytes;
}

TgaHeaderVerdict CheckTgaHeader(std::span<const std::uint8_t> data) {
    if (data.size() < TGA_HEADER_SIZE)
        return Refuse({}, TgaFault::TOO_SHORT);
    const TgaHeader h = DecodeTgaHeader(data.first<TGA_HEADER_SIZE>());
    if (h.ColorMapType > 1)
        return Refuse(h, TgaFault::UNSUPPORTED_COLOR_MAP_TYPE);
    if (!IsKnownImageType(h.ImageType))
        return Refuse(h, TgaFault::UNSUPPORTED_IMAGE_TYPE);
    if (h.ColorMapType == 0 &&
        (h.FirstEntryIndex != 0 || h.ColorMapLength != 0 || h.CMapDepth != 0))
        return Refuse(h, TgaFault::PALETTE_WITHOUT_COLOR_MAP);
    if (h.ColorMapType == 1 && !IsKnownCMapDepth(h.CMapDepth))
        return Refuse(h, TgaFault::UNSUPPORTED_CMAP_DEPTH);
    if (h.Width == 0 || h.Height == 0)
        return Refuse(h, TgaFault::EMPTY_IMAGE);
    if (h.Width > TGA_MAX_SIDE || h.Height > TGA_MAX_SIDE)
        return Refuse(h, TgaFault::TOO_LARGE);
    if (!IsKnownPixelDepth(h.PixelDepth))
        return Refuse(h, TgaFault::UNSUPPORTED_PIXEL_DEPTH);
    if ((h.Descriptor & TGA_INTERLEAVING) != 0)
        return Refuse(h, TgaFault::INTERLEAVED);
    return {TgaFault::NONE, h};
}

}  // namespace imaging
