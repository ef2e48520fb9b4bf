#pragma once
// The decoder tests' small TGA files, and a decode that records what the
// user would see.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "common/screen_console.h"
#include "imaging/image_buffer.h"
#include "imaging/tga_decode.h"
#include "support/tga_bytes.h"

namespace imaging_test {

using tga_bytes::Bytes;
using tga_bytes::Pixels;
using tga_bytes::Tga;

inline Pixels PixelsOf(const imaging::ImageBuffer& image) {
    return Pixels(image.Pixels().begin(), image.Pixels().end());
}

// An image of the given pixels, top row first.
inline imaging::ImageBuffer ImageOf(std::uint32_t width, std::uint32_t height,
                                    const Pixels& pixels) {
    imaging::ImageBuffer image;
    EXPECT_TRUE(imaging::s_NewImage(image, width, height));
    std::ranges::copy(pixels, image.Pixels().begin());
    return image;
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
    imaging::TgaFault fault = imaging::TgaFault::NONE;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    Pixels pixels;
    std::int32_t pos = 0;  // where the decoding ended; 0 after a failure
    std::string console;   // with colour changes marked; the decoder prints nothing
};

// Decodes into an image that already holds MarkedImage's pixels.
inline DecodeResult Decode(const Bytes& file) {
    common::ScreenConsole screen;
    common::ScopedConsole guard(screen);
    imaging::ImageBuffer image = MarkedImage();
    DecodeResult result;
    const imaging::TgaDecoding decoded = imaging::DecodeTGA(file, image);
    result.fault = decoded.Fault;
    result.pos = static_cast<std::int32_t>(decoded.End);
    result.ok = result.fault == imaging::TgaFault::NONE;
    result.width = image.Width();
    result.height = image.Height();
    result.pixels = PixelsOf(image);
    result.console = screen.ColoredTranscript();
    return result;
}

inline const Pixels kMarkedPixels = {0xDEADBEEF, 0x01234567};

}  // namespace imaging_test
