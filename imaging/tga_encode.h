#pragma once
// The system's one image writer: an uncompressed 24-bit true-colour TGA file
// with no image ID, no colour map and no alpha, rows stored bottom to top.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "common/platform/system_error.h"
#include "imaging/file_bytes.h"
#include "imaging/image_buffer.h"
#include "imaging/tga_decode.h"

namespace imaging {

// The whole file: the 18-byte header, then each pixel as blue, green, red,
// from the bottom row up. Throws std::bad_alloc when the bytes cannot be had.
std::vector<std::uint8_t> EncodeTGA(const ImageBuffer& image);

// The file EncodeTGA gives for the base once s_BlendImage has laid the
// overlay over it, each row blended straight into `file`'s bytes. Without
// an overlay (null), or with one of another size, which the blend refuses,
// the file is the bare base's. The base is a decoded image or the rows of
// an uncompressed file as they are stored; its alpha never reaches the
// file. False, with `file` as it was, when its bytes cannot be had.
bool EncodeBlendedTGA(const ImageBuffer& base, const ImageBuffer* overlay, FileBytes& file);
bool EncodeBlendedTGA(const StoredRows& base, const ImageBuffer* overlay, FileBytes& file);

// As above, with the overlay given as its TGA file, of the base's size:
// its rows are decoded one at a time straight into the blend, and no image
// of it is made. `fault` is the decoder's verdict on the overlay (as
// DecodeTGA's; the file is of no use unless it is NONE). False when the
// file's bytes cannot be had.
bool EncodeBlendedTGA(const ImageBuffer& base, std::span<const std::uint8_t> overlay_file,
                      FileBytes& file, TgaFault& fault);
bool EncodeBlendedTGA(const StoredRows& base, std::span<const std::uint8_t> overlay_file,
                      FileBytes& file, TgaFault& fault);

// Writes the image as a file of that name in one go (see WriteWholeFile):
// the name then holds the whole new file, or, on a failure, what it held
// before. Returns no failure once the file is in place. Otherwise returns
// the system's failure and sets *reason to its text (say "No space left on device"); no
// partial file is left. Prints nothing: the caller names the file and the
// reason.
platform::SystemError s_SaveTGA(const std::string& file_name, const ImageBuffer& image,
                                std::string* reason = nullptr);

}  // namespace imaging
