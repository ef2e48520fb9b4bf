#pragma once
// The system's PNG writer: 8-bit RGB, no alpha, not interlaced, every row
// filtered by its left neighbour, compressed as deflate.h says.

#include <cstdint>
#include <string>
#include <vector>

#include "common/platform/system_error.h"
#include "imaging/image_buffer.h"

namespace imaging {

// The whole file: the signature, IHDR, the IDAT chunks and IEND, each chunk
// with its CRC. Alpha is dropped. Throws std::bad_alloc when the bytes
// cannot be had. An image without pixels has no PNG form: empty bytes.
std::vector<std::uint8_t> EncodePNG(const ImageBuffer& image);

// Writes the image as a PNG file of that name in one go, as s_SaveTGA does
// a TGA file: no failure once the file is in place, otherwise the system's
// failure with *reason set to its text, and the name keeps what it held.
// Prints nothing.
platform::SystemError s_SavePNG(const std::string& file_name, const ImageBuffer& image,
                                std::string* reason = nullptr);

}  // namespace imaging
