/*
 * Validates both images and the offset, then blends the clipped rectangle row by row into the
 * base.
 */
#include "imaging/blend.h"

#include <algorithm>
#include <span>

namespace imaging {
namespace {

void BlendRow(std::span<std::uint32_t> base, std::span<const std::uint32_t> overlay) {
    for (std::size_t i = 0; i < base.size(); ++i)
        base[i] = BlendPixel(base[i], overlay[i]);
}

}  // namespace

bool s_BlendImage(ImageBuffer& base, const ImageBuffer& overlay, std::uint32_t x, std::uint32_t y) {
    if (!base.HasPixels())
        return false;
    if (!overlay.HasPixels())
        return false;
    if (overlay.Width() != base.Width() || overlay.Height() != base.Height())
        return false;
    // Also keeps the subtractions below from wrapping.
    if (x >= base.Width() || y >= base.Height())
        return false;
    // With 10-pixel-wide images and x = 3, overlay columns 0 to 6 land on base columns 3 to 9.
    const std::uint32_t columns = std::min(overlay.Width(), base.Width() - x);
    const std::uint32_t rows = std::min(overlay.Height(), base.Height() - y);
    for (std::uint32_t i = 0; i < rows; ++i)
        BlendRow(base.Row(y + i).subspan(x, columns), overlay.Row(i).first(columns));
    return true;
}

}  // namespace imaging
