// The resampler's memory stays a few rows whatever the factors: each case
// runs in a child whose address space allows the source, the result and
// little more. A resampler that held every source row an output row needs
// would want gigabytes for the first case.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "imaging/image_buffer.h"
#include "imaging/resample.h"
#include "imaging/resample_case.h"
#include "support/resource_limits.h"

namespace imaging_test {
namespace {

using imaging::ImageBuffer;

const SizeCase kExtremes[] = {
    {"LongestColumnToLongestRow", 1, 16384, 16384, 1},
    {"LongestRowToLongestColumn", 16384, 1, 1, 16384},
    {"ThinColumnToWideBand", 3, 16384, 16384, 3},
    {"GrowsSixtyFourTimes", 64, 64, 4096, 4096},
    {"ShrinksSixtyFourTimes", 4096, 4096, 64, 64},
};

// Above the result itself: the plans of both axes and a few rows of sums
// (32 bytes a pixel) come to well under a MiB here; the rest is slack for
// the allocator.
constexpr std::uint64_t kHeadroom = 8u << 20;

class ResampleMemoryTest : public testing::TestWithParam<SizeCase> {
  protected:
    void SetUp() override {
        if (test_support::SANITIZED)
            GTEST_SKIP() << "the sanitizers need address space of their own";
        GTEST_FLAG_SET(death_test_style, "threadsafe");
    }
};

TEST_P(ResampleMemoryTest, NeedsLittleBeyondTheResult) {
    const SizeCase& c = GetParam();
    EXPECT_EXIT(
        {
            ImageBuffer source;
            if (!imaging::s_NewImage(source, c.width, c.height))
                std::_Exit(2);
            for (std::size_t i = 0; i < source.PixelCount(); ++i)
                source.Pixels()[i] = 0xFF000000u | static_cast<std::uint32_t>(i * 2654435761u);
            const std::uint64_t result = std::uint64_t{4} * c.new_width * c.new_height;
            if (!test_support::LimitAddressSpace(result + kHeadroom))
                std::_Exit(3);
            ImageBuffer scaled;
            const bool made = imaging::s_ResampleImage(source, scaled, c.new_width, c.new_height);
            std::fprintf(stderr, "[%d|%u|%u]", made, scaled.Width(), scaled.Height());
            std::_Exit(0);
        },
        testing::ExitedWithCode(0),
        "\\[1\\|" + std::to_string(c.new_width) + "\\|" + std::to_string(c.new_height) + "\\]");
}

INSTANTIATE_TEST_SUITE_P(Extremes, ResampleMemoryTest, testing::ValuesIn(kExtremes),
                         [](const auto& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace imaging_test
