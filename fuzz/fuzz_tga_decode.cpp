// The TGA decoder on arbitrary bytes. Besides the sanitizers' own checks it
// holds the decoder to what a caller relies on: the header's verdict and the
// one line woundmap prints for it, the size of a decoded image, a read
// position inside the data, pixels the image type can give, a failed decode
// that changes nothing, and the fused writer's ways in that agree with it.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "common/console.h"
#include "common/screen_console.h"
#include "fuzz/require.h"
#include "imaging/image_buffer.h"
#include "imaging/tga_decode.h"
#include "imaging/tga_encode.h"
#include "woundmap/load_image.h"

namespace {

using fuzz::Require;

constexpr std::size_t HEADER_SIZE = 18;
constexpr std::int32_t START_POS = 7;  // anything but a position the decoder would leave
constexpr std::uint32_t SENTINEL_WIDTH = 3;
constexpr std::uint32_t SENTINEL_HEIGHT = 2;

// The header fields, read straight from the bytes.
struct RawHeader {
    std::uint8_t id_length, map_type, image_type;
    std::uint16_t first_entry, map_length;
    std::uint8_t map_depth;
    std::uint16_t width, height;
    std::uint8_t depth, descriptor;

    explicit RawHeader(std::span<const std::uint8_t> d)
        : id_length(d[0]),
          map_type(d[1]),
          image_type(d[2]),
          first_entry(static_cast<std::uint16_t>(d[3] | d[4] << 8)),
          map_length(static_cast<std::uint16_t>(d[5] | d[6] << 8)),
          map_depth(d[7]),
          width(static_cast<std::uint16_t>(d[12] | d[13] << 8)),
          height(static_cast<std::uint16_t>(d[14] | d[15] << 8)),
          depth(d[16]),
          descriptor(d[17]) {}

    bool RunLength() const { return image_type >= 9; }
    std::uint32_t Kind() const { return image_type & 7u; }        // 1 mapped, 2 true colour, 3 grey
    std::size_t PixelBytes() const { return (depth + 7u) / 8u; }  // a 15-bit value takes two
    std::size_t MapBytes() const {
        return map_type == 1 ? std::size_t{map_length} * ((map_depth + 7u) / 8u) : 0;
    }
};

bool OneOf(unsigned value, std::initializer_list<unsigned> allowed) {
    for (unsigned a : allowed)
        if (value == a)
            return true;
    return false;
}

// The file name the decode is told; every line names it.
constexpr const char* FILE_NAME = "fuzzed.tga";

std::string Said(const char* text) {
    return std::string("s_DecodeTGA: '") + FILE_NAME + "': " + text;
}

// The message of the first header check that fails, or "" for an accepted
// header (`accepted` tells them apart).
std::string HeaderVerdict(std::span<const std::uint8_t> data, bool& accepted) {
    accepted = false;
    if (data.size() < HEADER_SIZE)
        return Said("Header truncated");
    const RawHeader h(data);
    if (!OneOf(h.map_type, {0, 1}))
        return Said("Unsupported ColorMapType");
    if (!OneOf(h.image_type, {1, 2, 3, 9, 10, 11}))
        return Said("Unsupported ImageType");
    if (h.map_type == 0 && (h.first_entry != 0 || h.map_length != 0 || h.map_depth != 0))
        return Said("Palette defined despite ColorMapType == 0");
    if (h.map_type == 1 && !OneOf(h.map_depth, {15, 16, 24, 32}))
        return Said("Unsupported CMapDepth");
    if (h.width == 0 || h.height == 0)
        return Said("Image is empty (width or height 0)");
    if (h.width > 16384 || h.height > 16384)
        return Said("Image too large (more than 16384 pixels wide or high)");
    if (!OneOf(h.depth, {8, 16, 24, 32}) && !(h.depth == 15 && h.Kind() == 2))
        return Said("Unsupported PixelDepth");
    if ((h.descriptor & 0xC0) != 0)
        return Said("Interleaving not supported");
    accepted = true;
    return "";
}

std::uint32_t SentinelPixel(std::size_t i) {
    return 0x9E3779B9u * static_cast<std::uint32_t>(i + 1);
}

void FillSentinel(imaging::ImageBuffer& image) {
    Require(imaging::s_NewImage(image, SENTINEL_WIDTH, SENTINEL_HEIGHT), "a tiny image");
    auto pixels = image.Pixels();
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = SentinelPixel(i);
}

bool IsSentinel(const imaging::ImageBuffer& image) {
    if (image.Width() != SENTINEL_WIDTH || image.Height() != SENTINEL_HEIGHT)
        return false;
    auto pixels = image.Pixels();
    for (std::size_t i = 0; i < pixels.size(); ++i)
        if (pixels[i] != SentinelPixel(i))
            return false;
    return true;
}

// What each image type can produce: grey is colourless and opaque unless it
// is 16-bit grey with alpha, true colour without an alpha byte is opaque, a
// palette slot is opaque or empty.
bool PixelFitsType(const RawHeader& h, std::uint32_t pixel) {
    const std::uint32_t alpha = pixel >> 24;
    const std::uint32_t r = (pixel >> 16) & 255, g = (pixel >> 8) & 255, b = pixel & 255;
    switch (h.Kind()) {
        case 3:
            return (h.depth == 16 || alpha == 255) && r == g && g == b;
        case 2:
            return h.depth == 32 || alpha == 255;
        default:
            return alpha == 255 || pixel == 0;
    }
}

void CheckDecoded(std::span<const std::uint8_t> data, std::int32_t pos,
                  const imaging::ImageBuffer& image) {
    const RawHeader h(data);
    Require(image.Width() == h.width && image.Height() == h.height, "the header's size");
    Require(image.HasPixels(), "a decoded image has pixels");
    const std::size_t body = HEADER_SIZE + h.id_length + h.MapBytes();
    const std::size_t pixels = std::size_t{h.width} * h.height;
    if (h.RunLength())
        Require(pos > 0 && static_cast<std::size_t>(pos) >= body + 1 + h.PixelBytes() &&
                    static_cast<std::size_t>(pos) <= data.size(),
                "a run-length read ends inside the data");
    else
        Require(static_cast<std::size_t>(pos) == body + pixels * h.PixelBytes(),
                "an uncompressed read ends right after the last pixel");
    for (std::uint32_t pixel : image.Pixels())
        Require(PixelFitsType(h, pixel), "pixels the image type can give");
}

// The fused writer's two other ways in agree with the decoder: the rows of
// an uncompressed file read where they lie, and a file decoded a row at a
// time into the blend (here the image laid over itself).
void CheckFusedPaths(std::span<const std::uint8_t> data, const imaging::ImageBuffer& image) {
    imaging::FileBytes from_image, other;
    Require(imaging::EncodeBlendedTGA(image, nullptr, from_image), "the bare image's file");
    if (const std::optional<imaging::StoredRows> stored = imaging::FindStoredRows(data)) {
        Require(imaging::EncodeBlendedTGA(*stored, nullptr, other), "the stored rows' file");
        Require(std::ranges::equal(other.Bytes(), from_image.Bytes()),
                "stored rows give the decoded image's file");
    }
    Require(imaging::EncodeBlendedTGA(image, &image, from_image), "the blended file");
    imaging::TgaFault fault = imaging::TgaFault::TOO_SHORT;
    Require(imaging::EncodeBlendedTGA(image, data, other, fault), "the streamed file");
    Require(fault == imaging::TgaFault::NONE, "a file that decodes streams");
    Require(std::ranges::equal(other.Bytes(), from_image.Bytes()),
            "rows streamed into the blend give the decoded image's file");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const std::span<const std::uint8_t> data(bytes, size);
    common::ScreenConsole screen(0);
    const common::ScopedConsole scoped(screen);

    imaging::ImageBuffer image;
    FillSentinel(image);
    pak::ByteBuffer loaded;
    loaded.Data = pak::AllocateZeroedBlock(size);
    Require(loaded.Data != nullptr, "the input's bytes");
    std::copy(data.begin(), data.end(), loaded.Data.get());
    loaded.Size = static_cast<std::uint32_t>(size);
    loaded.Pos = START_POS;
    const bool decoded = woundmap::s_DecodeTGA(FILE_NAME, loaded, image);
    const std::int32_t pos = loaded.Pos;

    bool accepted = false;
    const std::string header_message = HeaderVerdict(data, accepted);
    const std::string& shown = screen.Transcript();
    if (decoded) {
        Require(accepted, "only an accepted header decodes");
        Require(shown.empty(), "a decode prints nothing");
        CheckDecoded(data, pos, image);
        CheckFusedPaths(data, image);
        return 0;
    }
    Require(
        !imaging::FindStoredRows(data) || shown == Said("Not enough memory for the image") + "\n",
        "rows are read where they lie only in a file that decodes");
    Require(pos == START_POS, "a failed decode leaves the position");
    Require(IsSentinel(image), "a failed decode leaves the image");
    if (!accepted) {
        Require(shown == header_message + "\n", "the first failing header check's message");
        return 0;
    }
    Require(shown.starts_with(Said("")) && shown.find('\n') == shown.size() - 1,
            "one line says why the data could not be decoded");
    const RawHeader h(data);
    const std::size_t needed =
        HEADER_SIZE + h.id_length + h.MapBytes() + std::size_t{h.width} * h.height * h.PixelBytes();
    Require(h.RunLength() || data.size() < needed ||
                shown == Said("Not enough memory for the image") + "\n",
            "uncompressed data that is all there decodes");
    return 0;
}
