// Each stored value becomes a 32-bit pixel by the rule of its image type and
// depth; colour-mapped values look up a palette built from the colour map.

#include <gtest/gtest.h>

#include <string>

#include "imaging/tga_fixture.h"

namespace imaging_test {
namespace {

struct PixelCase {
    const char* name;
    Tga tga;
    Pixels expected;
};

Tga TrueColor(std::uint8_t depth, std::uint16_t width, Bytes body) {
    return Tga{.width = width, .depth = depth, .body = std::move(body)};
}

Tga Grey(std::uint8_t depth, Bytes body) {
    return Tga{.image_type = 3, .depth = depth, .body = std::move(body)};
}

// A colour-mapped row of `width` pixels: the colour map's bytes, then the
// pixel values.
Tga Mapped(std::uint16_t first, std::uint16_t length, std::uint8_t map_depth, std::uint8_t depth,
           std::uint16_t width, Bytes body) {
    return Tga{.map_type = 1,
               .image_type = 1,
               .first_entry = first,
               .map_length = length,
               .map_depth = map_depth,
               .width = width,
               .depth = depth,
               .body = std::move(body)};
}

const PixelCase kPixelCases[] = {
    // 16-bit: 5-5-5 from the low end, top bit ignored; each channel widened
    // by copying its top bits into the low ones (31 -> 255, 16 -> 132).
    {"TrueColor16White", TrueColor(16, 1, {0xFF, 0x7F}), {0xFFFFFFFF}},
    {"TrueColor16TopBitOnly", TrueColor(16, 1, {0x00, 0x80}), {0xFF000000}},
    {"TrueColor16Blue", TrueColor(16, 1, {0x1F, 0x00}), {0xFF0000FF}},
    {"TrueColor16Green", TrueColor(16, 1, {0xE0, 0x03}), {0xFF00FF00}},
    {"TrueColor16Red", TrueColor(16, 1, {0x00, 0x7C}), {0xFFFF0000}},
    // red 4, green 16, blue 1
    {"TrueColor16MidValues", TrueColor(16, 1, {0x01, 0x12}), {0xFF218408}},
    // 15-bit: the same two bytes, read the same way.
    {"TrueColor15White", TrueColor(15, 1, {0xFF, 0x7F}), {0xFFFFFFFF}},
    {"TrueColor15TopBitIgnored",
     TrueColor(15, 2, {0x00, 0x80, 0xFF, 0xFF}),
     {0xFF000000, 0xFFFFFFFF}},
    {"TrueColor15MidValues", TrueColor(15, 1, {0x01, 0x12}), {0xFF218408}},
    {"TrueColor15RunLength",
     Tga{.image_type = 10, .width = 3, .depth = 15, .body = {0x81, 0x00, 0x7C, 0x00, 0xE0, 0x03}},
     {0xFFFF0000, 0xFFFF0000, 0xFF00FF00}},
    {"TrueColor24", TrueColor(24, 1, {0x10, 0x20, 0x30}), {0xFF302010}},
    {"TrueColor32KeepsAlpha",
     TrueColor(32, 2, {0x10, 0x20, 0x30, 0x40, 1, 2, 3, 0}),
     {0x40302010, 0x00030201}},
    // 8-bit true colour takes green and red from the two bytes after its own,
    // and zeros where the data has ended.
    {"TrueColor8ReadsOnward",
     TrueColor(8, 3, {0x10, 0x20, 0x30}),
     {0xFF302010, 0xFF003020, 0xFF000030}},
    {"TrueColor8ReadsTrailingBytes", TrueColor(8, 1, {0x10, 0x20, 0x30, 0x40}), {0xFF302010}},
    {"TrueColor8OneTrailingByte", TrueColor(8, 1, {0x10, 0x20}), {0xFF002010}},
    {"Grey8", Grey(8, {0x7F}), {0xFF7F7F7F}},
    // 16-bit grey is grey with alpha: low byte grey, high byte alpha.
    {"Grey16GreyThenAlpha", Grey(16, {0x34, 0x12}), {0x12343434}},
    {"Grey16Opaque", Grey(16, {0xC8, 0xFF}), {0xFFC8C8C8}},
    {"Grey24FirstByte", Grey(24, {0xAB, 0xCD, 0xEF}), {0xFFABABAB}},
    {"Grey32FirstByteOpaque", Grey(32, {0xAB, 0xCD, 0xEF, 0x00}), {0xFFABABAB}},
    // Slots below the first entry and indices past the palette are
    // transparent black.
    {"MappedFirstEntryIndex",
     Mapped(2, 2, 24, 8, 5, {0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0, 1, 2, 3, 4}),
     {0, 0, 0xFF302010, 0xFF605040, 0}},
    {"MappedEntry15", Mapped(0, 1, 15, 8, 1, {0xFF, 0xFF, 0}), {0xFFFFFFFF}},
    {"MappedEntry16", Mapped(0, 1, 16, 8, 1, {0x00, 0x7C, 0}), {0xFFFF0000}},
    {"MappedEntry16MidValues", Mapped(0, 1, 16, 8, 1, {0x01, 0x12, 0}), {0xFF218408}},
    {"MappedEntry32IsOpaque", Mapped(0, 1, 32, 8, 1, {0x10, 0x20, 0x30, 0x40, 0}), {0xFF302010}},
    {"MappedIndex16",
     Mapped(0, 2, 24, 16, 3, {1, 1, 1, 2, 2, 2, 0x01, 0x00, 0x00, 0x00, 0x01, 0x01}),
     {0xFF020202, 0xFF010101, 0}},
    {"MappedIndex24",
     Mapped(0, 2, 24, 24, 2, {1, 1, 1, 2, 2, 2, 0x01, 0x00, 0x00, 0x00, 0x00, 0x01}),
     {0xFF020202, 0}},
    {"MappedIndex32",
     Mapped(0, 2, 24, 32, 3,
            {1, 1, 1, 2, 2, 2, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
             0x80}),
     {0xFF020202, 0xFF010101, 0}},
    {"MappedHighestFirstEntry",
     Mapped(65535, 1, 24, 24, 2, {7, 8, 9, 0xFF, 0xFF, 0x00, 0xFE, 0xFF, 0x00}),
     {0xFF090807, 0}},
    {"MappedWithoutColorMap", Tga{.image_type = 1, .width = 2, .depth = 8, .body = {0, 1}}, {0, 0}},
    // A grey image reads past a colour map it never uses; a true-colour one
    // skips it.
    {"GreyPassesColorMap",
     Tga{.map_type = 1,
         .image_type = 3,
         .map_length = 1,
         .map_depth = 24,
         .depth = 8,
         .body = {0x11, 0x22, 0x33, 0x44}},
     {0xFF444444}},
    {"TrueColorSkipsColorMap",
     Tga{.map_type = 1,
         .image_type = 2,
         .map_length = 2,
         .map_depth = 16,
         .depth = 24,
         .body = {0xFF, 0xFF, 0xFF, 0xFF, 0x10, 0x20, 0x30}},
     {0xFF302010}},
    {"IdFieldSkipped",
     Tga{.id_length = 5, .depth = 24, .body = {9, 9, 9, 9, 9, 0x10, 0x20, 0x30}},
     {0xFF302010}},
    {"IdFieldThenColorMap",
     Tga{.id_length = 2,
         .map_type = 1,
         .image_type = 1,
         .map_length = 1,
         .map_depth = 24,
         .depth = 8,
         .body = {0xEE, 0xEE, 0x10, 0x20, 0x30, 0x00}},
     {0xFF302010}},
};

class PixelConversionTest : public testing::TestWithParam<PixelCase> {};

TEST_P(PixelConversionTest, DecodesToThesePixels) {
    const PixelCase& c = GetParam();
    const DecodeResult result = Decode(c.tga.File());
    ASSERT_TRUE(result.ok) << result.console;
    EXPECT_EQ(result.console, "");
    EXPECT_EQ(result.width, c.tga.width);
    EXPECT_EQ(result.height, c.tga.height);
    EXPECT_EQ(result.pixels, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Rules, PixelConversionTest, testing::ValuesIn(kPixelCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The same stored values give the same pixels whether plain or run-length
// encoded: the conversion does not depend on the packing.
TEST(PixelConversion, RunLengthUsesTheSameRules) {
    for (const PixelCase& c : kPixelCases) {
        if (c.tga.width != 1 || c.tga.id_length != 0 || c.tga.map_type != 0)
            continue;
        Tga packed = c.tga;
        packed.image_type = static_cast<std::uint8_t>(packed.image_type + 8);
        packed.body.insert(packed.body.begin(), 0x00);  // a raw packet of one value
        const DecodeResult result = Decode(packed.File());
        ASSERT_TRUE(result.ok) << c.name;
        EXPECT_EQ(result.pixels, c.expected) << c.name;
    }
}

// First entry index plus length can pass 16 bits: 131070 slots.
TEST(PixelConversion, LargestPaletteKeepsItsLastEntry) {
    Bytes map(2 * 65535, 0x00);
    map[map.size() - 2] = 0xFF;  // last entry: 0x7FFF, white
    map[map.size() - 1] = 0x7F;
    Tga tga = Mapped(65535, 65535, 16, 24, 3, std::move(map));
    tga.body.insert(tga.body.end(), {0xFD, 0xFF, 0x01, 0xFE, 0xFF, 0x01, 0xFF, 0xFF, 0x00});
    const DecodeResult result = Decode(tga.File());
    ASSERT_TRUE(result.ok) << result.console;
    EXPECT_EQ(result.pixels, (Pixels{0xFFFFFFFF, 0, 0xFF000000}));
}

}  // namespace
}  // namespace imaging_test
