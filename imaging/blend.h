#pragma once
// Lays an overlay over a base image in place, the overlay's alpha being its
// coverage: 0 leaves the base, 255 replaces it, values between mix the two.

#include <cstdint>

#include "imaging/image_buffer.h"

namespace imaging {

namespace blend_detail {

inline constexpr std::uint32_t OPAQUE = 255;

// Two 8-bit channels side by side in 16-bit lanes (bits 0-7 and 16-23).
inline constexpr std::uint32_t LANES = 0x00FF00FF;

// Each lane becomes the nearest integer to (a * o + (255 - a) * b) / 255,
// which is never halfway: y = a * o + (255 - a) * b + 127 (at most 65152, so
// a lane never carries into the next), then y div 255 as
// (y + 1 + (y >> 8)) >> 8, exact for every y up to 65534.
inline std::uint32_t MixLanes(std::uint32_t a, std::uint32_t o, std::uint32_t b) {
    const std::uint32_t y = a * o + (OPAQUE - a) * b + 0x007F007F;
    return (y + 0x00010001 + (y >> 8 & LANES)) >> 8 & LANES;
}

}  // namespace blend_detail

// One base pixel with one overlay pixel laid over it. Defined here so that
// every row loop that blends (in place, or straight into a file) inlines it.
inline std::uint32_t BlendPixel(std::uint32_t base, std::uint32_t overlay) {
    using namespace blend_detail;
    const std::uint32_t a = overlay >> 24;
    // Red and blue in one word, green (beside alpha) in another.
    const std::uint32_t red_blue = MixLanes(a, overlay & LANES, base & LANES);
    const std::uint32_t green = MixLanes(a, overlay >> 8 & LANES, base >> 8 & LANES) & 0xFF;
    const std::uint32_t mixed = OPAQUE << 24 | red_blue | green << 8;
    // The two ends keep every bit, the base's alpha included where a is 0.
    return a == 0 ? base : a == OPAQUE ? overlay : mixed;
}

// The overlay's top-left pixel lands on base column x, row y; the overlay is
// clipped at the base's right and bottom edges. Refuses, silently and with
// the base untouched, an empty base or overlay, images of different sizes,
// and an offset outside the base. Every pixel written is opaque.
bool s_BlendImage(ImageBuffer& base, const ImageBuffer& overlay, std::uint32_t x, std::uint32_t y);

}  // namespace imaging
