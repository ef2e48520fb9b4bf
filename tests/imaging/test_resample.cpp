// Scaling refusals, what the scale leaves behind, and two properties that
// hold for every size: an even image stays exactly as it is, and every
// output pixel lies within the range of the source pixels that lend it
// colour (no fringe, no overshoot). The pixels themselves are held against
// Pillow by the end-to-end test of the resampler.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "imaging/resample.h"
#include "imaging/resample_case.h"
#include "imaging/tga_fixture.h"

namespace imaging_test {
namespace {

using imaging::ImageBuffer;

ImageBuffer TwoByTwo() {
    ImageBuffer image;
    EXPECT_TRUE(imaging::s_NewImage(image, 2, 2));
    std::ranges::copy(Pixels{0xFF102030, 0x80405060, 0x00FFFFFF, 0xFF000000},
                      image.Pixels().begin());
    return image;
}

struct Refusal {
    const char* what;
    bool empty_source;
    std::uint32_t width;
    std::uint32_t height;
};

class ResampleRefusalTest : public testing::TestWithParam<Refusal> {};

TEST_P(ResampleRefusalTest, LeavesTheDestinationEmpty) {
    const ImageBuffer source = GetParam().empty_source ? ImageBuffer() : TwoByTwo();
    ImageBuffer destination = TwoByTwo();
    EXPECT_FALSE(
        imaging::s_ResampleImage(source, destination, GetParam().width, GetParam().height));
    EXPECT_FALSE(destination.HasPixels());
    EXPECT_EQ(destination.Width(), 0u);
    EXPECT_EQ(destination.Height(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, ResampleRefusalTest,
                         testing::Values(Refusal{"EmptySource", true, 4, 4},
                                         Refusal{"NoWidth", false, 0, 4},
                                         Refusal{"NoHeight", false, 4, 0}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST(ResampleTest, IntoItsOwnSourceGivesTheScaledImage) {
    ImageBuffer image = TwoByTwo();
    ImageBuffer apart;
    ASSERT_TRUE(imaging::s_ResampleImage(image, apart, 3, 1));
    ASSERT_TRUE(imaging::s_ResampleImage(image, image, 3, 1));
    ASSERT_EQ(image.Width(), 3u);
    ASSERT_EQ(image.Height(), 1u);
    EXPECT_TRUE(std::ranges::equal(image.Pixels(), apart.Pixels()));
}

// Extreme factors too: the sums of a 65535-wide area average, and the
// finest bilinear steps, must neither overflow nor drift.
const SizeCase kSizes[] = {
    {"Halves", 8, 6, 4, 3},
    {"GrowsByAFraction", 3, 5, 7, 11},
    {"ShrinksByAFraction", 11, 7, 4, 3},
    {"ShrinksAcrossGrowsDown", 9, 2, 4, 5},
    {"FromOnePixel", 1, 1, 5, 3},
    {"ToOnePixel", 7, 5, 1, 1},
    {"WidestRowToThree", 65535, 2, 3, 1},
    {"TwoPixelsToTheWidestRow", 2, 1, 65535, 1},
};

class ResampleSizeTest : public testing::TestWithParam<SizeCase> {};

TEST_P(ResampleSizeTest, AnEvenImageStaysExactlyAsItIs) {
    const SizeCase& c = GetParam();
    for (const std::uint32_t pixel : {0xFFFFFFFFu, 0x01FF00FFu, 0x80336699u, 0xFE000000u}) {
        ImageBuffer image;
        ASSERT_TRUE(imaging::s_NewImage(image, c.width, c.height));
        std::ranges::fill(image.Pixels(), pixel);
        ASSERT_TRUE(imaging::s_ResampleImage(image, image, c.new_width, c.new_height));
        ASSERT_EQ(image.Width(), c.new_width);
        ASSERT_EQ(image.Height(), c.new_height);
        EXPECT_TRUE(
            std::ranges::all_of(image.Pixels(), [&](std::uint32_t p) { return p == pixel; }))
            << std::hex << pixel;
    }
}

TEST_P(ResampleSizeTest, EveryPixelLiesWithinTheSourceRange) {
    const SizeCase& c = GetParam();
    ImageBuffer image;
    ASSERT_TRUE(imaging::s_NewImage(image, c.width, c.height));
    // Covered pixels take their colour from a middle band, transparent ones
    // from far outside it, so that any colour lent by those shows.
    std::mt19937 random(c.width * 131 + c.height);
    const std::uint32_t alphas[] = {0, 0, 255, 1, 128, 254};
    for (std::uint32_t& pixel : image.Pixels()) {
        const std::uint32_t alpha = alphas[random() % 6];
        pixel = alpha << 24;
        for (int channel = 0; channel < 3; ++channel) {
            const std::uint32_t far = random() % 2 == 0 ? random() % 50 : 205 + random() % 51;
            pixel |= (alpha == 0 ? far : 100 + random() % 41) << (8 * channel);
        }
    }
    // The range of each channel: alpha over all pixels, colour over those
    // that have any alpha.
    std::uint32_t low[4] = {255, 255, 255, 255}, high[4] = {0, 0, 0, 0};
    for (const std::uint32_t pixel : image.Pixels())
        for (int channel = 0; channel < 4; ++channel) {
            if (channel < 3 && pixel >> 24 == 0)
                continue;
            const std::uint32_t value = pixel >> (8 * channel) & 0xFF;
            low[channel] = std::min(low[channel], value);
            high[channel] = std::max(high[channel], value);
        }
    ImageBuffer scaled;
    ASSERT_TRUE(imaging::s_ResampleImage(image, scaled, c.new_width, c.new_height));
    for (const std::uint32_t pixel : scaled.Pixels())
        for (int channel = 0; channel < 4; ++channel) {
            if (channel < 3 && pixel >> 24 == 0)
                continue;
            const std::uint32_t value = pixel >> (8 * channel) & 0xFF;
            EXPECT_GE(value, low[channel]) << std::hex << pixel;
            EXPECT_LE(value, high[channel]) << std::hex << pixel;
        }
}

INSTANTIATE_TEST_SUITE_P(Sizes, ResampleSizeTest, testing::ValuesIn(kSizes),
                         [](const auto& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace imaging_test
