#pragma once
// Small TGA files assembled byte by byte for the decoder tests, and a decode
// that records what the user would see.

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "common/screen_console.h"
#include "imaging/image_buffer.h"
#include "imaging/tga_decode.h"

namespace imaging_test {

using Bytes = std::vector<std::uint8_t>;
using Pixels = std::vector<std::uint32_t>;

// Header fields in file order; the defaults describe a 1 x 1, 32-bit
// true-colour image stored top row first.
struct Tga {
    std::uint8_t id_length = 0;
    std::uint8_t map_type = 0;
    std::uint8_t image_type = 2;
    std::uint16_t first_entry = 0;
    std::uint16_t map_length = 0;
    std::uint8_t map_depth = 0;
    std::uint16_t width = 1;
    std::uint16_t height = 1;
    std::uint8_t depth = 32;
    std::uint8_t descriptor = 0x20;
    Bytes body = {};  // everything after the 18 header bytes

    Bytes File() const {
        const std::array<std::uint8_t, 18> header = {id_length,
                                                     map_type,
                                                     image_type,
                                                     Low(first_entry),
                                                     High(first_entry),
                                                     Low(map_length),
                                                     High(map_length),
                                                     map_depth,
                                                     0x11,
                                                     0x22,
                                                     0x33,
                                                     0x44,  // X and Y origin: ignored by readers
                                                     Low(width),
                                                     High(width),
                                                     Low(height),
                                                     High(height),
                                                     depth,
                                                     descriptor};
        Bytes file(header.size() + body.size());
        std::copy(header.begin(), header.end(), file.begin());
        std::copy(body.begin(), body.end(), file.begin() + header.size());
        return file;
    }

    static std::uint8_t Low(std::uint16_t v) { return static_cast<std::uint8_t>(v & 0xFF); }
    static std::uint8_t High(std::uint16_t v) { return static_cast<std::uint8_t>(v >> 8); }
};

inline Pixels PixelsOf(const imaging::ImageBuffer& image) {
    return Pixels(image.Pixels().begin(), image.Pixels().end());
}

// An image holding known pixels, to show that a failed decode leaves it be.
inline imaging::ImageBuffer MarkedImage() {
    imaging::ImageBuffer image;
    imaging::s_NewImage(image, 2, 1);
    image.Pixels()[0] = 0xDEADBEEF;
    image.Pixels()[1] = 0x01234567;
    return image;
}

struct DecodeResult {
    bool ok = false;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    Pixels pixels;
    std::int32_t pos = 0;
    std::string console;  // with colour changes marked, line ends as '\n'
};

// Decodes into an image that already holds MarkedImage's pixels, with the
// read position at 0 as the loader leaves it.
inline DecodeResult Decode(const Bytes& file) {
    common::ScreenConsole screen;
    common::ScopedConsole guard(screen);
    imaging::ImageBuffer image = MarkedImage();
    DecodeResult result;
    result.ok = imaging::s_DecodeTGA(file, result.pos, image);
    result.width = image.Width();
    result.height = image.Height();
    result.pixels = PixelsOf(image);
    result.console = screen.ColoredTranscript();
    return result;
}

inline const Pixels kMarkedPixels = {0xDEADBEEF, 0x01234567};

}  // namespace imaging_test
