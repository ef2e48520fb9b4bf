#pragma once
// The pixel data of a TGA image: plain or run-length encoded values, turned
// into the pixels of an image.

#include <cstdint>
#include <span>

#include "imaging/byte_cursor.h"
#include "imaging/tga_header.h"
#include "imaging/tga_row_sink.h"

namespace imaging {

// Whether `available` bytes could possibly hold the pixel data the header
// promises: every value for plain data; for run-length data at least one
// packet (a header byte and a value) per 128 pixels.
bool CouldHoldTgaPixels(const TgaHeader& header, std::uint64_t available);

// Fills every pixel of an image of the header's size, row by row into the
// sink, from the pixel data at the cursor. False when the data ends before
// the last pixel; the last row is then not handed back.
bool ReadTgaPixels(const TgaHeader& header, std::span<const std::uint32_t> palette, ByteCursor& in,
                   TgaRowSink& sink);

}  // namespace imaging
