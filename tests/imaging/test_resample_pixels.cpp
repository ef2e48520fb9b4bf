// The exact pixels of the resampler, pinned for a table of sizes: every
// factor shrinking, growing or kept on each axis, fractional and whole, down
// to single rows and columns at both extremes. The sums are exact integers,
// so the order in which they are gathered must never show in a pixel; the
// digests below were taken from the first implementation, which held every
// source row an output row needs, and any later way of gathering the sums
// must give the same bytes, row by row as well as whole.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <random>
#include <string>

#include "imaging/image_buffer.h"
#include "imaging/resample.h"
#include "imaging/resample_case.h"
#include "imaging/row_resampler.h"

namespace imaging_test {
namespace {

using imaging::ImageBuffer;

struct PinnedCase {
    SizeCase size;
    std::uint64_t digest;
};

// Noise over every channel, with the alphas where rounding is closest to
// the edge (0, 1, 254, 255) coming up often.
ImageBuffer Noise(std::uint32_t width, std::uint32_t height) {
    ImageBuffer image;
    EXPECT_TRUE(imaging::s_NewImage(image, width, height));
    std::mt19937 random(width * 7919 + height);
    const std::uint32_t alphas[] = {0, 1, 128, 254, 255};
    for (std::uint32_t& pixel : image.Pixels()) {
        const std::uint32_t alpha = random() % 3 == 0 ? random() % 256 : alphas[random() % 5];
        pixel = alpha << 24 | (random() & 0xFFFFFF);
    }
    return image;
}

// FNV-1a over the pixels' bytes, low byte first.
std::uint64_t Digest(const ImageBuffer& image) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const std::uint32_t pixel : image.Pixels())
        for (int shift = 0; shift < 32; shift += 8) {
            hash ^= pixel >> shift & 0xFF;
            hash *= 1099511628211ull;
        }
    return hash;
}

const PinnedCase kPinned[] = {
    {{"Halves", 8, 6, 4, 3}, 0x86f33e8dd564b455},
    {{"GrowsByAFraction", 3, 5, 7, 11}, 0xba0667d548b7396c},
    {{"ShrinksByAFraction", 11, 7, 4, 3}, 0x85e91f7981591cd5},
    {{"ShrinksAcrossGrowsDown", 9, 2, 4, 5}, 0x812e9eed61b3cba0},
    {{"GrowsAcrossShrinksDown", 4, 9, 9, 2}, 0x34bad3acff0a8d9e},
    {{"KeepsItsWidth", 5, 4, 5, 9}, 0xfb6d30e0cc76e3f7},
    {{"KeepsItsHeight", 17, 13, 16, 13}, 0x41a174d8e0e97143},
    {{"SameSize", 6, 5, 6, 5}, 0xdeac434f972d329c},
    {{"FromOnePixel", 1, 1, 5, 3}, 0x1e79599428ca9486},
    {{"ToOnePixel", 7, 5, 1, 1}, 0xaf409f98e02c5f1c},
    {{"ByThreeHalves", 16, 16, 24, 24}, 0xefb44d5ecd1b8a65},
    {{"PrimesBothWays", 97, 89, 13, 211}, 0x1881a83a2d645428},
    {{"ManyTimesLarger", 64, 64, 1000, 1000}, 0x28a7a53e7baf41db},
    {{"ManyTimesSmaller", 1000, 1000, 64, 64}, 0xab2fdabe378b3388},
    {{"ColumnToRow", 1, 2000, 2000, 1}, 0x5f3f8a796fe31825},
    {{"RowToColumn", 2000, 1, 1, 2000}, 0x59ed5634fb1f7505},
    {{"ThinColumnsToThinRows", 3, 1000, 1000, 3}, 0xeff472ec2c3d3920},
    {{"WidestRowToThree", 65535, 2, 3, 1}, 0xbf722da12be7e1fa},
    {{"SixtyFourToFourThousand", 64, 64, 4096, 4096}, 0x40bb219551f29178},
    {{"FourThousandToSixtyFour", 4096, 4096, 64, 64}, 0xc7223fea1cbabcfa},
    {{"TwoColumnsToTheLongestRow", 2, 16384, 16384, 1}, 0x4114daad05a7aa92},
    {{"TwoRowsToTheLongestColumn", 16384, 2, 1, 16384}, 0x9c5f140527600d1e},
    {{"TwoPixelsToTheWidestRow", 2, 1, 65535, 1}, 0xfd090ed0f5b52225},
};

class ResamplePixelsTest : public testing::TestWithParam<PinnedCase> {};

TEST_P(ResamplePixelsTest, AreThePinnedOnes) {
    const SizeCase& c = GetParam().size;
    const ImageBuffer source = Noise(c.width, c.height);
    ImageBuffer scaled;
    ASSERT_TRUE(imaging::s_ResampleImage(source, scaled, c.new_width, c.new_height));
    ASSERT_EQ(scaled.Width(), c.new_width);
    ASSERT_EQ(scaled.Height(), c.new_height);
    EXPECT_EQ(Digest(scaled), GetParam().digest) << std::hex << "0x" << Digest(scaled);
}

// The row-by-row entry gives the same rows whatever order they are asked
// for in: here bottom first, where every row's sums are made afresh.
TEST_P(ResamplePixelsTest, AreThoseOfRowsMadeBottomFirst) {
    const SizeCase& c = GetParam().size;
    const ImageBuffer source = Noise(c.width, c.height);
    std::optional<imaging::RowResampler> rows =
        imaging::RowResampler::Make(source, c.new_width, c.new_height);
    ASSERT_TRUE(rows.has_value());
    ASSERT_EQ(rows->Width(), c.new_width);
    ASSERT_EQ(rows->Height(), c.new_height);
    ImageBuffer scaled;
    ASSERT_TRUE(imaging::s_NewImage(scaled, c.new_width, c.new_height));
    for (std::uint32_t y = c.new_height; y-- > 0;)
        rows->MakeRow(y, scaled.Row(y));
    EXPECT_EQ(Digest(scaled), GetParam().digest) << std::hex << "0x" << Digest(scaled);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ResamplePixelsTest, testing::ValuesIn(kPinned),
                         [](const auto& info) { return std::string(info.param.size.what); });

}  // namespace
}  // namespace imaging_test
