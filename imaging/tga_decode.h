#pragma once
// The system's one image reader: TGA files of types 1, 2 and 3 (colour-mapped,
// true colour, grey) and their run-length encoded forms 9, 10 and 11.

#include <cstdint>
#include <span>

#include "imaging/image_buffer.h"

namespace imaging {

// Decodes the TGA file held in data, its header at offset 0, into image, top
// row first. pos is only written: on success the image's old pixels are
// replaced and pos stands just after the last byte consumed. On failure the
// image and pos are left as they were and at most one line says why; a file
// shorter than its header or an image of width or height 0 is refused
// silently. Nothing is ever read outside data.
bool s_DecodeTGA(std::span<const std::uint8_t> data, std::int32_t& pos, ImageBuffer& image);

}  // namespace imaging
