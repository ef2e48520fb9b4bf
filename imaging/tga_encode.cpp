#include "imaging/tga_encode.h"

#include <algorithm>
#include <new>
#include <span>

#include "common/platform/system_error.h"
#include "imaging/tga_header.h"
#include "imaging/whole_file_writer.h"

namespace imaging {
namespace {

constexpr std::size_t kBytesPerPixel = 3;

TgaHeader HeaderFor(const ImageBuffer& image) {
    TgaHeader header;
    header.ImageType = TGA_TRUE_COLOR;
    // Images come from TGA files, so the 16-bit fields hold the full size.
    header.Width = static_cast<std::uint16_t>(image.Width());
    header.Height = static_cast<std::uint16_t>(image.Height());
    header.PixelDepth = 24;
    return header;
}

// The low three bytes of a pixel are blue, green and red; alpha is dropped.
std::uint8_t* PutRow(std::span<const std::uint32_t> row, std::uint8_t* out) {
    for (const std::uint32_t pixel : row) {
        out[0] = static_cast<std::uint8_t>(pixel);
        out[1] = static_cast<std::uint8_t>(pixel >> 8);
        out[2] = static_cast<std::uint8_t>(pixel >> 16);
        out += kBytesPerPixel;
    }
    return out;
}

}  // namespace

std::vector<std::uint8_t> EncodeTGA(const ImageBuffer& image) {
    std::vector<std::uint8_t> bytes(TGA_HEADER_SIZE + kBytesPerPixel * image.PixelCount());
    const auto header = EncodeTgaHeader(HeaderFor(image));
    std::uint8_t* out = std::copy(header.begin(), header.end(), bytes.data());
    if (!image.HasPixels())
        return bytes;
    for (std::uint32_t y = image.Height(); y-- > 0;)
        out = PutRow(image.Row(y), out);
    return bytes;
}

platform::SystemError s_SaveTGA(const std::string& file_name, const ImageBuffer& image,
                                std::string* reason) {
    std::vector<std::uint8_t> bytes;
    try {
        bytes = EncodeTGA(image);
    } catch (const std::bad_alloc&) {
        const platform::SystemError error = platform::ErrorOfKind(platform::ErrorKind::NO_MEMORY);
        if (reason)
            *reason = platform::ErrorText(error);
        return error;
    }
    return WriteWholeFile(file_name, bytes, reason);
}

}  // namespace imaging
