// The PNG writer's bytes: its checksums against their published values, its
// zlib streams as zlib reads them, and a whole small file against one built
// by hand.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "imaging/checksums.h"
#include "imaging/deflate.h"
#include "imaging/png_encode.h"
#include "imaging/tga_fixture.h"

namespace imaging_test {
namespace {

Bytes BytesOf(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

Bytes FromHex(std::string_view hex) {
    Bytes bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<std::uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    return bytes;
}

TEST(ChecksumTest, PublishedValues) {
    EXPECT_EQ(imaging::Crc32(BytesOf("123456789")), 0xCBF43926u);
    EXPECT_EQ(imaging::Crc32(BytesOf("")), 0u);
    EXPECT_EQ(imaging::Adler32(BytesOf("Wikipedia")), 0x11E60398u);
    EXPECT_EQ(imaging::Adler32(BytesOf("")), 1u);
    // Past the run after which the sums must be reduced (zlib's value).
    EXPECT_EQ(imaging::Adler32(Bytes(100000, 0xFF)), 0x149A302Cu);
}

TEST(ChecksumTest, TakenPieceByPieceAsInOneGo) {
    const Bytes all = BytesOf("IHDR and some more bytes after it");
    const std::span<const std::uint8_t> whole(all);
    EXPECT_EQ(imaging::Crc32(whole.subspan(4), imaging::Crc32(whole.first(4))),
              imaging::Crc32(whole));
    EXPECT_EQ(imaging::Adler32(whole.subspan(9), imaging::Adler32(whole.first(9))),
              imaging::Adler32(whole));
}

struct ZlibCase {
    const char* what;
    Bytes input;
    // Read back as the input by zlib's own inflater; the first two are also
    // what zlib writes with its fixed-codes strategy.
    const char* stream;
};

class ZlibStreamTest : public testing::TestWithParam<ZlibCase> {};

TEST_P(ZlibStreamTest, TheseBytes) {
    EXPECT_EQ(imaging::ZlibCompress(GetParam().input), FromHex(GetParam().stream))
        << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, ZlibStreamTest,
    testing::Values(ZlibCase{"nothing", {}, "7801030000000001"},
                    ZlibCase{"one literal", BytesOf("a"), "78014b040000620062"},
                    // Three literals, then 9 bytes from 3 back.
                    ZlibCase{"a repeat at distance 3", BytesOf("abcabcabcabc"),
                             "78014b4c4a8623001de00499"},
                    // One literal, the longest match (258 from 1 back), then 41.
                    ZlibCase{"300 equal bytes", Bytes(300, 7), "7801631f05440300d3fa0835"}));

TEST(PngEncodeTest, SmallImageByteForByte) {
    // Row 0: (1,2,3) (4,6,8); row 1 twice (255,254,253); alpha is dropped.
    const imaging::ImageBuffer image =
        ImageOf(2, 2, {0xFF010203, 0x00040608, 0x80FFFEFD, 0xFFFFFEFD});
    const Bytes expected = FromHex(
        "89504e470d0a1a0a"                                          // signature
        "0000000d494844520000000200000002080200000" "0fdd49a73"     // IHDR: 2x2, 8-bit RGB
        "000000164944415478016364646266666165fcffef2f030303000fb7030f6cd70e98"  // IDAT
        "0000000049454e44ae426082");                                // IEND
    EXPECT_EQ(imaging::EncodePNG(image), expected);
}

TEST(PngEncodeTest, AnImageWithoutPixelsHasNoFile) {
    EXPECT_TRUE(imaging::EncodePNG(imaging::ImageBuffer()).empty());
}

}  // namespace
}  // namespace imaging_test
