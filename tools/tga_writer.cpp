#include "tools/tga_writer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "support/tga_bytes.h"

namespace tools {
namespace {

std::uint32_t ToByte(float value) {
    return static_cast<std::uint32_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

// A << 24 | R << 16 | G << 8 | B; opaque where there is no alpha to keep.
std::uint32_t PackPixel(const Rgba& pixel, bool with_alpha) {
    const std::uint32_t alpha = with_alpha ? ToByte(pixel.Alpha) : 0xFF;
    return alpha << 24 | ToByte(pixel.Color.R) << 16 | ToByte(pixel.Color.G) << 8 |
           ToByte(pixel.Color.B);
}

}  // namespace

std::vector<std::uint8_t> EncodeTga(const Canvas& canvas, TgaDepth depth) {
    const bool with_alpha = depth == TgaDepth::kRgba32;
    tga_bytes::Pixels pixels;
    pixels.reserve(static_cast<std::size_t>(canvas.Width()) *
                   static_cast<std::size_t>(canvas.Height()));
    for (int y = 0; y < canvas.Height(); ++y)
        for (int x = 0; x < canvas.Width(); ++x)
            pixels.push_back(PackPixel(canvas.At(x, y), with_alpha));
    return tga_bytes::TrueColor(static_cast<std::uint16_t>(canvas.Width()),
                                static_cast<std::uint16_t>(canvas.Height()), pixels,
                                static_cast<int>(depth));
}

}  // namespace tools
