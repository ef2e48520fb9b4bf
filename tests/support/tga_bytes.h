#pragma once
// Builders of TGA image bytes for the tests, benchmarks and fuzz targets,
// written from the file layout (an 18-byte little-endian header, then the
// image ID, the colour map and the pixel data) independently of the
// programs' code, which the tests hold to these bytes.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace tga_bytes {

using Bytes = std::vector<std::uint8_t>;
// A x B pixels A << 24 | R << 16 | G << 8 | B, top row first.
using Pixels = std::vector<std::uint32_t>;

inline constexpr std::uint8_t TOP_ROW_FIRST = 0x20;

// Header fields in file order; the defaults describe a 1 x 1, 32-bit
// true-colour image stored top row first. The origin, which readers ignore,
// is not zero by default, so that a reader that takes it up shows.
struct Tga {
    std::uint8_t id_length = 0;
    std::uint8_t map_type = 0;
    std::uint8_t image_type = 2;
    std::uint16_t first_entry = 0;
    std::uint16_t map_length = 0;
    std::uint8_t map_depth = 0;
    std::uint16_t x_origin = 0x2211;
    std::uint16_t y_origin = 0x4433;
    std::uint16_t width = 1;
    std::uint16_t height = 1;
    std::uint8_t depth = 32;
    std::uint8_t descriptor = TOP_ROW_FIRST;
    Bytes body = {};  // everything after the 18 header bytes

    Bytes File() const {
        Bytes file = {id_length, map_type, image_type};
        Put16(file, first_entry);
        Put16(file, map_length);
        file.push_back(map_depth);
        Put16(file, x_origin);
        Put16(file, y_origin);
        Put16(file, width);
        Put16(file, height);
        file.push_back(depth);
        file.push_back(descriptor);
        file.insert(file.end(), body.begin(), body.end());
        return file;
    }

    static void Put16(Bytes& out, std::uint16_t value) {
        out.push_back(static_cast<std::uint8_t>(value & 0xFF));
        out.push_back(static_cast<std::uint8_t>(value >> 8));
    }
};

// An uncompressed true-colour file of 24 or 32 bits per pixel with its
// origin at 0, 0, stored bottom row first unless `top_first`; every pixel is
// blue, green, red[, alpha], and a 32-bit file says it has 8 alpha bits.
inline Bytes TrueColor(std::uint16_t width, std::uint16_t height, const Pixels& pixels, int depth,
                       bool top_first = false) {
    const std::uint8_t alpha_bits = depth == 32 ? 8 : 0;
    Tga tga{.x_origin = 0,
            .y_origin = 0,
            .width = width,
            .height = height,
            .depth = static_cast<std::uint8_t>(depth),
            .descriptor = static_cast<std::uint8_t>((top_first ? TOP_ROW_FIRST : 0) | alpha_bits)};
    const int bytes_per_pixel = depth / 8;
    tga.body.reserve(static_cast<std::size_t>(width) * height * bytes_per_pixel);
    for (int row = 0; row < height; ++row) {
        const int y = top_first ? row : height - 1 - row;
        for (int x = 0; x < width; ++x) {
            const std::uint32_t pixel = pixels[static_cast<std::size_t>(y * width + x)];
            for (int i = 0; i < bytes_per_pixel; ++i)
                tga.body.push_back(static_cast<std::uint8_t>(pixel >> (8 * i)));
        }
    }
    return tga.File();
}

// Appends `values` as run-length packets, packed greedily: a run packet
// wherever two or more equal values follow each other, raw packets in
// between, at most 128 values each. `put(out, value)` stores one value.
template <typename Value, typename Put>
void AppendRunLength(Bytes& out, std::span<const Value> values, Put put) {
    std::size_t i = 0;
    while (i < values.size()) {
        std::size_t run = 1;
        while (i + run < values.size() && run < 128 && values[i + run] == values[i])
            ++run;
        if (run >= 2) {
            out.push_back(static_cast<std::uint8_t>(0x80 | (run - 1)));
            put(out, values[i]);
            i += run;
            continue;
        }
        std::size_t raw = 1;
        while (i + raw < values.size() && raw < 128 &&
               !(i + raw + 1 < values.size() && values[i + raw] == values[i + raw + 1]))
            ++raw;
        out.push_back(static_cast<std::uint8_t>(raw - 1));
        for (std::size_t k = 0; k < raw; ++k)
            put(out, values[i + k]);
        i += raw;
    }
}

}  // namespace tga_bytes
