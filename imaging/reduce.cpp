/*
 * Shrinks an image by averaging square blocks of pixels and draws the result into part of another
 * image. DrawReduced clips to the target first, then adds up the source rows under each output
 * row. One row of 64-bit sums, three per output pixel, is reused for the whole picture.
 */
#include "imaging/reduce.h"

#include <algorithm>
#include <span>
#include <vector>

namespace imaging {
namespace {

constexpr std::uint32_t OPAQUE = 0xFF000000u;
constexpr int CHANNELS = 3;

// Adds the colours of one source row into the sums of its blocks.
void AddRow(std::span<const std::uint32_t> row, std::uint32_t factor,
            std::vector<std::uint64_t>& sums) {
    for (std::size_t x = 0; x < row.size(); ++x) {
        std::uint64_t* block = &sums[x / factor * CHANNELS];
        block[0] += (row[x] >> 16) & 0xFFu;
        block[1] += (row[x] >> 8) & 0xFFu;
        block[2] += row[x] & 0xFFu;
    }
}

// Adding half the count first rounds halves up: 5 over 2 pixels gives (5 + 1) / 2 = 3. The count
// must not be 0.
std::uint32_t Mean(std::uint64_t sum, std::uint64_t count) {
    return static_cast<std::uint32_t>((sum + count / 2) / count);
}

}  // namespace

std::uint32_t ReducedLength(std::uint32_t length, std::uint32_t factor) {
    // Length 10 by factor 4 gives 2 + 1 = 3; adding factor - 1 before dividing could overflow.
    return length / factor + (length % factor != 0 ? 1 : 0);
}

void DrawReduced(const ImageBuffer& source, std::uint32_t factor, ImageBuffer& target,
                 std::uint32_t x, std::uint32_t y) {
    // The position tests also keep the unsigned subtractions below from wrapping.
    if (factor == 0 || !source.HasPixels() || x >= target.Width() || y >= target.Height())
        return;
    const std::uint32_t width = std::min(ReducedLength(source.Width(), factor), target.Width() - x);
    const std::uint32_t height =
        std::min(ReducedLength(source.Height(), factor), target.Height() - y);
    std::vector<std::uint64_t> sums(static_cast<std::size_t>(width) * CHANNELS);
    for (std::uint32_t row = 0; row < height; ++row) {
        std::fill(sums.begin(), sums.end(), 0);
        const std::uint32_t top = row * factor;
        const std::uint32_t rows = std::min(factor, source.Height() - top);
        // Rows are cut to the columns drawn, since AddRow would otherwise write past the sums of a
        // clipped target.
        for (std::uint32_t r = 0; r < rows; ++r)
            AddRow(source.Row(top + r).first(std::min<std::size_t>(
                       source.Width(), static_cast<std::size_t>(width) * factor)),
                   factor, sums);
        std::span<std::uint32_t> out = target.Row(y + row).subspan(x, width);
        for (std::uint32_t column = 0; column < width; ++column) {
            const std::uint32_t left = column * factor;
            // At source width 10 and factor 4, column 2 starts at 8 and averages 2 pixels per row,
            // not 4.
            const std::uint64_t count =
                static_cast<std::uint64_t>(std::min(factor, source.Width() - left)) * rows;
            const std::uint64_t* block = &sums[static_cast<std::size_t>(column) * CHANNELS];
            out[column] = OPAQUE | Mean(block[0], count) << 16 | Mean(block[1], count) << 8 |
                          Mean(block[2], count);
        }
    }
}

}  // namespace imaging
