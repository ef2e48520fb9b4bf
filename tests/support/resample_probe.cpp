// Scales a TGA image with the imaging library, for the tests that hold the
// result against an independent resampler:
//   resample_probe IN.tga OUT WIDTH HEIGHT
// OUT receives WIDTH and HEIGHT as two 32-bit little-endian numbers, then
// every pixel, top row first, as blue, green, red, alpha. Exit status 0 on
// success, 1 when the image cannot be read or scaled.

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "imaging/image_buffer.h"
#include "imaging/resample.h"
#include "imaging/tga_decode.h"

namespace {

void PutWord(std::string& out, std::uint32_t word) {
    for (int shift = 0; shift < 32; shift += 8)
        out += static_cast<char>(word >> shift & 0xFF);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5)
        return 1;
    std::ifstream in(argv[1], std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    imaging::ImageBuffer image;
    if (imaging::DecodeTGA(bytes, image).Fault != imaging::TgaFault::NONE)
        return 1;
    const auto width = static_cast<std::uint32_t>(std::strtoul(argv[3], nullptr, 10));
    const auto height = static_cast<std::uint32_t>(std::strtoul(argv[4], nullptr, 10));
    if (!imaging::s_ResampleImage(image, image, width, height))
        return 1;
    std::string out;
    PutWord(out, image.Width());
    PutWord(out, image.Height());
    for (const std::uint32_t pixel : image.Pixels())
        PutWord(out, pixel);  // little-endian A R G B is blue, green, red, alpha
    std::ofstream(argv[2], std::ios::binary) << out;
    return 0;
}
