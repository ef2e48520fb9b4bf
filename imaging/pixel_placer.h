#pragma once
// Places decoded pixels in stored order into an image whose top row comes
// first. Stored rows run top to bottom when the image says so, otherwise
// bottom to top (the usual TGA origin); within a row left to right (a row
// stored right to left is turned round once the image is complete).

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

#include "imaging/image_buffer.h"

namespace imaging {

class PixelPlacer {
  public:
    PixelPlacer(ImageBuffer& image, bool top_first)
        : image_(image), top_first_(top_first), remaining_(image.PixelCount()) {}

    bool Done() const { return remaining_ == 0; }
    std::size_t Remaining() const { return remaining_; }

    // The next pixels in stored order, at most `most` and never past the end
    // of the current row; they count as placed once handed out.
    std::span<std::uint32_t> NextStretch(std::size_t most) {
        const std::uint32_t row = top_first_ ? stored_row_ : image_.Height() - 1 - stored_row_;
        const std::size_t count = std::min<std::size_t>(most, image_.Width() - column_);
        std::span<std::uint32_t> stretch = image_.Row(row).subspan(column_, count);
        column_ += static_cast<std::uint32_t>(count);
        if (column_ == image_.Width()) {
            column_ = 0;
            ++stored_row_;
        }
        remaining_ -= count;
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

  private:
    ImageBuffer& image_;
    bool top_first_;
    std::size_t remaining_;
    std::uint32_t stored_row_ = 0;
    std::uint32_t column_ = 0;
};

}  // namespace imaging
