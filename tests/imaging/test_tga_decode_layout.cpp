// Where decoded pixels land (stored rows bottom-up or top-down, left to right
// or mirrored) and how run-length packets are read, including packets that overrun
// the image; and where the read position ends.

#include <gtest/gtest.h>

#include <string>

#include "imaging/tga_fixture.h"

namespace imaging_test {
namespace {

// Stored order p0..p5 as one-byte grey values 0x10..0x60 of a 3 x 2 image.
const Bytes kSixGreys = {0x10, 0x20, 0x30, 0x40, 0x50, 0x60};

constexpr std::uint32_t G(std::uint32_t g) {
    return 0xFF000000u | g * 0x010101u;
}

struct OriginCase {
    std::uint8_t descriptor;
    Pixels expected;  // the image's memory, top row first
};

class OriginTest : public testing::TestWithParam<OriginCase> {};

TEST_P(OriginTest, PlacesStoredRows) {
    Tga tga{.image_type = 3,
            .width = 3,
            .height = 2,
            .depth = 8,
            .descriptor = GetParam().descriptor,
            .body = kSixGreys};
    for (std::uint8_t type : {3, 11}) {
        tga.image_type = type;
        // As run-length data: one raw packet of six values, across the rows.
        tga.body = kSixGreys;
        if (type == 11)
            tga.body.insert(tga.body.begin(), 0x05);
        const DecodeResult result = Decode(tga.File());
        ASSERT_TRUE(result.ok);
        EXPECT_EQ(result.pixels, GetParam().expected) << int(type);
    }
}

const Pixels kBottomUp = {G(0x40), G(0x50), G(0x60), G(0x10), G(0x20), G(0x30)};
const Pixels kTopDown = {G(0x10), G(0x20), G(0x30), G(0x40), G(0x50), G(0x60)};
// Bit 4: each stored row begins at its right end.
const Pixels kBottomUpMirrored = {G(0x60), G(0x50), G(0x40), G(0x30), G(0x20), G(0x10)};
const Pixels kTopDownMirrored = {G(0x30), G(0x20), G(0x10), G(0x60), G(0x50), G(0x40)};

// Bits 0-3 mean nothing to the reader.
INSTANTIATE_TEST_SUITE_P(Descriptors, OriginTest,
                         testing::Values(OriginCase{0x00, kBottomUp},
                                         OriginCase{0x10, kBottomUpMirrored},
                                         OriginCase{0x0F, kBottomUp}, OriginCase{0x20, kTopDown},
                                         OriginCase{0x30, kTopDownMirrored},
                                         OriginCase{0x28, kTopDown}));

TEST(Origin, TwoByTwoBottomLeftLandsAsP2P3P0P1) {
    Tga tga{.width = 2,
            .height = 2,
            .depth = 32,
            .descriptor = 0x00,
            .body = {0, 0, 0, 0xA0, 1, 1, 1, 0xA1, 2, 2, 2, 0xA2, 3, 3, 3, 0xA3}};
    const DecodeResult result = Decode(tga.File());
    ASSERT_TRUE(result.ok);
    EXPECT_EQ(result.pixels, (Pixels{0xA2020202, 0xA3030303, 0xA0000000, 0xA1010101}));
}

struct PacketCase {
    const char* name;
    std::uint16_t width;
    std::uint16_t height;
    Bytes body;  // 8-bit grey packets
    Pixels expected;
    std::int32_t pos;  // read position after the decode
};

Pixels Repeat(std::uint32_t pixel, std::size_t count) {
    return Pixels(count, pixel);
}

const PacketCase kPacketCases[] = {
    {"RunOfTwo", 2, 1, {0x81, 0x33}, {G(0x33), G(0x33)}, 20},
    {"RawOfTwo", 2, 1, {0x01, 0x33, 0x44}, {G(0x33), G(0x44)}, 21},
    {"RunOf128", 128, 1, {0xFF, 0x55}, Repeat(G(0x55), 128), 20},
    {"RunThenRaw", 4, 1, {0x82, 0x11, 0x00, 0x22}, {G(0x11), G(0x11), G(0x11), G(0x22)}, 22},
    {"RunOf128InTenPixels", 5, 2, {0xFF, 0x77, 0x99}, Repeat(G(0x77), 10), 20},
    // The surplus values of a raw packet are consumed, not placed.
    {"RawOverrunConsumesValues",
     2,
     1,
     {0x03, 0x11, 0x22, 0x33, 0x44, 0x99},
     {G(0x11), G(0x22)},
     23},
    // ... and the image is complete even when the data ends among them.
    {"RawOverrunPastTheData", 2, 1, {0x03, 0x11, 0x22, 0x33}, {G(0x11), G(0x22)}, 22},
    {"PacketsAcrossRowsBottomUp",
     3,
     2,
     {0x83, 0x11, 0x01, 0x22, 0x33},
     {G(0x11), G(0x22), G(0x33), G(0x11), G(0x11), G(0x11)},
     23},
};

class PacketTest : public testing::TestWithParam<PacketCase> {};

TEST_P(PacketTest, ReadsPackets) {
    const PacketCase& c = GetParam();
    const Tga tga{.image_type = 11,
                  .width = c.width,
                  .height = c.height,
                  .depth = 8,
                  .descriptor = static_cast<std::uint8_t>(c.height > 1 ? 0x00 : 0x20),
                  .body = c.body};
    const DecodeResult result = Decode(tga.File());
    ASSERT_TRUE(result.ok) << result.console;
    EXPECT_EQ(result.console, "");
    EXPECT_EQ(result.pixels, c.expected);
    EXPECT_EQ(result.pos, c.pos);
}

INSTANTIATE_TEST_SUITE_P(RunLength, PacketTest, testing::ValuesIn(kPacketCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RunLength, WideValuesMoveByTheirOwnSize) {
    // 24-bit true colour: a run, then a raw packet of two.
    const Tga tga{
        .image_type = 10, .width = 4, .depth = 24, .body = {0x81, 1, 2, 3, 0x01, 4, 5, 6, 7, 8, 9}};
    const DecodeResult result = Decode(tga.File());
    ASSERT_TRUE(result.ok);
    EXPECT_EQ(result.pixels, (Pixels{0xFF030201, 0xFF030201, 0xFF060504, 0xFF090807}));
    EXPECT_EQ(result.pos, 18 + 11);
}

TEST(ReadPosition, StandsAfterTheLastPixelWhateverFollows) {
    // ID field 3, colour map 2 x 16 bits (skipped), two 24-bit pixels, then a
    // footer the reader never looks at.
    Tga tga{.id_length = 3,
            .map_type = 1,
            .map_length = 2,
            .map_depth = 16,
            .width = 2,
            .depth = 24,
            .body = Bytes(3 + 4 + 6 + 10, 0x42)};
    const std::string footer = "TRUEVISION";
    std::copy(footer.begin(), footer.end(), tga.body.end() - 10);
    const DecodeResult result = Decode(tga.File());
    ASSERT_TRUE(result.ok);
    EXPECT_EQ(result.pos, 18 + 3 + 4 + 6);
}

TEST(Replacement, ASuccessfulDecodeReplacesTheImage) {
    const Tga tga{.width = 3, .height = 1, .depth = 24, .body = Bytes(9, 0x10)};
    const DecodeResult result = Decode(tga.File());
    ASSERT_TRUE(result.ok);
    EXPECT_EQ(result.width, 3u);
    EXPECT_EQ(result.height, 1u);
    EXPECT_EQ(result.pixels, Repeat(0xFF101010, 3));
}

}  // namespace
}  // namespace imaging_test
