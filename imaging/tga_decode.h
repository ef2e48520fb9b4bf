#pragma once
// The system's one image reader: TGA files of types 1, 2 and 3 (colour-mapped,
// true colour, grey) and their run-length encoded forms 9, 10 and 11.

#include <cstddef>
#include <cstdint>
#include <span>

#include "imaging/image_buffer.h"
#include "imaging/tga_problem.h"

namespace imaging {

struct TgaDecoding {
    TgaFault Fault = TgaFault::NONE;
    std::size_t End = 0;  // after a success: just after the last byte consumed
};

// Decodes the TGA file held in data, its header at offset 0, into image, top
// row first. On success the image's old pixels are replaced; on failure the
// image is left as it was and the fault says why. Nothing is ever read
// outside data, and nothing is printed.
TgaDecoding DecodeTGA(std::span<const std::uint8_t> data, ImageBuffer& image);

}  // namespace imaging
