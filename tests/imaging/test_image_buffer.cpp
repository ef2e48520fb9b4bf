// New, free and copy: sizes, zeroed pixels, deep copies, and allocations
// that cannot be had.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "common/screen_console.h"
#include "imaging/image_buffer.h"
#include "imaging/tga_fixture.h"
#include "support/resource_limits.h"

namespace imaging_test {
namespace {

using imaging::ImageBuffer;

// Checks the state in which s_NewImage, s_FreeImage and s_CopyImage leave an ImageBuffer. The
// helper here fills an image with consecutive values, so that tests can start from a used buffer
// and tell old content from new. A request with a zero side succeeds and keeps its sizes, while a
// failed s_NewImage leaves no pixels and 0 x 0. The last two tests run out of memory in a child
// process, which reports through stderr and its exit code.
ImageBuffer Filled(std::uint32_t width, std::uint32_t height, std::uint32_t first) {
    ImageBuffer image;
    EXPECT_TRUE(imaging::s_NewImage(image, width, height));
    std::uint32_t value = first;
    for (std::uint32_t& pixel : image.Pixels())
        pixel = value++;
    return image;
}

TEST(ImageBuffer, StartsEmpty) {
    const ImageBuffer image;
    EXPECT_FALSE(image.HasPixels());
    EXPECT_EQ(image.Width(), 0u);
    EXPECT_EQ(image.Height(), 0u);
    EXPECT_TRUE(image.Pixels().empty());
}

TEST(NewImage, GivesTransparentBlackOfThatSize) {
    // The old image holds no zero pixel, so leftovers in reused storage would show.
    ImageBuffer image = Filled(5, 5, 0xAAAAAAAA);
    ASSERT_TRUE(imaging::s_NewImage(image, 3, 2));
    EXPECT_EQ(image.Width(), 3u);
    EXPECT_EQ(image.Height(), 2u);
    EXPECT_EQ(PixelsOf(image), Pixels(6, 0));
}

TEST(NewImage, AZeroSideGivesNoPixels) {
    for (const auto& [width, height] : {std::pair{0u, 0u}, std::pair{3u, 0u}, std::pair{0u, 7u}}) {
        ImageBuffer image = Filled(2, 2, 1);
        ASSERT_TRUE(imaging::s_NewImage(image, width, height));
        EXPECT_FALSE(image.HasPixels());
        EXPECT_EQ(image.Width(), width);
        EXPECT_EQ(image.Height(), height);
        EXPECT_TRUE(image.Pixels().empty());
    }
}

TEST(NewImage, RefusesASizeBeyondTheAddressSpace) {
    ImageBuffer image = Filled(2, 2, 1);
    // The product of the sides still fits in 64 bits, but at four bytes a pixel the byte count
    // does not.
    EXPECT_FALSE(imaging::s_NewImage(image, 0xFFFFFFFF, 0xFFFFFFFF));
    EXPECT_FALSE(image.HasPixels());
    EXPECT_EQ(image.Width(), 0u);
    EXPECT_EQ(image.Height(), 0u);
}

TEST(FreeImage, EmptiesTheImageAndCanBeRepeated) {
    ImageBuffer image = Filled(4, 3, 1);
    imaging::s_FreeImage(image);
    imaging::s_FreeImage(image);
    EXPECT_FALSE(image.HasPixels());
    EXPECT_EQ(image.Width(), 0u);
    EXPECT_EQ(image.Height(), 0u);
}

TEST(CopyImage, MakesTheDestinationAnIndependentCopy) {
    ImageBuffer source = Filled(3, 2, 100);
    ImageBuffer destination = Filled(8, 8, 7);
    ASSERT_TRUE(imaging::s_CopyImage(source, destination));
    EXPECT_EQ(destination.Width(), 3u);
    EXPECT_EQ(destination.Height(), 2u);
    EXPECT_EQ(PixelsOf(destination), (Pixels{100, 101, 102, 103, 104, 105}));
    source.Pixels()[0] = 0;
    EXPECT_EQ(destination.Pixels()[0], 100u);
    EXPECT_EQ(PixelsOf(source), (Pixels{0, 101, 102, 103, 104, 105}));
}

TEST(CopyImage, CopiesAnEmptyImageAsEmpty) {
    const ImageBuffer source;
    ImageBuffer destination = Filled(2, 2, 1);
    ASSERT_TRUE(imaging::s_CopyImage(source, destination));
    EXPECT_FALSE(destination.HasPixels());
    EXPECT_EQ(destination.Width(), 0u);
    EXPECT_EQ(destination.Height(), 0u);
}

TEST(CopyImage, OntoItselfKeepsThePixels) {
    ImageBuffer image = Filled(2, 1, 5);
    // Emptying the destination before reading the source would lose the pixels, as both are one
    // object.
    ASSERT_TRUE(imaging::s_CopyImage(image, image));
    EXPECT_EQ(PixelsOf(image), (Pixels{5, 6}));
}

class ImageMemoryTest : public testing::Test {
  protected:
    void SetUp() override {
        if (test_support::SANITIZED)
            GTEST_SKIP() << "the sanitizers need address space of their own";
        // This style runs the test binary again for the child, which therefore goes through SetUp
        // as well before it reaches the death test.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
    }
};

// The image would take 16384 * 16384 * 4 bytes, or 1 GiB, against a limit set with 64 MiB.
// EXPECT_EXIT matches what the child writes to stderr, so the result is printed there.
TEST_F(ImageMemoryTest, NewImageReportsABlockItCannotGet) {
    EXPECT_EXIT(
        {
            ImageBuffer image = Filled(2, 2, 1);
            test_support::LimitAddressSpace(64u << 20);
            const bool made = imaging::s_NewImage(image, 16384, 16384);
            std::fprintf(stderr, "[%d|%u|%u|%d]", made, image.Width(), image.Height(),
                         image.HasPixels());
            std::_Exit(0);
        },
        testing::ExitedWithCode(0), "\\[0\\|0\\|0\\|0\\]");
}

// The source has to exist before the limit is set, because the copy alone must fail: it needs
// another 64 MiB. The empty field between the bars is the screen's transcript, so any message
// shown there would break the match.
TEST_F(ImageMemoryTest, CopyThatCannotBeAllocatedFailsSilently) {
    EXPECT_EXIT(
        {
            const ImageBuffer source = Filled(4096, 4096, 0);  // 64 MiB
            ImageBuffer destination = Filled(2, 2, 1);
            common::ScreenConsole screen;
            common::ScopedConsole guard(screen);
            test_support::LimitAddressSpace(16u << 20);
            const bool copied = imaging::s_CopyImage(source, destination);
            std::fprintf(stderr, "[%d|%s|%d]", copied, screen.ColoredTranscript().c_str(),
                         destination.HasPixels());
            std::_Exit(0);
        },
        testing::ExitedWithCode(0), "\\[0\\|\\|0\\]");
}

}  // namespace
}  // namespace imaging_test
