/*
 * Both ways of making an image run through Allocate, which frees the old block, checks the size
 * and takes a new one, zeroed or unset. Copying asks for unset pixels and then fills them all from
 * the source. Width, height and block change together, so a moved-from, freed or failed image
 * reads as 0 x 0.
 */
#include "imaging/image_buffer.h"

#include <algorithm>
#include <limits>
#include <new>
#include <utility>

namespace imaging {

ImageBuffer::ImageBuffer(ImageBuffer&& other) noexcept
    : pixels_(std::move(other.pixels_)),
      width_(std::exchange(other.width_, 0)),
      height_(std::exchange(other.height_, 0)) {}

ImageBuffer& ImageBuffer::operator=(ImageBuffer&& other) noexcept {
    pixels_ = std::move(other.pixels_);
    width_ = std::exchange(other.width_, 0);
    height_ = std::exchange(other.height_, 0);
    return *this;
}

void s_FreeImage(ImageBuffer& image) {
    image.pixels_.reset();
    image.width_ = 0;
    image.height_ = 0;
}

namespace {

enum class Fill { Zero, None };

// Turns exhausted memory into null, so callers report failure by return value instead of an
// exception.
std::unique_ptr<std::uint32_t[]> AllocatePixels(std::size_t count, Fill fill) {
    try {
        return fill == Fill::Zero ? std::make_unique<std::uint32_t[]>(count)
                                  : std::make_unique_for_overwrite<std::uint32_t[]>(count);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

}  // namespace

// Shared by both kinds of new image; a member so that it may set the fields.
bool ImageBuffer::Allocate(std::uint32_t width, std::uint32_t height, bool zeroed) {
    // Freed first, so the old and new blocks never occupy memory together.
    pixels_.reset();
    width_ = 0;
    height_ = 0;
    // Widened before multiplying: 65536 x 65536 would wrap to 0 in 32 bits.
    const std::uint64_t count = static_cast<std::uint64_t>(width) * height;
    // The byte count must fit the address space before new[] is asked.
    if (count > std::numeric_limits<std::size_t>::max() / sizeof(std::uint32_t))
        return false;
    // A 5 x 0 image succeeds without a block and still keeps its width of 5.
    if (count > 0) {
        pixels_ = AllocatePixels(static_cast<std::size_t>(count), zeroed ? Fill::Zero : Fill::None);
        if (!pixels_)
            return false;
    }
    width_ = width;
    height_ = height;
    return true;
}

bool s_NewImage(ImageBuffer& image, std::uint32_t width, std::uint32_t height) {
    return image.Allocate(width, height, true);
}

bool NewImageForOverwrite(ImageBuffer& image, std::uint32_t width, std::uint32_t height) {
    return image.Allocate(width, height, false);
}

bool s_CopyImage(const ImageBuffer& source, ImageBuffer& destination) {
    // Freeing the destination first would otherwise empty the source too.
    if (&source == &destination)
        return true;
    if (!NewImageForOverwrite(destination, source.Width(), source.Height()))
        return false;
    std::ranges::copy(source.Pixels(), destination.Pixels().begin());
    return true;
}

}  // namespace imaging
