#include "imaging/tga_decode.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "common/console.h"
#include "imaging/byte_cursor.h"
#include "imaging/tga_header.h"
#include "imaging/tga_palette.h"
#include "imaging/tga_pixel_data.h"

namespace imaging {
namespace {

enum class Outcome { Decoded, Truncated, NoMemory };

// Only colour-mapped images look pixels up; the colour map of any other type
// is passed over.
Outcome ReadColorMap(const TgaHeader& header, ByteCursor& in, std::vector<std::uint32_t>& palette) {
    if (header.ColorMapType != 1)
        return Outcome::Decoded;
    if (!in.Has(header.ColorMapBytes()))
        return Outcome::Truncated;
    if (header.Kind() != TGA_COLOR_MAPPED) {
        in.Skip(header.ColorMapBytes());
        return Outcome::Decoded;
    }
    return ReadTgaPalette(header, in, palette) ? Outcome::Decoded : Outcome::NoMemory;
}

// Every size is checked against the bytes that are there before anything is
// allocated, so a small file that claims a huge image fails at once.
Outcome DecodeBody(const TgaHeader& header, ByteCursor& in, ImageBuffer& image) {
    if (!in.Skip(header.IdLength))
        return Outcome::Truncated;
    std::vector<std::uint32_t> palette;
    if (const Outcome map = ReadColorMap(header, in, palette); map != Outcome::Decoded)
        return map;
    if (!CouldHoldTgaPixels(header, in.Remaining()))
        return Outcome::Truncated;
    if (!NewImageForOverwrite(image, header.Width, header.Height))
        return Outcome::NoMemory;
    return ReadTgaPixels(header, palette, in, image) ? Outcome::Decoded : Outcome::Truncated;
}

// The read position is a 32-bit signed field of the loaded buffer; no caller
// reads it after a decode, so a position beyond its range is held at the top.
std::int32_t ToBufferPosition(std::size_t position) {
    constexpr std::size_t kTop = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(std::min(position, kTop));
}

}  // namespace

bool s_DecodeTGA(std::span<const std::uint8_t> data, std::int32_t& pos, ImageBuffer& image) {
    const TgaHeaderVerdict verdict = CheckTgaHeader(data);
    if (!verdict.accepted) {
        if (!verdict.message.empty())
            common::u_PrintLine(verdict.message);
        return false;
    }
    ByteCursor in(data, TGA_HEADER_SIZE);
    ImageBuffer decoded;  // the image is replaced only once decoding has succeeded
    switch (DecodeBody(verdict.header, in, decoded)) {
        case Outcome::Truncated:
            common::u_PrintLine("s_DecodeTGA: Image data truncated");
            return false;
        case Outcome::NoMemory:
            common::u_PrintLine("s_DecodeTGA: Not enough memory for the image");
            return false;
        case Outcome::Decoded:
            break;
    }
    image = std::move(decoded);
    pos = ToBufferPosition(in.Position());
    return true;
}

}  // namespace imaging
