#pragma once
// Lays an overlay over a base image in place, the overlay's alpha being its
// coverage: 0 leaves the base, 255 replaces it, values between mix the two.

#include <cstdint>

#include "imaging/image_buffer.h"

namespace imaging {

// The overlay's top-left pixel lands on base column x, row y; the overlay is
// clipped at the base's right and bottom edges. Refuses, silently and with
// the base untouched, an empty base or overlay, images of different sizes,
// and an offset outside the base. Every pixel written is opaque.
bool s_BlendImage(ImageBuffer& base, const ImageBuffer& overlay, std::uint32_t x, std::uint32_t y);

}  // namespace imaging
