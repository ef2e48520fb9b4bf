#pragma once
// The system's one image writer: an uncompressed 24-bit true-colour TGA file
// with no image ID, no colour map and no alpha, rows stored bottom to top.

#include <cstdint>
#include <string>
#include <vector>

#include "common/platform/system_error.h"
#include "imaging/image_buffer.h"

namespace imaging {

// The whole file: the 18-byte header, then each pixel as blue, green, red,
// from the bottom row up. Throws std::bad_alloc when the bytes cannot be had.
std::vector<std::uint8_t> EncodeTGA(const ImageBuffer& image);

// Writes the image as a file of that name in one go (see WriteWholeFile):
// the name then holds the whole new file, or, on a failure, what it held
// before. Returns no failure once the file is in place. Otherwise returns
// the system's failure and sets *reason to its text (say "No space left on device"); no
// partial file is left. Prints nothing: the caller names the file and the
// reason.
platform::SystemError s_SaveTGA(const std::string& file_name, const ImageBuffer& image,
                                std::string* reason = nullptr);

}  // namespace imaging
