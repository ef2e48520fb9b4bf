#include "tools/tga_writer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

namespace tools {
namespace {

// The 18-byte TGA header; only the fields this writer sets are named.
constexpr std::size_t kTgaHeaderSize = 18;
constexpr std::uint8_t kImageTypeTrueColor = 2;
constexpr std::uint8_t kAlphaBits32 = 8;  // descriptor bits 0-3: alpha bits per pixel

struct TgaHeader {
    std::uint8_t image_type = kImageTypeTrueColor;
    std::uint16_t width = 0;
    std::uint16_t height = 0;
    std::uint8_t pixel_depth = 0;
    std::uint8_t descriptor = 0;
};

void PutLittle16(std::uint8_t* at, std::uint16_t value) {
    at[0] = static_cast<std::uint8_t>(value & 0xFF);
    at[1] = static_cast<std::uint8_t>(value >> 8);
}

std::array<std::uint8_t, kTgaHeaderSize> EncodeHeader(const TgaHeader& header) {
    std::array<std::uint8_t, kTgaHeaderSize> bytes{};  // no ID, no colour map, origin 0,0
    bytes[2] = header.image_type;
    PutLittle16(&bytes[12], header.width);
    PutLittle16(&bytes[14], header.height);
    bytes[16] = header.pixel_depth;
    bytes[17] = header.descriptor;
    return bytes;
}

std::uint8_t ToByte(float value) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

std::vector<std::uint8_t> EncodeTga(const Canvas& canvas, TgaDepth depth) {
    const bool with_alpha = depth == TgaDepth::kRgba32;
    TgaHeader header;
    header.width = static_cast<std::uint16_t>(canvas.Width());
    header.height = static_cast<std::uint16_t>(canvas.Height());
    header.pixel_depth = static_cast<std::uint8_t>(depth);
    header.descriptor = with_alpha ? kAlphaBits32 : 0;

    const auto header_bytes = EncodeHeader(header);
    std::vector<std::uint8_t> file(header_bytes.begin(), header_bytes.end());
    const std::size_t bytes_per_pixel = with_alpha ? 4 : 3;
    file.reserve(kTgaHeaderSize + bytes_per_pixel * static_cast<std::size_t>(canvas.Width()) *
                                      static_cast<std::size_t>(canvas.Height()));
    for (int y = canvas.Height() - 1; y >= 0; --y) {
        for (int x = 0; x < canvas.Width(); ++x) {
            const Rgba& pixel = canvas.At(x, y);
            file.push_back(ToByte(pixel.color.b));
            file.push_back(ToByte(pixel.color.g));
            file.push_back(ToByte(pixel.color.r));
            if (with_alpha)
                file.push_back(ToByte(pixel.alpha));
        }
    }
    return file;
}

}  // namespace tools
