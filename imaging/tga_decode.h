#pragma once
// The system's one image reader: TGA files of types 1, 2 and 3 (colour-mapped,
// true colour, grey) and their run-length encoded forms 9, 10 and 11.

#include <cstdint>
#include <span>

#include "imaging/image_buffer.h"
#include "imaging/tga_problem.h"

namespace imaging {

// Decodes the TGA file held in data, its header at offset 0, into image, top
// row first. pos is only written: on success (NONE) the image's old pixels
// are replaced and pos stands just after the last byte consumed. On failure
// the image and pos are left as they were and the fault says why. Nothing is
// ever read outside data, and nothing is printed.
TgaFault DecodeTGA(std::span<const std::uint8_t> data, std::int32_t& pos, ImageBuffer& image);

}  // namespace imaging
