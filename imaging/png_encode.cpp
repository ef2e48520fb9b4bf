#include "imaging/png_encode.h"

#include <algorithm>
#include <array>
#include <span>
#include <string_view>

#include "common/platform/system_error.h"
#include "imaging/big_endian.h"
#include "imaging/checksums.h"
#include "imaging/deflate.h"
#include "imaging/whole_file_writer.h"

namespace imaging {
namespace {

constexpr std::array<std::uint8_t, 8> PNG_SIGNATURE = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::uint8_t BIT_DEPTH = 8;
constexpr std::uint8_t COLOR_TYPE_RGB = 2;
constexpr std::uint8_t FILTER_SUB = 1;
constexpr std::size_t BYTES_PER_PIXEL = 3;
// Readers take chunks of any length up to 2^31 - 1; pieces this size keep
// each chunk's data well inside that.
constexpr std::size_t IDAT_PIECE = std::size_t{1} << 20;

// Length, type, data, then the CRC of type and data.
void PutChunk(std::vector<std::uint8_t>& out, std::string_view type,
              std::span<const std::uint8_t> data) {
    AppendBigEndian32(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t type_at = out.size();
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), data.begin(), data.end());
    AppendBigEndian32(out, Crc32(std::span<const std::uint8_t>(out).subspan(type_at)));
}

std::vector<std::uint8_t> HeaderData(const ImageBuffer& image) {
    std::vector<std::uint8_t> data;
    AppendBigEndian32(data, image.Width());
    AppendBigEndian32(data, image.Height());
    // Depth, colour type, then compression, filter method and interlace,
    // each 0: deflate, the five basic filters, no interlace.
    data.insert(data.end(), {BIT_DEPTH, COLOR_TYPE_RGB, 0, 0, 0});
    return data;
}

// Each row as its filter byte, then red, green and blue of each pixel less
// those of the pixel to its left (mod 256): smooth rows become small
// numbers and runs, which compress better than the colours themselves.
std::vector<std::uint8_t> FilteredRows(const ImageBuffer& image) {
    const std::size_t row_bytes = 1 + BYTES_PER_PIXEL * image.Width();
    std::vector<std::uint8_t> rows(row_bytes * image.Height());
    std::uint8_t* out = rows.data();
    for (std::uint32_t y = 0; y < image.Height(); ++y) {
        *out++ = FILTER_SUB;
        std::uint32_t left = 0;
        for (const std::uint32_t pixel : image.Row(y)) {
            for (const int shift : {16, 8, 0})
                *out++ = static_cast<std::uint8_t>((pixel >> shift) - (left >> shift));
            left = pixel;
        }
    }
    return rows;
}

}  // namespace

std::vector<std::uint8_t> EncodePNG(const ImageBuffer& image) {
    if (!image.HasPixels())
        return {};
    const std::vector<std::uint8_t> compressed = ZlibCompress(FilteredRows(image));
    std::vector<std::uint8_t> out(PNG_SIGNATURE.begin(), PNG_SIGNATURE.end());
    out.reserve(compressed.size() + compressed.size() / IDAT_PIECE * 12 + 64);
    PutChunk(out, "IHDR", HeaderData(image));
    const std::span<const std::uint8_t> all(compressed);
    for (std::size_t at = 0; at < all.size(); at += IDAT_PIECE)
        PutChunk(out, "IDAT", all.subspan(at, std::min(IDAT_PIECE, all.size() - at)));
    PutChunk(out, "IEND", {});
    return out;
}

platform::SystemError s_SavePNG(const std::string& file_name, const ImageBuffer& image,
                                std::string* reason) {
    return WriteEncodedFile(
        file_name, [&] { return EncodePNG(image); }, reason);
}

}  // namespace imaging
