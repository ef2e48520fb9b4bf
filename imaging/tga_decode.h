#pragma once
// The system's one image reader: TGA files of types 1, 2 and 3 (colour-mapped,
// true colour, grey) and their run-length encoded forms 9, 10 and 11.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "imaging/image_buffer.h"
#include "imaging/tga_problem.h"
#include "imaging/tga_row_sink.h"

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

// As DecodeTGA, but no image is made: each row goes to `sink` as soon as it
// is decoded (see TgaRowSink), for a reader that uses each row once. On a
// failure after the header the sink may have had some rows.
TgaDecoding DecodeTGARows(std::span<const std::uint8_t> data, TgaRowSink& sink);

// The pixel rows of an uncompressed 24- or 32-bit true-colour file, stored
// left to right, as they lie in its bytes: blue, green, red (and alpha).
struct StoredRows {
    std::span<const std::uint8_t> Pixels;  // Height rows of Width * PixelBytes
    std::uint32_t Width = 0;
    std::uint32_t Height = 0;
    std::size_t PixelBytes = 0;  // 3 or 4
    bool TopFirst = false;

    // Image row y (0 at the top), as stored.
    const std::uint8_t* Row(std::uint32_t y) const {
        const std::uint32_t stored = TopFirst ? y : Height - 1 - y;
        return Pixels.data() + static_cast<std::size_t>(stored) * Width * PixelBytes;
    }
};

// The rows of `data` when it is a file of that kind that DecodeTGA would
// decode without a fault, so that a reader may take its pixels where they
// lie; none for every other file, which DecodeTGA reads (and refuses).
std::optional<StoredRows> FindStoredRows(std::span<const std::uint8_t> data);

}  // namespace imaging
