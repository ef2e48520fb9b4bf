#include "imaging/tga_decode.h"

#include <vector>

#include "imaging/byte_cursor.h"
#include "imaging/tga_header.h"
#include "imaging/tga_palette.h"
#include "imaging/tga_pixel_data.h"

namespace imaging {
namespace {

// Only colour-mapped images look pixels up; the colour map of any other type
// is passed over.
TgaFault ReadColorMap(const TgaHeader& header, ByteCursor& in,
                      std::vector<std::uint32_t>& palette) {
    if (header.ColorMapType != TGA_HAS_COLOR_MAP)
        return TgaFault::NONE;
    if (!in.Has(header.ColorMapBytes()))
        return TgaFault::TRUNCATED;
    if (header.Kind() != TGA_COLOR_MAPPED) {
        in.Skip(header.ColorMapBytes());
        return TgaFault::NONE;
    }
    return ReadTgaPalette(header, in, palette) ? TgaFault::NONE : TgaFault::NO_MEMORY;
}

// The rows of a decoded image.
class ImageRows final : public TgaRowSink {
  public:
    explicit ImageRows(ImageBuffer& image) : image_(image) {}
    std::span<std::uint32_t> Row(std::uint32_t y) override { return image_.Row(y); }
    void RowDone(std::uint32_t) override {}

  private:
    ImageBuffer& image_;
};

// Every size is checked against the bytes that are there before anything is
// allocated, so a small file that claims a huge image fails at once.
// `sink` gives the rows' room, null when memory runs short.
template <class SinkOf>
TgaFault DecodeBody(const TgaHeader& header, ByteCursor& in, SinkOf sink_of) {
    if (!in.Skip(header.IdLength))
        return TgaFault::TRUNCATED;
    std::vector<std::uint32_t> palette;
    if (const TgaFault map = ReadColorMap(header, in, palette); map != TgaFault::NONE)
        return map;
    if (!CouldHoldTgaPixels(header, in.Remaining()))
        return TgaFault::TRUNCATED;
    TgaRowSink* sink = sink_of();
    if (sink == nullptr)
        return TgaFault::NO_MEMORY;
    return ReadTgaPixels(header, palette, in, *sink) ? TgaFault::NONE : TgaFault::TRUNCATED;
}

}  // namespace

TgaDecoding DecodeTGARows(std::span<const std::uint8_t> data, TgaRowSink& sink) {
    const TgaHeaderVerdict verdict = CheckTgaHeader(data);
    if (verdict.Fault != TgaFault::NONE)
        return {verdict.Fault};
    ByteCursor in(data, TGA_HEADER_SIZE);
    if (const TgaFault fault = DecodeBody(verdict.Header, in, [&] { return &sink; });
        fault != TgaFault::NONE)
        return {fault};
    return {TgaFault::NONE, in.Position()};
}

std::optional<StoredRows> FindStoredRows(std::span<const std::uint8_t> data) {
    const TgaHeaderVerdict verdict = CheckTgaHeader(data);
    const TgaHeader& header = verdict.Header;
    if (verdict.Fault != TgaFault::NONE || header.ImageType != TGA_TRUE_COLOR ||
        (header.PixelDepth != 24 && header.PixelDepth != 32) || header.IsRightToLeft())
        return std::nullopt;
    ByteCursor in(data, TGA_HEADER_SIZE);
    // The image ID and a colour map, which true colour does not look up, come first.
    if (!in.Skip(header.IdLength))
        return std::nullopt;
    if (header.ColorMapType == TGA_HAS_COLOR_MAP && !in.Skip(header.ColorMapBytes()))
        return std::nullopt;
    if (!CouldHoldTgaPixels(header, in.Remaining()))
        return std::nullopt;
    const std::size_t bytes = static_cast<std::size_t>(header.PixelCount()) * header.PixelBytes();
    return StoredRows{data.subspan(in.Position(), bytes), header.Width, header.Height,
                      header.PixelBytes(), header.IsTopFirst()};
}

TgaDecoding DecodeTGA(std::span<const std::uint8_t> data, ImageBuffer& image) {
    const TgaHeaderVerdict verdict = CheckTgaHeader(data);
    if (verdict.Fault != TgaFault::NONE)
        return {verdict.Fault};
    ByteCursor in(data, TGA_HEADER_SIZE);
    ImageBuffer decoded;  // the image is replaced only once decoding has succeeded
    ImageRows rows(decoded);
    const auto new_image = [&]() -> TgaRowSink* {
        return NewImageForOverwrite(decoded, verdict.Header.Width, verdict.Header.Height) ? &rows
                                                                                          : nullptr;
    };
    if (const TgaFault fault = DecodeBody(verdict.Header, in, new_image); fault != TgaFault::NONE)
        return {fault};
    image = std::move(decoded);
    return {TgaFault::NONE, in.Position()};
}

}  // namespace imaging
