#pragma once
// The conversions from stored TGA values to 32-bit pixels. Each format names
// the bytes one stored value occupies (kStep) and the bytes its conversion
// reads from the value's start (kReach), which may pass the value; the
// decoder picks a format once per image so that the per-pixel work is a load
// and a few shifts.

#include <cstddef>
#include <cstdint>
#include <span>

#include "imaging/byte_cursor.h"

namespace imaging::tga {

inline constexpr std::uint32_t OPAQUE = 0xFF000000u;

// A 5-bit channel widened to 8 bits by copying its top bits into the low
// ones, so that 0 stays 0 and 31 becomes full 255 (not 248).
constexpr std::uint32_t Widen5(std::uint32_t v) {
    return v << 3 | v >> 2;
}

// Five bits per channel from the low end, top bit ignored, opaque.
struct Rgb555 {
    static constexpr std::size_t kStep = 2;
    static constexpr std::size_t kReach = 2;
    std::uint32_t operator()(const std::uint8_t* p) const {
        const std::uint32_t v = p[0] | static_cast<std::uint32_t>(p[1]) << 8;
        return OPAQUE | Widen5(v >> 10 & 31) << 16 | Widen5(v >> 5 & 31) << 8 | Widen5(v & 31);
    }
};

// The little-endian 32-bit number formed by the four bytes at p.
inline std::uint32_t Load32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[3]) << 24 | static_cast<std::uint32_t>(p[2]) << 16 |
           static_cast<std::uint32_t>(p[1]) << 8 | p[0];
}

// Blue, green, red, opaque. An 8-bit true-colour value is read as the low
// byte of a four-byte number, so its green and red are the two bytes after
// it (Step 1); a 32-bit colour-map entry's fourth byte is ignored (Step 4).
// All four bytes are loaded at once, the fourth then overwritten by alpha.
template <std::size_t Step>
struct OpaqueBgr {
    static constexpr std::size_t kStep = Step;
    static constexpr std::size_t kReach = 4;
    std::uint32_t operator()(const std::uint8_t* p) const { return OPAQUE | Load32(p); }
};

// Blue, green, red, alpha: the pixel layout itself.
struct Bgra {
    static constexpr std::size_t kStep = 4;
    static constexpr std::size_t kReach = 4;
    std::uint32_t operator()(const std::uint8_t* p) const { return Load32(p); }
};

// Grey from the first byte, opaque: the other bytes of a 24- or 32-bit grey
// value are not looked at.
template <std::size_t Step>
struct GreyByte {
    static constexpr std::size_t kStep = Step;
    static constexpr std::size_t kReach = 1;
    std::uint32_t operator()(const std::uint8_t* p) const { return OPAQUE | p[0] * 0x010101u; }
};

// A 16-bit grey value is grey with alpha: the low byte is the grey, the
// high byte its alpha (what image libraries write for grey with alpha).
struct GreyAlpha {
    static constexpr std::size_t kStep = 2;
    static constexpr std::size_t kReach = 2;
    std::uint32_t operator()(const std::uint8_t* p) const {
        return static_cast<std::uint32_t>(p[1]) << 24 | p[0] * 0x010101u;
    }
};

// A palette index of all Step bytes; indices outside the palette, and every
// index when there is no palette, give transparent black.
template <std::size_t Step>
struct Indexed {
    static constexpr std::size_t kStep = Step;
    static constexpr std::size_t kReach = Step;
    std::span<const std::uint32_t> Palette;
    std::uint32_t operator()(const std::uint8_t* p) const {
        std::uint32_t index = 0;
        for (std::size_t i = Step; i-- > 0;)
            index = index << 8 | p[i];
        return index < Palette.size() ? Palette[index] : 0u;
    }
};

// Converts one stored value at the cursor and moves past it; the caller has
// made sure its kStep bytes are there. Bytes of the reach beyond the data
// count as 0.
template <typename Format>
std::uint32_t ConvertOne(ByteCursor& in, const Format& convert) {
    const std::size_t at = in.Position();
    std::uint32_t pixel;
    if (in.Has(Format::kReach)) {
        pixel = convert(in.Data().data() + at);
    } else {
        pixel = convert(in.FourBytesAt(at).data());
    }
    in.Skip(Format::kStep);
    return pixel;
}

// Converts out.size() values from the cursor on and moves past them; the
// caller has made sure their bytes are there.
template <typename Format>
void ConvertValues(ByteCursor& in, std::span<std::uint32_t> out, const Format& convert) {
    const std::size_t count = out.size();
    // Values whose whole reach lies inside the data are read in place; only
    // the last few values of the data can reach past its end.
    std::size_t in_place = count;
    if constexpr (Format::kReach > Format::kStep) {
        const std::size_t slack = Format::kReach - Format::kStep;
        const std::size_t bytes = count * Format::kStep;
        const std::size_t spare = in.Remaining() - bytes;
        if (spare < slack) {
            const std::size_t short_of = (slack - spare + Format::kStep - 1) / Format::kStep;
            in_place = count > short_of ? count - short_of : 0;
        }
    }
    const std::uint8_t* p = in.Data().data() + in.Position();
    for (std::size_t i = 0; i < in_place; ++i)
        out[i] = convert(p + i * Format::kStep);
    in.Skip(in_place * Format::kStep);
    for (std::size_t i = in_place; i < count; ++i)
        out[i] = ConvertOne(in, convert);
}

}  // namespace imaging::tga
