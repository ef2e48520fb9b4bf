// Laying an overlay over a base: the mix of each channel, the exact ends of
// the alpha range, the refusals, and clipping at an offset.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "imaging/blend.h"
#include "imaging/tga_fixture.h"

namespace imaging_test {
namespace {

using imaging::ImageBuffer;

// Pins down s_BlendImage, which blends an overlay into a base in place at an offset. Parameterized
// suites feed it single pixels, refused sizes and offsets, and offsets that clip; two plain tests
// cover zero alpha and, against a float reference, each alpha from 1 to 254. The tests build fresh
// images for each blend, since it overwrites the base, and compare whole pixels, alpha included.
// Together they fix three regimes: alpha 0 keeps the base, 255 replaces it, and a value between
// mixes the colours into an opaque pixel.
struct MixCase {
    std::uint32_t overlay;
    std::uint32_t base;
    std::uint32_t expected;
};

class BlendPixelTest : public testing::TestWithParam<MixCase> {};

TEST_P(BlendPixelTest, GivesThisPixel) {
    ImageBuffer base = ImageOf(1, 1, {GetParam().base});
    const ImageBuffer overlay = ImageOf(1, 1, {GetParam().overlay});
    ASSERT_TRUE(imaging::s_BlendImage(base, overlay, 0, 0));
    EXPECT_EQ(base.Pixels()[0], GetParam().expected)
        << std::hex << GetParam().overlay << " over " << GetParam().base;
}

// Pixels are 0xAARRGGBB. For 0x64C832FF over 0x0032C800 the alpha is 100, so red is (200 * 100 +
// 50 * 155) / 255 = 108.8, rounded to 109 or 0x6D; green comes to 141.2 or 0x8D, and blue to 100
// or 0x64. The base's own alpha takes no part in the mix.
INSTANTIATE_TEST_SUITE_P(Examples, BlendPixelTest,
                         testing::Values(MixCase{0xFFABCDEF, 0x12345678, 0xFFABCDEF},
                                         MixCase{0x00FFFFFF, 0x12345678, 0x12345678},
                                         MixCase{0x80FF0000, 0xFF0000FF, 0xFF80007F},
                                         MixCase{0x80336699, 0x00336699, 0xFF336699},
                                         MixCase{0x80FFFFFF, 0xFF000000, 0xFF808080},
                                         MixCase{0x01FFFFFF, 0x00000000, 0xFF010101},
                                         MixCase{0xFE000000, 0x00FFFFFF, 0xFF010101},
                                         MixCase{0x64C8C8C8, 0x00323232, 0xFF6D6D6D},
                                         MixCase{0x64C832FF, 0x0032C800, 0xFF6D8D64}));

TEST(BlendImage, TransparentOverlayLeavesEveryBitOfTheBase) {
    // The varied base alphas catch a blend that makes the result opaque even where the overlay
    // adds nothing.
    const Pixels original = {0x00000000, 0x7F123456, 0xFFFFFFFF, 0x01020304};
    ImageBuffer base = ImageOf(2, 2, original);
    const ImageBuffer overlay = ImageOf(2, 2, {0x00FFFFFF, 0x00ABCDEF, 0x00000000, 0x00010101});
    EXPECT_TRUE(imaging::s_BlendImage(base, overlay, 0, 0));
    EXPECT_EQ(PixelsOf(base), original);
}

// With the weight in single precision and the weighted sum in double, the
// float blend rounds to the same channel for every alpha, overlay and base.
std::uint32_t FloatMix(std::uint32_t a, std::uint32_t o, std::uint32_t b) {
    const double w = static_cast<float>(a) / 255.0f;
    // A tie cannot occur: o * a + b * (255 - a) is whole and 255 is odd, so the exact quotient
    // stays at least 1/510 away from a half, far more than the error of the single-precision
    // weight.
    return static_cast<std::uint32_t>(std::lround(o * w + b * (1.0 - w)));
}

TEST(BlendImage, EveryPartialAlphaMatchesTheFloatBlend) {
    // Pixel (o, b) carries o and b in each channel, paired differently per
    // channel so that every channel sees every pair.
    Pixels overlay_pixels, base_pixels;
    for (std::uint32_t b = 0; b < 256; ++b) {
        for (std::uint32_t o = 0; o < 256; ++o) {
            // Each formula maps 0..255 one to one, so each channel meets each pair once, yet the
            // channels differ within a pixel: o = 0, b = 0 gives red 0 over 0, green 255 over 165
            // and blue 90 over 255. Alpha stays 0 here and is added on each pass.
            overlay_pixels.push_back(o << 16 | (255 - o) << 8 | (o ^ 0x5A));
            base_pixels.push_back(b << 16 | (b ^ 0xA5) << 8 | (255 - b));
        }
    }
    std::vector<std::uint8_t> mix(256 * 256);  // the float blend of (o, b) for one alpha
    for (std::uint32_t a = 1; a < 255; ++a) {
        for (std::uint32_t o = 0; o < 256; ++o)
            for (std::uint32_t b = 0; b < 256; ++b)
                mix[o * 256 + b] = static_cast<std::uint8_t>(FloatMix(a, o, b));
        // The masks are needed because o >> 8 still holds red above green, and the unshifted o
        // holds all three channels; without them the index would run past the table.
        const auto expect = [&](std::uint32_t o, std::uint32_t b) -> std::uint32_t {
            return mix[(o & 0xFF) * 256 + (b & 0xFF)];
        };
        Pixels with_alpha = overlay_pixels;
        for (std::uint32_t& pixel : with_alpha)
            pixel |= a << 24;
        ImageBuffer base = ImageOf(256, 256, base_pixels);
        ASSERT_TRUE(imaging::s_BlendImage(base, ImageOf(256, 256, with_alpha), 0, 0));
        int mismatches = 0;
        for (std::size_t i = 0; i < base_pixels.size(); ++i) {
            const std::uint32_t o = overlay_pixels[i], b = base_pixels[i];
            const std::uint32_t expected = 0xFF000000u | expect(o >> 16, b >> 16) << 16 |
                                           expect(o >> 8, b >> 8) << 8 | expect(o, b);
            // The count rises only for differing pixels, and three per alpha are printed; the
            // assertion after the loop then ends the test at the first bad alpha.
            if (base.Pixels()[i] != expected && ++mismatches <= 3)
                ADD_FAILURE() << "a " << a << " overlay " << std::hex << o << " base " << b << ": "
                              << base.Pixels()[i] << " != " << expected;
        }
        ASSERT_EQ(mismatches, 0) << "alpha " << a;
    }
}

struct RefusalCase {
    // Becomes part of the test's name, so it must be unique and made of letters and digits.
    const char* name;
    std::uint32_t base_width, base_height;
    std::uint32_t overlay_width, overlay_height;
    std::uint32_t x, y;
};

class BlendRefusalTest : public testing::TestWithParam<RefusalCase> {};

TEST_P(BlendRefusalTest, RefusesAndLeavesTheBase) {
    const RefusalCase& c = GetParam();
    ImageBuffer base, overlay;
    ASSERT_TRUE(imaging::s_NewImage(base, c.base_width, c.base_height));
    ASSERT_TRUE(imaging::s_NewImage(overlay, c.overlay_width, c.overlay_height));
    for (std::uint32_t& pixel : base.Pixels())
        pixel = 0x11223344;
    // Opaque white differs from the base's fill, so even one pixel written before the refusal
    // would show.
    for (std::uint32_t& pixel : overlay.Pixels())
        pixel = 0xFFFFFFFF;
    EXPECT_FALSE(imaging::s_BlendImage(base, overlay, c.x, c.y));
    EXPECT_EQ(PixelsOf(base), Pixels(base.PixelCount(), 0x11223344));
}

// The overlay must have exactly the base's size, and the offset must lie inside the base.
// BaseWithoutRows makes both images 4 x 0, so equal sizes alone are not enough. 0xFFFFFFFF is -1
// as a std::uint32_t; adding 1 to it wraps to 0, so a bounds check on such a sum could pass.
INSTANTIATE_TEST_SUITE_P(Checks, BlendRefusalTest,
                         testing::Values(RefusalCase{"EmptyBase", 0, 0, 4, 4, 0, 0},
                                         RefusalCase{"BaseWithoutRows", 4, 0, 4, 0, 0, 0},
                                         RefusalCase{"EmptyOverlay", 4, 4, 0, 0, 0, 0},
                                         RefusalCase{"OverlayWithoutColumns", 4, 4, 0, 4, 0, 0},
                                         RefusalCase{"OverlayShorter", 4, 4, 4, 3, 0, 0},
                                         RefusalCase{"OverlayNarrower", 4, 4, 3, 4, 0, 0},
                                         RefusalCase{"OverlayLarger", 4, 4, 5, 5, 0, 0},
                                         RefusalCase{"XAtWidth", 4, 4, 4, 4, 4, 0},
                                         RefusalCase{"YAtHeight", 4, 4, 4, 4, 0, 4},
                                         RefusalCase{"NegativeOffsetArrivesHuge", 4, 4, 4, 4,
                                                     0xFFFFFFFF, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

struct OffsetCase {
    std::uint32_t x, y;
    Pixels expected;
};

class BlendOffsetTest : public testing::TestWithParam<OffsetCase> {};

// The overlay's pixels are opaque 0xFF0000jk (row j, column k); the base's
// are 0x000000B0.
TEST_P(BlendOffsetTest, ClipsAtTheRightAndBottomEdges) {
    ImageBuffer base = ImageOf(3, 3, Pixels(9, 0xB0));
    const ImageBuffer overlay = ImageOf(3, 3,
                                        {0xFF000000, 0xFF000001, 0xFF000002,  //
                                         0xFF000010, 0xFF000011, 0xFF000012,  //
                                         0xFF000020, 0xFF000021, 0xFF000022});
    ASSERT_TRUE(imaging::s_BlendImage(base, overlay, GetParam().x, GetParam().y));
    EXPECT_EQ(PixelsOf(base), GetParam().expected);
}

// At (2, 1) the base's row r, column c takes the overlay's row r - 1, column c - 2, so 0xFF000000
// lands in row 1 and 0xFF000010 in row 2. What overhangs is dropped, not wrapped into the next
// row, and uncovered pixels keep their alpha of 0.
INSTANTIATE_TEST_SUITE_P(Offsets, BlendOffsetTest,
                         testing::Values(OffsetCase{1,
                                                    0,
                                                    {0xB0, 0xFF000000, 0xFF000001,  //
                                                     0xB0, 0xFF000010, 0xFF000011,  //
                                                     0xB0, 0xFF000020, 0xFF000021}},
                                         OffsetCase{2,
                                                    1,
                                                    {0xB0, 0xB0, 0xB0,        //
                                                     0xB0, 0xB0, 0xFF000000,  //
                                                     0xB0, 0xB0, 0xFF000010}},
                                         OffsetCase{0,
                                                    2,
                                                    {0xB0, 0xB0, 0xB0,  //
                                                     0xB0, 0xB0, 0xB0,  //
                                                     0xFF000000, 0xFF000001, 0xFF000002}}));

}  // namespace
}  // namespace imaging_test
