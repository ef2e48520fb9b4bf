#pragma once
// Shrinking an image by a whole factor for a picture of it: each block of
// factor x factor pixels becomes one, so edges stay where they were and
// nothing blurs across blocks.

#include <cstdint>

#include "imaging/image_buffer.h"

namespace imaging {

// The width or height `length` becomes: blocks cut short at the far edge
// still make a pixel.
std::uint32_t ReducedLength(std::uint32_t length, std::uint32_t factor);

// Draws the source, reduced by `factor` (1 or more), into `target` with its
// top-left pixel at column x, row y, clipped at the target's edges. Each
// pixel drawn is opaque, with the mean red, green and blue of its block
// (rounded half up); the source's alpha is ignored, as the TGA writer
// ignores it. Throws std::bad_alloc when the sums of one row cannot be had.
void DrawReduced(const ImageBuffer& source, std::uint32_t factor, ImageBuffer& target,
                 std::uint32_t x, std::uint32_t y);

}  // namespace imaging
