#pragma once
// The one in-memory picture of the system: 32-bit pixels A << 24 | R << 16 |
// G << 8 | B, row-major, top row first, with no gap between rows.

#include <cstdint>
#include <memory>
#include <span>

namespace imaging {

class ImageBuffer {
  public:
    ImageBuffer() = default;
    // Images are never shared: copies go through s_CopyImage, which can fail.
    ImageBuffer(const ImageBuffer&) = delete;
    ImageBuffer& operator=(const ImageBuffer&) = delete;
    ImageBuffer(ImageBuffer&& other) noexcept;
    ImageBuffer& operator=(ImageBuffer&& other) noexcept;
    ~ImageBuffer() = default;

    std::uint32_t Width() const { return width_; }
    std::uint32_t Height() const { return height_; }
    std::size_t PixelCount() const { return static_cast<std::size_t>(width_) * height_; }
    // True when there is a pixel block; never for a width or height of 0.
    bool HasPixels() const { return pixels_ != nullptr; }

    // Pixel (x, y) is element x + y * width.
    std::span<std::uint32_t> Pixels() { return {pixels_.get(), PixelCount()}; }
    std::span<const std::uint32_t> Pixels() const { return {pixels_.get(), PixelCount()}; }
    std::span<std::uint32_t> Row(std::uint32_t y) { return Pixels().subspan(RowStart(y), width_); }
    std::span<const std::uint32_t> Row(std::uint32_t y) const {
        return Pixels().subspan(RowStart(y), width_);
    }

  private:
    friend void s_FreeImage(ImageBuffer& image);
    friend bool s_NewImage(ImageBuffer& image, std::uint32_t width, std::uint32_t height);
    friend bool NewImageForOverwrite(ImageBuffer& image, std::uint32_t width, std::uint32_t height);

    // Empties the image, then gives it width x height pixels, zeroed or not;
    // false, leaving it empty, when they cannot be had.
    bool Allocate(std::uint32_t width, std::uint32_t height, bool zeroed);
    std::size_t RowStart(std::uint32_t y) const { return static_cast<std::size_t>(y) * width_; }

    // Holds exactly width * height words; null when that product is 0.
    std::unique_ptr<std::uint32_t[]> pixels_;
    std::uint32_t width_ = 0;
    std::uint32_t height_ = 0;
};

// Releases the pixels; the image is then empty (no pixels, 0 x 0).
void s_FreeImage(ImageBuffer& image);

// Releases the old pixels, then makes a width x height image of transparent
// black. Returns false, leaving the image empty, when the block cannot be
// had; nothing is printed.
bool s_NewImage(ImageBuffer& image, std::uint32_t width, std::uint32_t height);

// As s_NewImage, but the pixels are left unset: for a producer that writes
// every pixel before the image is handed on, which saves a pass over memory.
bool NewImageForOverwrite(ImageBuffer& image, std::uint32_t width, std::uint32_t height);

// Makes the destination a deep copy of the source. When the copy cannot be
// allocated, leaves the destination empty and returns false; nothing is
// printed.
bool s_CopyImage(const ImageBuffer& source, ImageBuffer& destination);

}  // namespace imaging
