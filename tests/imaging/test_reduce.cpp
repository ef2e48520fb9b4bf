// Reducing an image by a whole factor into a larger one: the means of full
// and cut-short blocks, rounding, alpha, and clipping at the target's edges.

#include <gtest/gtest.h>

#include "imaging/reduce.h"
#include "imaging/tga_fixture.h"

namespace imaging_test {
namespace {

TEST(ReduceTest, ReducedLengthCountsCutShortBlocks) {
    EXPECT_EQ(imaging::ReducedLength(512, 1), 512u);
    EXPECT_EQ(imaging::ReducedLength(512, 2), 256u);
    EXPECT_EQ(imaging::ReducedLength(513, 2), 257u);
    EXPECT_EQ(imaging::ReducedLength(5, 3), 2u);
    EXPECT_EQ(imaging::ReducedLength(1, 7), 1u);
}

TEST(ReduceTest, EachPixelIsTheRoundedMeanOfItsBlock) {
    // 3 x 3 by 2: one full block, two cut to two pixels, one to a single one.
    const imaging::ImageBuffer source = ImageOf(3, 3, {
        0x00000000, 0x00010203, 0xFF0A0B0C,
        0x00000001, 0x00000002, 0x80FF0000,
        0x00102030, 0x00203040, 0x12345678});
    imaging::ImageBuffer target = ImageOf(4, 3, Pixels(12, 0x11111111));
    imaging::DrawReduced(source, 2, target, 1, 1);
    EXPECT_EQ(PixelsOf(target), (Pixels{
        0x11111111, 0x11111111, 0x11111111, 0x11111111,
        // red (0 + 1 + 0 + 0) / 4 rounds down, blue 6 / 4 up; (10 + 255) / 2
        // and (11 + 0) / 2 round up.
        0x11111111, 0xFF000102, 0xFF850606, 0x11111111,
        0x11111111, 0xFF182838, 0xFF345678, 0x11111111}));
}

TEST(ReduceTest, FactorOneCopiesTheColoursOpaque) {
    const imaging::ImageBuffer source = ImageOf(2, 1, {0x00ABCDEF, 0x7F123456});
    imaging::ImageBuffer target = ImageOf(2, 1, Pixels(2, 0));
    imaging::DrawReduced(source, 1, target, 0, 0);
    EXPECT_EQ(PixelsOf(target), (Pixels{0xFFABCDEF, 0xFF123456}));
}

TEST(ReduceTest, ClippedAtTheTargetsEdges) {
    const imaging::ImageBuffer source = ImageOf(2, 2, {0xFF000001, 0xFF000002, 0xFF000003, 0xFF000004});
    imaging::ImageBuffer target = ImageOf(2, 2, Pixels(4, 0));
    imaging::DrawReduced(source, 1, target, 1, 1);
    EXPECT_EQ(PixelsOf(target), (Pixels{0, 0, 0, 0xFF000001}));
    imaging::DrawReduced(source, 1, target, 2, 0);  // wholly outside: nothing
    EXPECT_EQ(PixelsOf(target), (Pixels{0, 0, 0, 0xFF000001}));
}

}  // namespace
}  // namespace imaging_test
