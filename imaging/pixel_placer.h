#pragma once
// Places decoded pixels in stored order into the rows of an image whose top
// row comes first. Stored rows run top to bottom when the image says so,
// otherwise bottom to top (the usual TGA origin); within a row left to right
// (a row stored right to left is turned round once it is complete). Each
// row's room comes from a sink, which has the row back once every pixel of
// it is there: an image, or a reader that takes one row at a time.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

#include "imaging/tga_row_sink.h"

namespace imaging {

class PixelPlacer {
  public:
    PixelPlacer(TgaRowSink& sink, std::uint32_t width, std::uint32_t height, bool top_first,
                bool right_to_left)
        : sink_(sink),
          width_(width),
          height_(height),
          top_first_(top_first),
          right_to_left_(right_to_left),
          remaining_(static_cast<std::size_t>(width) * height) {}

    bool Done() const { return remaining_ == 0; }
    std::size_t Remaining() const { return remaining_; }

    // The next pixels in stored order, at most `most` and never past the end
    // of the current row; they count as placed once handed out.
    std::span<std::uint32_t> NextStretch(std::size_t most) {
        HandOverFilledRow();
        if (column_ == 0)
            row_ = sink_.Row(ImageRow());
        const std::size_t count = std::min<std::size_t>(most, width_ - column_);
        std::span<std::uint32_t> stretch = row_.subspan(column_, count);
        column_ += static_cast<std::uint32_t>(count);
        remaining_ -= count;
        if (column_ == width_)
            filled_ = true;
        return stretch;
    }

    // Places one pixel count times; what would pass the last pixel is dropped.
    void Fill(std::uint32_t pixel, std::size_t count) {
        count = std::min(count, remaining_);
        while (count > 0) {
            std::span<std::uint32_t> stretch = NextStretch(count);
            std::ranges::fill(stretch, pixel);
            count -= stretch.size();
        }
    }

    // Hands over the last row once its pixels have been written.
    void Finish() { HandOverFilledRow(); }

  private:
    std::uint32_t ImageRow() const { return top_first_ ? stored_row_ : height_ - 1 - stored_row_; }

    // A row is handed over when the next is asked for, or at the end: only
    // then have the pixels last handed out been written.
    void HandOverFilledRow() {
        if (!filled_)
            return;
        // Descriptor bit 4: the row was stored from its right end, so it is
        // mirrored back; without this the picture would come out reversed.
        if (right_to_left_)
            std::ranges::reverse(row_);
        sink_.RowDone(ImageRow());
        filled_ = false;
        column_ = 0;
        ++stored_row_;
    }

    TgaRowSink& sink_;
    std::uint32_t width_;
    std::uint32_t height_;
    bool top_first_;
    bool right_to_left_;
    std::size_t remaining_;
    std::span<std::uint32_t> row_;
    std::uint32_t stored_row_ = 0;
    std::uint32_t column_ = 0;
    bool filled_ = false;
};

}  // namespace imaging
