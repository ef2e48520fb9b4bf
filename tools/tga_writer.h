#pragma once
// Encodes a canvas as an uncompressed true-colour TGA file: 32-bit with the
// coverage as alpha (damage templates) or 24-bit opaque (sample skins). The
// program's own writer only makes 24-bit files, so the tools have this one.

#include <cstdint>
#include <vector>

#include "tools/canvas.h"

namespace tools {

enum class TgaDepth { kRgb24 = 24, kRgba32 = 32 };

// Rows are stored bottom row first (descriptor bit 5 clear), the usual TGA
// origin; every pixel is blue, green, red[, alpha].
std::vector<std::uint8_t> EncodeTga(const Canvas& canvas, TgaDepth depth);

}  // namespace tools
