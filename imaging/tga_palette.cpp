/*
 * Reads a TGA colour map into a table of 32-bit pixels that stored indices can address directly,
 * choosing one conversion by entry depth.
 */
#include "imaging/tga_palette.h"

#include <new>
#include <span>

#include "imaging/tga_pixel_formats.h"

namespace imaging {
namespace {

template <typename Format>
void ConvertEntries(ByteCursor& in, std::span<std::uint32_t> slots) {
    tga::ConvertValues(in, slots, Format{});
}

}  // namespace

bool ReadTgaPalette(const TgaHeader& header, ByteCursor& in, std::vector<std::uint32_t>& palette) {
    try {
        // The sum is taken in size_t, as two 16-bit values can pass 65535. A first index of 5 with
        // 3 entries gives 8 slots, of which 5 to 7 are filled.
        palette.assign(static_cast<std::size_t>(header.FirstEntryIndex) + header.ColorMapLength, 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    const std::span<std::uint32_t> slots =
        std::span(palette).subspan(header.FirstEntryIndex, header.ColorMapLength);
    switch (header.CMapDepth) {
        case 15:
        case 16:
            ConvertEntries<tga::Rgb555>(in, slots);
            break;
        case 24:
            ConvertEntries<tga::OpaqueBgr<3>>(in, slots);
            break;
        default:  // 32: every stored entry is opaque, its fourth byte ignored
            ConvertEntries<tga::OpaqueBgr<4>>(in, slots);
            break;
    }
    return true;
}

}  // namespace imaging
