#include "imaging/blend.h"

#include <algorithm>
#include <span>

namespace imaging {
namespace {

constexpr std::uint32_t kOpaque = 255;

// Two 8-bit channels side by side in 16-bit lanes (bits 0-7 and 16-23).
constexpr std::uint32_t kLanes = 0x00FF00FF;

// Each lane becomes the nearest integer to (a * o + (255 - a) * b) / 255,
// which is never halfway: y = a * o + (255 - a) * b + 127 (at most 65152, so
// a lane never carries into the next), then y div 255 as
// (y + 1 + (y >> 8)) >> 8, exact for every y up to 65534.
std::uint32_t MixLanes(std::uint32_t a, std::uint32_t o, std::uint32_t b) {
    const std::uint32_t y = a * o + (kOpaque - a) * b + 0x007F007F;
    return (y + 0x00010001 + (y >> 8 & kLanes)) >> 8 & kLanes;
}

std::uint32_t BlendPixel(std::uint32_t base, std::uint32_t overlay) {
    const std::uint32_t a = overlay >> 24;
    // Red and blue in one word, green (beside alpha) in another.
    const std::uint32_t red_blue = MixLanes(a, overlay & kLanes, base & kLanes);
    const std::uint32_t green = MixLanes(a, overlay >> 8 & kLanes, base >> 8 & kLanes) & 0xFF;
    const std::uint32_t mixed = kOpaque << 24 | red_blue | green << 8;
    // The two ends keep every bit, the base's alpha included where a is 0.
    return a == 0 ? base : a == kOpaque ? overlay : mixed;
}

void BlendRow(std::span<std::uint32_t> base, std::span<const std::uint32_t> overlay) {
    for (std::size_t i = 0; i < base.size(); ++i)
        base[i] = BlendPixel(base[i], overlay[i]);
}

}  // namespace

bool s_BlendImage(ImageBuffer& base, const ImageBuffer& overlay, std::uint32_t x, std::uint32_t y) {
    if (!base.HasPixels())
        return false;
    if (!overlay.HasPixels())
        return false;
    if (overlay.Width() != base.Width() || overlay.Height() != base.Height())
        return false;
    if (x >= base.Width() || y >= base.Height())
        return false;
    const std::uint32_t columns = std::min(overlay.Width(), base.Width() - x);
    const std::uint32_t rows = std::min(overlay.Height(), base.Height() - y);
    for (std::uint32_t i = 0; i < rows; ++i)
        BlendRow(base.Row(y + i).subspan(x, columns), overlay.Row(i).first(columns));
    return true;
}

}  // namespace imaging
