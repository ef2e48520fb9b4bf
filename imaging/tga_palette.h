#pragma once
// The colour map of a colour-mapped TGA image as a table of pixels.

#include <cstdint>
#include <vector>

#include "imaging/byte_cursor.h"
#include "imaging/tga_header.h"

namespace imaging {

// Reads the colour map at the cursor, whose bytes the caller has checked are
// there, into palette slots FirstEntryIndex + k; the slots below the first
// entry stay transparent black. False when the table cannot be allocated.
bool ReadTgaPalette(const TgaHeader& header, ByteCursor& in, std::vector<std::uint32_t>& palette);

}  // namespace imaging
