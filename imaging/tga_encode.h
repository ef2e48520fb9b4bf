#pragma once
// The system's one image writer: an uncompressed 24-bit true-colour TGA file
// with no image ID, no colour map and no alpha, rows stored bottom to top.

#include <cstdint>
#include <string>
#include <vector>

#include "imaging/image_buffer.h"

namespace imaging {

// The whole file: the 18-byte header, then each pixel as blue, green, red,
// from the bottom row up. Throws std::bad_alloc when the bytes cannot be had.
std::vector<std::uint8_t> EncodeTGA(const ImageBuffer& image);

// Writes the image as a new file of that name in one go; the caller has
// removed any old one. Returns 0 once every byte is written and the file is
// closed. Otherwise returns the system error and sets *reason to its text
// (say "No space left on device"); an ordinary file that was begun is
// removed again. Prints nothing: the caller names the file and the reason.
int s_SaveTGA(const std::string& file_name, const ImageBuffer& image,
              std::string* reason = nullptr);

}  // namespace imaging
