/*
 * Decodes plain or run-length encoded TGA values and sends them through a PixelPlacer to the row
 * sink. ReadTgaPixels chooses by image kind, the function for that kind chooses a format by depth,
 * and ReadAll chooses the plain or the packet reader, so none of this is decided again for each
 * pixel. The readers check that the values' bytes are present before converting, because the
 * conversions take that for granted. A false result means the data ran out and is passed straight
 * up.
 */
#include "imaging/tga_pixel_data.h"

#include <algorithm>
#include <limits>

#include "imaging/pixel_placer.h"
#include "imaging/tga_pixel_formats.h"

namespace imaging {
namespace {

constexpr std::uint8_t kRunPacket = 0x80;
constexpr std::uint8_t kPacketCount = 0x7F;
constexpr std::uint64_t kMostPerPacket = 128;

template <typename Format>
bool ReadPlain(ByteCursor& in, PixelPlacer& out, const Format& convert) {
    // One check covers the whole image. ConvertValues subtracts the bytes it needs from those
    // remaining, which would wrap round if they were not there.
    if (!in.Has(static_cast<std::uint64_t>(out.Remaining()) * Format::kStep))
        return false;
    while (!out.Done())
        tga::ConvertValues(in, out.NextStretch(std::numeric_limits<std::size_t>::max()), convert);
    return true;
}

template <typename Format>
bool ReadRun(ByteCursor& in, PixelPlacer& out, const Format& convert, std::size_t count) {
    if (!in.Has(Format::kStep))
        return false;
    out.Fill(tga::ConvertOne(in, convert), count);
    return true;
}

// Values a raw packet holds beyond the last pixel are passed over unread;
// when the data ends among them the image is complete all the same.
template <typename Format>
bool ReadRaw(ByteCursor& in, PixelPlacer& out, const Format& convert, std::size_t count) {
    // With 40 pixels left, a raw packet of 100 needs only the bytes of 40 values to succeed; the
    // other 60 are skipped afterwards.
    const std::size_t placed = std::min(count, out.Remaining());
    if (!in.Has(static_cast<std::uint64_t>(placed) * Format::kStep))
        return false;
    for (std::size_t left = placed; left > 0;) {
        // A stretch can be shorter than asked for, since a packet may cross rows, so the loop goes
        // on until all placed values are used.
        const std::span<std::uint32_t> stretch = out.NextStretch(left);
        tga::ConvertValues(in, stretch, convert);
        left -= stretch.size();
    }
    in.SkipUpTo(static_cast<std::uint64_t>(count - placed) * Format::kStep);
    return true;
}

// Packets may run across rows; a packet that would pass the last pixel ends
// the image and its surplus is dropped.
template <typename Format>
bool ReadRunLength(ByteCursor& in, PixelPlacer& out, const Format& convert) {
    while (!out.Done()) {
        if (!in.Has(1))
            return false;
        const std::uint8_t packet = in.ReadU8();
        // The low seven bits hold the count less one: 0x83 is a run of 4 and 0x03 is 4 raw values.
        // No packet is empty, so each turn of the loop makes progress.
        const std::size_t count = (packet & kPacketCount) + 1u;
        const bool read = (packet & kRunPacket) != 0 ? ReadRun(in, out, convert, count)
                                                     : ReadRaw(in, out, convert, count);
        if (!read)
            return false;
    }
    return true;
}

template <typename Format>
bool ReadAll(const TgaHeader& header, ByteCursor& in, PixelPlacer& out, const Format& convert) {
    return header.IsRunLength() ? ReadRunLength(in, out, convert) : ReadPlain(in, out, convert);
}

bool ReadColorMapped(const TgaHeader& header, std::span<const std::uint32_t> palette,
                     ByteCursor& in, PixelPlacer& out) {
    switch (header.PixelDepth) {
        case 8:
            return ReadAll(header, in, out, tga::Indexed<1>{palette});
        case 16:
            return ReadAll(header, in, out, tga::Indexed<2>{palette});
        case 24:
            return ReadAll(header, in, out, tga::Indexed<3>{palette});
        // Only 32 is left here for a header that passed CheckTgaHeader, which refuses a depth of
        // 15 for all but true colour.
        default:
            return ReadAll(header, in, out, tga::Indexed<4>{palette});
    }
}

bool ReadTrueColor(const TgaHeader& header, ByteCursor& in, PixelPlacer& out) {
    switch (header.PixelDepth) {
        case 8:
            return ReadAll(header, in, out, tga::OpaqueBgr<1>{});
        case 15:
        case 16:
            return ReadAll(header, in, out, tga::Rgb555{});
        case 24:
            return ReadAll(header, in, out, tga::OpaqueBgr<3>{});
        default:
            return ReadAll(header, in, out, tga::Bgra{});
    }
}

bool ReadGrey(const TgaHeader& header, ByteCursor& in, PixelPlacer& out) {
    switch (header.PixelDepth) {
        case 8:
            return ReadAll(header, in, out, tga::GreyByte<1>{});
        case 16:
            return ReadAll(header, in, out, tga::GreyAlpha{});
        case 24:
            return ReadAll(header, in, out, tga::GreyByte<3>{});
        default:
            return ReadAll(header, in, out, tga::GreyByte<4>{});
    }
}

}  // namespace

bool CouldHoldTgaPixels(const TgaHeader& header, std::uint64_t available) {
    const std::uint64_t pixels = header.PixelCount();
    if (!header.IsRunLength())
        return pixels * header.PixelBytes() <= available;
    const std::uint64_t packets = (pixels + kMostPerPacket - 1) / kMostPerPacket;
    // This is a lower bound, met when the image is all runs: 300 pixels of 24 bits need 3 packets
    // of 1 + 3 bytes, so 12 bytes. Data that passes can still run out, which is why the readers
    // keep their own checks.
    return packets * (1 + header.PixelBytes()) <= available;
}

bool ReadTgaPixels(const TgaHeader& header, std::span<const std::uint32_t> palette, ByteCursor& in,
                   TgaRowSink& sink) {
    PixelPlacer out(sink, header.Width, header.Height, header.IsTopFirst(), header.IsRightToLeft());
    bool read = false;
    switch (header.Kind()) {
        case TGA_COLOR_MAPPED:
            read = ReadColorMapped(header, palette, in, out);
            break;
        case TGA_TRUE_COLOR:
            read = ReadTrueColor(header, in, out);
            break;
        // Grey is the only kind left once CheckTgaHeader has accepted the header; nothing here
        // tests that again.
        default:
            read = ReadGrey(header, in, out);
            break;
    }
    // Finish must wait for a complete read, so that an unfinished last row is not handed to the
    // sink as done.
    if (read)
        out.Finish();
    return read;
}

}  // namespace imaging
