/*
 * Builds uncompressed 24-bit TGA files in memory, either of a bare image or of one with an overlay
 * blended over it. Each path sizes its buffer with FileSize, writes the header and then fills the
 * rows from the bottom one up or at offsets worked out from the row number. Base rows of the
 * blending paths come through a small callable, so the same pixel loop serves decoded images and
 * stored rows of 3 or 4 bytes a pixel. With an overlay image that loop walks both images; with an
 * overlay file the decoder sets the pace, calling back into BlendedRows.
 */
#include "imaging/tga_encode.h"

#include <algorithm>
#include <cstring>
#include <span>

#include "common/platform/system_error.h"
#include "imaging/blend.h"
#include "imaging/tga_decode.h"
#include "imaging/tga_header.h"
#include "imaging/tga_row_sink.h"
#include "imaging/whole_file_writer.h"

namespace imaging {
namespace {

constexpr std::size_t kBytesPerPixel = 3;

// kBytesPerPixel is a size_t, so the whole product is worked out in that type and not in 32 bits.
// Rows get no padding: a 2 x 2 image takes 18 + 3 * 2 * 2 = 30 bytes.
std::size_t FileSize(std::uint32_t width, std::uint32_t height) {
    return TGA_HEADER_SIZE + kBytesPerPixel * width * static_cast<std::size_t>(height);
}

void PutHeader(std::uint32_t width, std::uint32_t height, std::uint8_t* out) {
    // The fields left at 0 matter too: a descriptor without the top-first bit tells readers that
    // the first stored row is the bottom one, the order in which the rows are laid down here.
    TgaHeader header;
    header.ImageType = TGA_TRUE_COLOR;
    // Images come from TGA files, so the 16-bit fields hold the full size.
    header.Width = static_cast<std::uint16_t>(width);
    header.Height = static_cast<std::uint16_t>(height);
    header.PixelDepth = 24;
    const auto bytes = EncodeTgaHeader(header);
    std::copy(bytes.begin(), bytes.end(), out);
}

// The low three bytes of a pixel are blue, green and red; alpha is dropped.
void PutPixel(std::uint32_t pixel, std::uint8_t* out) {
    out[0] = static_cast<std::uint8_t>(pixel);
    out[1] = static_cast<std::uint8_t>(pixel >> 8);
    out[2] = static_cast<std::uint8_t>(pixel >> 16);
}

// Base pixels from a decoded row, or from a stored one of 3 or 4 bytes a
// pixel (blue, green, red first); only the colour is read, as the file
// keeps no alpha.
struct DecodedPixels {
    const std::uint32_t* row;
    std::uint32_t operator()(std::size_t x) const { return row[x]; }
};
// Step is the distance from one pixel to the next. The bytes 0x10, 0x20, 0x30 give 0x302010 with a
// top byte of 0, whereas a DecodedPixels value keeps whatever alpha its row holds.
template <std::size_t Step>
struct StoredPixels {
    const std::uint8_t* row;
    std::uint32_t operator()(std::size_t x) const {
        const std::uint8_t* p = row + x * Step;
        return p[0] | static_cast<std::uint32_t>(p[1]) << 8 |
               static_cast<std::uint32_t>(p[2]) << 16;
    }
};

// Writes exactly 3 * width bytes at out. The overlay is tested once per row, which keeps the test
// out of both pixel loops.
template <class Pixels>
void PutRow(std::uint32_t width, Pixels base, const std::uint32_t* overlay, std::uint8_t* out) {
    if (overlay == nullptr) {
        for (std::size_t x = 0; x < width; ++x, out += kBytesPerPixel)
            PutPixel(base(x), out);
        return;
    }
    for (std::size_t x = 0; x < width; ++x, out += kBytesPerPixel)
        PutPixel(BlendPixel(base(x), overlay[x]), out);
}

// Rows from the bottom up, each from its base row and overlay row.
template <class RowOf>
bool PutFile(std::uint32_t width, std::uint32_t height, const ImageBuffer* overlay, RowOf row_of,
             FileBytes& file) {
    if (!file.Resize(FileSize(width, height)))
        return false;
    // PutRow reads width overlay pixels without a check of its own, so an overlay of another size,
    // or one without pixels, has to be dropped before the first row.
    if (overlay != nullptr &&
        (overlay->Width() != width || overlay->Height() != height || !overlay->HasPixels()))
        overlay = nullptr;
    std::uint8_t* out = file.Bytes().data();
    PutHeader(width, height, out);
    out += TGA_HEADER_SIZE;
    const std::size_t row_bytes = kBytesPerPixel * width;
    // The test comes before the decrement, so the body sees height - 1 down to 0 and a height of 0
    // writes no rows, although y is unsigned.
    for (std::uint32_t y = height; y-- > 0; out += row_bytes)
        PutRow(width, row_of(y), overlay ? overlay->Row(y).data() : nullptr, out);
    return true;
}

// Overlay rows as the decoder hands them over, each blended at once over
// its base row into its place in the file.
template <class RowOf>
class BlendedRows final : public TgaRowSink {
  public:
    BlendedRows(std::uint32_t width, std::uint32_t height, RowOf row_of, std::uint8_t* pixels)
        : width_(width), height_(height), row_of_(row_of), pixels_(pixels), row_(width) {}

    // The same buffer is lent for every row, so a row must be finished with RowDone before the
    // next one is asked for.
    std::span<std::uint32_t> Row(std::uint32_t) override { return row_; }
    // The place follows from y alone, so rows may arrive in either order. With a height of 4, row
    // 0 goes to stored row 3, which starts 9 * width bytes into the pixels.
    void RowDone(std::uint32_t y) override {
        const std::size_t stored = height_ - 1 - y;  // the file's rows run bottom to top
        PutRow(width_, row_of_(y), row_.data(), pixels_ + stored * kBytesPerPixel * width_);
    }

  private:
    std::uint32_t width_;
    std::uint32_t height_;
    // The callables passed in hold the base by reference, so the base must outlive the decoding.
    RowOf row_of_;
    // Points into the bytes of the output file, which must not be resized while rows are still
    // coming in.
    std::uint8_t* pixels_;
    std::vector<std::uint32_t> row_;
};

// The row buffer and the row offsets are reckoned from the base's size alone, so the overlay file
// must be known to have that size before this is called.
template <class RowOf>
bool PutStreamedFile(std::uint32_t width, std::uint32_t height,
                     std::span<const std::uint8_t> overlay_file, RowOf row_of, FileBytes& file,
                     TgaFault& fault) {
    if (!file.Resize(FileSize(width, height)))
        return false;
    PutHeader(width, height, file.Bytes().data());
    BlendedRows<RowOf> rows(width, height, row_of, file.Bytes().data() + TGA_HEADER_SIZE);
    // The result speaks only for the buffer: a faulty overlay still ends in true, with any rows
    // done before the fault already written, so callers must look at both. When Resize fails,
    // fault is not set at all.
    fault = DecodeTGARows(overlay_file, rows).Fault;
    return true;
}

}  // namespace

bool EncodeBlendedTGA(const ImageBuffer& base, std::span<const std::uint8_t> overlay_file,
                      FileBytes& file, TgaFault& fault) {
    return PutStreamedFile(
        base.Width(), base.Height(), overlay_file,
        [&](std::uint32_t y) { return DecodedPixels{base.Row(y).data()}; }, file, fault);
}

bool EncodeBlendedTGA(const StoredRows& base, std::span<const std::uint8_t> overlay_file,
                      FileBytes& file, TgaFault& fault) {
    if (base.PixelBytes == 3)
        return PutStreamedFile(
            base.Width, base.Height, overlay_file,
            [&](std::uint32_t y) { return StoredPixels<3>{base.Row(y)}; }, file, fault);
    return PutStreamedFile(
        base.Width, base.Height, overlay_file,
        [&](std::uint32_t y) { return StoredPixels<4>{base.Row(y)}; }, file, fault);
}

std::vector<std::uint8_t> EncodeTGA(const ImageBuffer& image) {
    std::vector<std::uint8_t> bytes(FileSize(image.Width(), image.Height()));
    PutHeader(image.Width(), image.Height(), bytes.data());
    std::uint8_t* out = bytes.data() + TGA_HEADER_SIZE;
    // The vector starts zero-filled, so an image without pixels gives a black picture of the size
    // it reports.
    if (!image.HasPixels())
        return bytes;
    for (std::uint32_t y = image.Height(); y-- > 0; out += kBytesPerPixel * image.Width())
        PutRow(image.Width(), DecodedPixels{image.Row(y).data()}, nullptr, out);
    return bytes;
}

bool EncodeBlendedTGA(const ImageBuffer& base, const ImageBuffer* overlay, FileBytes& file) {
    return PutFile(
        base.Width(), base.Height(), overlay,
        [&](std::uint32_t y) { return DecodedPixels{base.Row(y).data()}; }, file);
}

bool EncodeBlendedTGA(const StoredRows& base, const ImageBuffer* overlay, FileBytes& file) {
    if (base.PixelBytes == 3 && overlay == nullptr) {
        // The stored rows are the file's rows already.
        if (!file.Resize(FileSize(base.Width, base.Height)))
            return false;
        PutHeader(base.Width, base.Height, file.Bytes().data());
        std::uint8_t* out = file.Bytes().data() + TGA_HEADER_SIZE;
        const std::size_t row_bytes = kBytesPerPixel * base.Width;
        // Row(y) allows for the base's own storage order, so a top-first file is turned over here;
        // one copy of the whole block would leave it upside down.
        for (std::uint32_t y = base.Height; y-- > 0; out += row_bytes)
            std::memcpy(out, base.Row(y), row_bytes);
        return true;
    }
    if (base.PixelBytes == 3)
        return PutFile(
            base.Width, base.Height, overlay,
            [&](std::uint32_t y) { return StoredPixels<3>{base.Row(y)}; }, file);
    return PutFile(
        base.Width, base.Height, overlay,
        [&](std::uint32_t y) { return StoredPixels<4>{base.Row(y)}; }, file);
}

platform::SystemError s_SaveTGA(const std::string& file_name, const ImageBuffer& image,
                                std::string* reason) {
    // Encoding runs when the writer calls the lambda, so a std::bad_alloc from EncodeTGA arises
    // inside WriteEncodedFile.
    return WriteEncodedFile(
        file_name, [&] { return EncodeTGA(image); }, reason);
}

}  // namespace imaging
