// Data that ends before the header's promise is refused as truncated, and
// the image and read position stay as they were; sizes are weighed against
// the bytes that are there before anything is allocated.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "imaging/tga_fixture.h"
#include "support/resource_limits.h"

namespace imaging_test {
namespace {

using imaging::TgaFault;

struct TruncationCase {
    const char* name;
    Tga tga;
};

const TruncationCase kTruncationCases[] = {
    {"IdField", Tga{.id_length = 5, .body = {1, 2, 3, 4}}},
    {"IdFieldOnly", Tga{.id_length = 1}},
    {"ColorMap", Tga{.map_type = 1,
                     .image_type = 1,
                     .map_length = 2,
                     .map_depth = 24,
                     .depth = 8,
                     .body = {1, 2, 3, 4, 5}}},
    {"SkippedColorMap",
     Tga{.map_type = 1, .image_type = 2, .map_length = 2, .map_depth = 32, .body = Bytes(7, 0)}},
    {"PlainPixels", Tga{.width = 2, .height = 2, .depth = 24, .body = Bytes(11, 0x55)}},
    {"PlainPixelsNone", Tga{.width = 1, .height = 1, .depth = 8}},
    // A 15-bit value takes two bytes.
    {"PlainPixels15", Tga{.width = 2, .depth = 15, .body = {1, 2, 3}}},
    {"RunLengthNoPacket", Tga{.image_type = 10}},
    {"RunLengthMidRawPacket",
     Tga{.image_type = 10, .width = 3, .body = {0x02, 1, 2, 3, 4, 5, 6, 7, 8}}},
    {"RunLengthMissingPacket", Tga{.image_type = 10, .width = 2, .body = {0x80, 1, 2, 3, 4}}},
    {"RunLengthMissingRunValue",
     Tga{.image_type = 10, .width = 2, .body = {0x80, 1, 2, 3, 4, 0x80}}},
    {"RunLengthMidRunValue",
     Tga{.image_type = 10, .width = 129, .body = {0x01, 1, 2, 3, 4, 5, 6, 7, 8, 0xFF, 9, 9, 9}}},
    {"RunLengthTooFewPackets",
     Tga{.image_type = 11, .width = 300, .depth = 8, .body = {0xFF, 1, 0xFF, 2}}},
    // The largest image read, claimed by a few bytes.
    {"HugePlain", Tga{.width = 16384, .height = 16384, .body = {1, 2, 3, 4}}},
    {"HugeRunLength",
     Tga{.image_type = 9, .width = 16384, .height = 16384, .depth = 8, .body = {0xFF, 0}}},
};

class TruncationTest : public testing::TestWithParam<TruncationCase> {};

TEST_P(TruncationTest, RefusesAndLeavesTheImage) {
    const DecodeResult result = Decode(GetParam().tga.File());
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.fault, TgaFault::TRUNCATED);
    EXPECT_EQ(result.console, "");
    EXPECT_EQ(result.width, 2u);
    EXPECT_EQ(result.height, 1u);
    EXPECT_EQ(result.pixels, kMarkedPixels);
    EXPECT_EQ(result.pos, 0);
}

INSTANTIATE_TEST_SUITE_P(Sections, TruncationTest, testing::ValuesIn(kTruncationCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Prints the decode's result, whether its fault is the expected one, and its
// console text on stderr for the parent of a death test to match, then ends
// the child.
[[noreturn]] void ReportDecodeAndExit(const Bytes& file, TgaFault expected) {
    const DecodeResult result = Decode(file);
    std::fprintf(stderr, "[%s|%s|%s|%zu]", result.ok ? "ok" : "failed",
                 result.fault == expected ? "expected fault" : "other fault",
                 result.console.c_str(), result.pixels.size());
    std::_Exit(0);
}

class DecodeMemoryTest : public testing::Test {
  protected:
    void SetUp() override {
        if (test_support::SANITIZED)
            GTEST_SKIP() << "the sanitizers need address space of their own";
        GTEST_FLAG_SET(death_test_style, "threadsafe");
    }
};

// A claimed 16384 x 16384 image in a small file fails without asking for
// 1 GiB: with little address space left, it is still "truncated".
TEST_F(DecodeMemoryTest, HugeClaimFailsBeforeAllocating) {
    const Tga huge{.width = 16384, .height = 16384, .body = Bytes(4096, 0x80)};
    EXPECT_EXIT(
        {
            test_support::LimitAddressSpace(64u << 20);
            ReportDecodeAndExit(huge.File(), TgaFault::TRUNCATED);
        },
        testing::ExitedWithCode(0), "\\[failed\\|expected fault\\|\\|2\\]");
}

// A run-length image whose data could fill it, but whose pixels cannot be
// had, fails with its own fault and leaves the image as it was.
TEST_F(DecodeMemoryTest, ImageThatCannotBeAllocatedFailsWithALine) {
    constexpr std::uint16_t kSide = 16384;  // 1 GiB of pixels
    Tga tga{.image_type = 11, .width = kSide, .height = kSide, .depth = 8};
    tga.body.assign(std::size_t{kSide} * kSide / 128 * 2, 0x40);
    for (std::size_t i = 0; i < tga.body.size(); i += 2)
        tga.body[i] = 0xFF;  // runs of 128
    EXPECT_EXIT(
        {
            const Bytes file = tga.File();
            test_support::LimitAddressSpace(256u << 20);
            ReportDecodeAndExit(file, TgaFault::NO_MEMORY);
        },
        testing::ExitedWithCode(0), "\\[failed\\|expected fault\\|\\|2\\]");
}

}  // namespace
}  // namespace imaging_test
