// Scaling refusals, and what the scale leaves behind. The pixels themselves
// are held against Pillow by the end-to-end test of the resampler.

#include <gtest/gtest.h>

#include <vector>

#include "imaging/resample.h"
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

}  // namespace
}  // namespace imaging_test
