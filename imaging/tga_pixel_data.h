#pragma once
// The pixel data of a TGA image: plain or run-length encoded values, turned
// into the pixels of an image.

#include <cstdint>
#include <span>

#include "imaging/byte_cursor.h"
#include "imaging/image_buffer.h"
#include "imaging/tga_header.h"

namespace imaging {

// Whether `available` bytes could possibly hold the pixel data the header
// promises: every value for plain data; for run-length data at least one
// packet (a header byte and a value) per 128 pixels.
bool CouldHoldTgaPixels(const TgaHeader& header, std::uint64_t available);

// Fills every pixel of the image, which has the header's size, from the pixel
// data at the cursor. False when the data ends before the last pixel.
bool ReadTgaPixels(const TgaHeader& header, std::span<const std::uint32_t> palette, ByteCursor& in,
                   ImageBuffer& image);

}  // namespace imaging
