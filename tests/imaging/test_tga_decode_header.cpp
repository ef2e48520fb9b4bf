// The header checks run in a fixed order; the first that fails decides the
// fault, and a refused file leaves the image and position alone.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "imaging/tga_fixture.h"

namespace imaging_test {
namespace {

// Spoils the header of a valid image one or two fields at a time and checks which fault the
// decoder reports. Where a case breaks two fields, each would be refused alone, so the expected
// fault shows which check comes first. Files shorter than a header are tried separately, and the
// last two tests cover combinations that must be accepted, so that a check made too strict fails
// here as well.
struct HeaderCase {
    // Becomes the suffix of the test's name, so it must be unique in the table and hold only
    // characters GoogleTest allows there.
    const char* name;
    std::function<void(Tga&)> change;
    imaging::TgaFault fault;
};

// A valid 1 x 1 image that each case spoils.
Tga ValidImage() {
    // Four body bytes are enough for one 32-bit pixel; the other fields keep the fixture's
    // defaults, so a case names just what it changes.
    return Tga{.body = {1, 2, 3, 4}};
}

using imaging::TgaFault;
constexpr TgaFault kColorMapType = TgaFault::UNSUPPORTED_COLOR_MAP_TYPE;
constexpr TgaFault kImageType = TgaFault::UNSUPPORTED_IMAGE_TYPE;
constexpr TgaFault kPaletteDefined = TgaFault::PALETTE_WITHOUT_COLOR_MAP;
constexpr TgaFault kCMapDepth = TgaFault::UNSUPPORTED_CMAP_DEPTH;
constexpr TgaFault kEmptyImage = TgaFault::EMPTY_IMAGE;
constexpr TgaFault kTooLarge = TgaFault::TOO_LARGE;
constexpr TgaFault kPixelDepth = TgaFault::UNSUPPORTED_PIXEL_DEPTH;
constexpr TgaFault kInterleaving = TgaFault::INTERLEAVED;

const HeaderCase kHeaderCases[] = {
    {"ColorMapType2", [](Tga& t) { t.map_type = 2; }, kColorMapType},
    {"ColorMapTypeBeforeImageType",
     [](Tga& t) {
         t.map_type = 255;
         t.image_type = 0;
     },
     kColorMapType},
    {"ImageType0", [](Tga& t) { t.image_type = 0; }, kImageType},
    {"ImageType4", [](Tga& t) { t.image_type = 4; }, kImageType},
    {"ImageType32", [](Tga& t) { t.image_type = 32; }, kImageType},
    {"ImageTypeBeforePalette",
     [](Tga& t) {
         // Type 12 and a palette depth without a colour map are both refusable; the image type
         // must win.
         t.image_type = 12;
         t.map_depth = 24;
     },
     kImageType},
    {"MapDepthWithoutMap", [](Tga& t) { t.map_depth = 24; }, kPaletteDefined},
    {"FirstEntryWithoutMap", [](Tga& t) { t.first_entry = 1; }, kPaletteDefined},
    {"MapLengthWithoutMap", [](Tga& t) { t.map_length = 256; }, kPaletteDefined},
    {"PaletteBeforeEmptySize",
     [](Tga& t) {
         t.map_length = 1;
         t.width = 0;
     },
     kPaletteDefined},
    {"MapDepth8",
     [](Tga& t) {
         // Declaring a map brings its depth under check. With the map type left alone, the same
         // depth of 8 would be refused as a palette without a colour map.
         t.map_type = 1;
         t.map_depth = 8;
     },
     kCMapDepth},
    {"MapDepth0",
     [](Tga& t) {
         t.map_type = 1;
         t.map_depth = 0;
     },
     kCMapDepth},
    {"MapDepthBeforeEmptySize",
     [](Tga& t) {
         t.map_type = 1;
         t.map_depth = 31;
         t.height = 0;
     },
     kCMapDepth},
    {"Width0", [](Tga& t) { t.width = 0; }, kEmptyImage},
    {"Height0", [](Tga& t) { t.height = 0; }, kEmptyImage},
    {"EmptySizeBeforePixelDepth",
     [](Tga& t) {
         t.width = 0;
         t.depth = 12;
     },
     kEmptyImage},
    // Refused before anything is allocated, however few bytes follow.
    {"Width16385", [](Tga& t) { t.width = 16385; }, kTooLarge},
    {"Height65535", [](Tga& t) { t.height = 65535; }, kTooLarge},
    {"TooLargeBeforePixelDepth",
     [](Tga& t) {
         // Past the 16384 limit on a side, and paired with a bad depth to show that size is
         // checked first.
         t.width = 20000;
         t.depth = 12;
     },
     kTooLarge},
    // 15 bits is a true-colour depth only.
    {"PixelDepth15Grey",
     [](Tga& t) {
         t.image_type = 11;
         t.depth = 15;
     },
     kPixelDepth},
    {"PixelDepth15ColorMapped",
     [](Tga& t) {
         // The map is declared in full, one 24-bit entry, so that the earlier checks pass and the
         // pixel depth alone is at fault.
         t.map_type = 1;
         t.image_type = 1;
         t.map_length = 1;
         t.map_depth = 24;
         t.depth = 15;
     },
     kPixelDepth},
    {"PixelDepth12", [](Tga& t) { t.depth = 12; }, kPixelDepth},
    {"PixelDepth0", [](Tga& t) { t.depth = 0; }, kPixelDepth},
    {"PixelDepth64", [](Tga& t) { t.depth = 64; }, kPixelDepth},
    {"PixelDepthBeforeInterleaving",
     [](Tga& t) {
         t.depth = 12;
         t.descriptor = 0x40;
     },
     kPixelDepth},
    {"Descriptor40", [](Tga& t) { t.descriptor = 0x40; }, kInterleaving},
    {"Descriptor80", [](Tga& t) { t.descriptor = 0x80; }, kInterleaving},
    {"DescriptorE0", [](Tga& t) { t.descriptor = 0xE0; }, kInterleaving},
};

class HeaderCheckTest : public testing::TestWithParam<HeaderCase> {};

TEST_P(HeaderCheckTest, RefusesWithItsFaultAndChangesNothing) {
    Tga tga = ValidImage();
    GetParam().change(tga);
    const DecodeResult result = Decode(tga.File());
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.fault, GetParam().fault);
    EXPECT_EQ(result.console, "");
    // The file claims a width of 1, so 2 x 1 can only be the marked image that was there before
    // the decode.
    EXPECT_EQ(result.width, 2u);
    EXPECT_EQ(result.height, 1u);
    EXPECT_EQ(result.pixels, kMarkedPixels);
    EXPECT_EQ(result.pos, 0);
}

INSTANTIATE_TEST_SUITE_P(Checks, HeaderCheckTest, testing::ValuesIn(kHeaderCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Length must be checked before any field: 17 bytes of 0xFF would otherwise fail on the colour map
// type, and 17 zeros on the image type.
TEST(HeaderCheck, FewerThan18BytesAreRefusedSilentlyWhateverTheyHold) {
    const Bytes valid = ValidImage().File();
    for (const Bytes& file :
         {Bytes{}, Bytes(17, 0xFF), Bytes(17, 0x00), Bytes(valid.begin(), valid.begin() + 17)}) {
        const DecodeResult result = Decode(file);
        EXPECT_FALSE(result.ok) << file.size();
        EXPECT_EQ(result.fault, TgaFault::TOO_SHORT);
        EXPECT_EQ(result.console, "");
        EXPECT_EQ(result.pixels, kMarkedPixels);
        EXPECT_EQ(result.pos, 0);
    }
}

TEST(HeaderCheck, AcceptsEveryTypeAndDepthTheReaderKnows) {
    for (std::uint8_t type : {1, 2, 3, 9, 10, 11}) {
        for (std::uint8_t depth : {8, 16, 24, 32}) {
            // Eight bytes of 0x80 suit both packings. Plain data needs at most 4 bytes; in
            // run-length data the first 0x80 is a run of one, followed by a value of at most 4
            // bytes.
            Tga tga{.image_type = type, .depth = depth, .body = Bytes(8, 0x80)};
            const DecodeResult result = Decode(tga.File());
            EXPECT_TRUE(result.ok) << int(type) << "/" << int(depth);
            EXPECT_EQ(result.console, "");
        }
    }
}

TEST(HeaderCheck, AcceptsEveryColorMapDepthAndTheRightToLeftBit) {
    for (std::uint8_t map_depth : {15, 16, 24, 32}) {
        // Five zero bytes cover the widest entry, 4 bytes, plus a one-byte index of 0. Narrower
        // entries leave spare bytes, which do not make the decode fail.
        Tga tga{.map_type = 1,
                .image_type = 1,
                .map_length = 1,
                .map_depth = map_depth,
                .depth = 8,
                .descriptor = 0x10,
                .body = Bytes(5, 0)};
        const DecodeResult result = Decode(tga.File());
        EXPECT_TRUE(result.ok) << int(map_depth);
        EXPECT_EQ(result.console, "");
    }
}

}  // namespace
}  // namespace imaging_test
