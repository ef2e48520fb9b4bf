#include "tools/tga_writer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace tools {
namespace {

constexpr std::uint8_t kTrueColorImageType = 2;
// The descriptor's low bits: how many bits of each pixel are alpha.
constexpr std::uint8_t kAlphaBitsOf32 = 8;

std::uint8_t ToByte(float value) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

void Put16(std::vector<std::uint8_t>& out, int value) {
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>(value >> 8 & 0xFF));
}

// The 18 header bytes: no image id and no colour map, the origin at 0, 0,
// rows bottom first.
void PutHeader(std::vector<std::uint8_t>& out, const Canvas& canvas, TgaDepth depth) {
    out.push_back(0);  // no image id
    out.push_back(0);  // no colour map
    out.push_back(kTrueColorImageType);
    out.resize(out.size() + 5, 0);  // the colour map's specification
    Put16(out, 0);                // x origin
    Put16(out, 0);                // y origin
    Put16(out, canvas.Width());
    Put16(out, canvas.Height());
    out.push_back(static_cast<std::uint8_t>(depth));
    out.push_back(depth == TgaDepth::kRgba32 ? kAlphaBitsOf32 : 0);
}

}  // namespace

std::vector<std::uint8_t> EncodeTga(const Canvas& canvas, TgaDepth depth) {
    const bool with_alpha = depth == TgaDepth::kRgba32;
    std::vector<std::uint8_t> file;
    file.reserve(18 + static_cast<std::size_t>(canvas.Width()) *
                          static_cast<std::size_t>(canvas.Height()) * (with_alpha ? 4 : 3));
    PutHeader(file, canvas, depth);
    for (int y = canvas.Height() - 1; y >= 0; --y)
        for (int x = 0; x < canvas.Width(); ++x) {
            const Rgba& pixel = canvas.At(x, y);
            file.insert(file.end(),
                        {ToByte(pixel.Color.B), ToByte(pixel.Color.G), ToByte(pixel.Color.R)});
            if (with_alpha)
                file.push_back(ToByte(pixel.Alpha));
        }
    return file;
}

}  // namespace tools
