// The writer's file, byte for byte, and what it does when the file cannot be
// written.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "imaging/tga_decode.h"
#include "imaging/tga_encode.h"
#include "imaging/tga_fixture.h"
#include "support/scratch_dir.h"

namespace imaging_test {
namespace {

namespace fs = std::filesystem;
using imaging::ImageBuffer;

Bytes HeaderOf(std::uint8_t width_low, std::uint8_t width_high, std::uint8_t height_low,
               std::uint8_t height_high) {
    return {0, 0, 2, 0,         0,          0,          0,           0,  0,
            0, 0, 0, width_low, width_high, height_low, height_high, 24, 0};
}

Bytes Concat(Bytes head, const Bytes& tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

using test_support::ScratchDir;

Bytes ReadFile(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

TEST(SaveTGA, WritesRowsBottomUpAsBlueGreenRed) {
    // Rows (p0, p1) on top and (p2, p3) below; the alpha bytes are dropped.
    const ImageBuffer image = ImageOf(2, 2, {0x80102030, 0x00A0B0C0, 0xFF010203, 0x12040506});
    ScratchDir dir;
    ASSERT_FALSE(imaging::s_SaveTGA(dir / "out.tga", image));
    EXPECT_EQ(ReadFile(dir / "out.tga"),
              Concat(HeaderOf(2, 0, 2, 0),
                     {0x03, 0x02, 0x01, 0x06, 0x05, 0x04, 0x30, 0x20, 0x10, 0xC0, 0xB0, 0xA0}));
}

TEST(SaveTGA, StoresSizesLittleEndian) {
    ImageBuffer image;
    ASSERT_TRUE(imaging::s_NewImage(image, 300, 2));
    const Bytes file = imaging::EncodeTGA(image);
    ASSERT_EQ(file.size(), 18u + 3 * 600);
    EXPECT_EQ(Bytes(file.begin(), file.begin() + 18), HeaderOf(0x2C, 0x01, 0x02, 0x00));
}

TEST(SaveTGA, AnEmptyImageIsTheHeaderAlone) {
    ScratchDir dir;
    const ImageBuffer empty;
    ASSERT_FALSE(imaging::s_SaveTGA(dir / "empty.tga", empty));
    EXPECT_EQ(ReadFile(dir / "empty.tga"), HeaderOf(0, 0, 0, 0));
    ImageBuffer no_rows;
    ASSERT_TRUE(imaging::s_NewImage(no_rows, 3, 0));
    ASSERT_FALSE(imaging::s_SaveTGA(dir / "no_rows.tga", no_rows));
    EXPECT_EQ(ReadFile(dir / "no_rows.tga"), HeaderOf(3, 0, 0, 0));
}

TEST(SaveTGA, ReplacesTheWholeOfALongerFile) {
    ScratchDir dir;
    std::ofstream(dir / "out.tga", std::ios::binary) << std::string(100, 'x');
    const ImageBuffer image = ImageOf(1, 1, {0xFF445566});
    ASSERT_FALSE(imaging::s_SaveTGA(dir / "out.tga", image));
    EXPECT_EQ(ReadFile(dir / "out.tga"), Concat(HeaderOf(1, 0, 1, 0), {0x66, 0x55, 0x44}));
}

TEST(SaveTGA, CreatesTheFileWithTheUmaskApplied) {
    ScratchDir dir;
    const mode_t old_mask = ::umask(027);
    const platform::SystemError result = imaging::s_SaveTGA(dir / "out.tga", ImageOf(1, 1, {0}));
    ::umask(old_mask);
    ASSERT_FALSE(result);
    struct stat info {};
    ASSERT_EQ(::stat((dir / "out.tga").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
}

TEST(SaveTGA, ReadsBackAsTheSameOpaqueImage) {
    const ImageBuffer image = ImageOf(3, 2,
                                      {0x00010203, 0x80040506, 0xFF070809,  //
                                       0x7F0A0B0C, 0x010D0E0F, 0xFE101112});
    const Bytes file = imaging::EncodeTGA(image);
    ImageBuffer decoded;
    const imaging::TgaDecoding decoding = imaging::DecodeTGA(file, decoded);
    ASSERT_EQ(decoding.Fault, imaging::TgaFault::NONE);
    EXPECT_EQ(PixelsOf(decoded), (Pixels{0xFF010203, 0xFF040506, 0xFF070809,  //
                                         0xFF0A0B0C, 0xFF0D0E0F, 0xFF101112}));
    EXPECT_EQ(decoding.End, file.size());
}

struct FailureCase {
    const char* name;
    std::string target;  // in a scratch folder that holds a folder "folder"
    platform::ErrorKind error;
    std::string reason;
};

class SaveFailureTest : public testing::TestWithParam<FailureCase> {};

TEST_P(SaveFailureTest, ReturnsTheCauseAndCreatesNoFile) {
    ScratchDir dir;
    fs::create_directory(dir / "folder");
    const std::string target = dir / GetParam().target;
    std::string reason;
    EXPECT_EQ(imaging::s_SaveTGA(target, ImageOf(2, 2, Pixels(4, 0xFF808080)), &reason).Kind(),
              GetParam().error);
    EXPECT_EQ(reason, GetParam().reason);
    EXPECT_FALSE(fs::is_regular_file(target));
    // The temporary file the bytes went to is gone again.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir.Path()))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"folder"});
}

INSTANTIATE_TEST_SUITE_P(
    Targets, SaveFailureTest,
    testing::Values(FailureCase{"MissingFolder", "no/such/out.tga", platform::ErrorKind::NOT_FOUND,
                                "No such file or directory"},
                    FailureCase{"AFolder", "folder", platform::ErrorKind::IS_FOLDER,
                                "Is a directory"}),
    [](const auto& info) { return std::string(info.param.name); });

Bytes FileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void PutBytes(const fs::path& path, std::string_view text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Whatever has the name beforehand, the writer puts a new file of its own in
// its place and never opens what the name led to: a link planted in a shared
// folder cannot make it overwrite a file elsewhere, and a FIFO or device
// cannot make it wait or fail.
struct ReplacedCase {
    const char* name;
    // Plants something under `target`; `outside` is a file with known bytes.
    void (*plant)(const fs::path& target, const fs::path& outside);
};

const ReplacedCase kReplacedCases[] = {
    {"SymbolicLinkToAFile",
     [](const fs::path& target, const fs::path& outside) { fs::create_symlink(outside, target); }},
    {"HardLinkToAFile", [](const fs::path& target,
                           const fs::path& outside) { fs::create_hard_link(outside, target); }},
    {"SymbolicLinkToAFullDevice",
     [](const fs::path& target, const fs::path&) { fs::create_symlink("/dev/full", target); }},
    {"FifoWithNoReader",
     [](const fs::path& target, const fs::path&) { ASSERT_EQ(::mkfifo(target.c_str(), 0666), 0); }},
    {"DanglingLink",
     [](const fs::path& target, const fs::path& outside) {
         fs::create_symlink(outside.parent_path() / "nothing", target);
     }},
};

class ReplacedNameTest : public testing::TestWithParam<ReplacedCase> {};

TEST_P(ReplacedNameTest, TheNameGetsTheNewFileAndWhatItLedToIsUntouched) {
    ScratchDir dir;
    fs::create_directory(dir / "elsewhere");
    const fs::path outside = dir.Path() / "elsewhere" / "precious";
    PutBytes(outside, "precious bytes");
    const fs::path target = dir / "out.tga";
    GetParam().plant(target, outside);

    const ImageBuffer image = ImageOf(1, 1, {0x00102030});
    std::string reason;
    ASSERT_FALSE(imaging::s_SaveTGA(target, image, &reason)) << reason;
    EXPECT_FALSE(fs::is_symlink(target));
    EXPECT_TRUE(fs::is_regular_file(target));
    EXPECT_EQ(FileBytes(target), imaging::EncodeTGA(image));
    EXPECT_EQ(FileBytes(outside),
              Bytes({'p', 'r', 'e', 'c', 'i', 'o', 'u', 's', ' ', 'b', 'y', 't', 'e', 's'}));
    EXPECT_EQ(fs::hard_link_count(outside), 1u);
    // Nothing but the output is left beside it: no temporary file.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir.Path()))
        names.push_back(entry.path().filename().string());
    std::ranges::sort(names);
    EXPECT_EQ(names, (std::vector<std::string>{"elsewhere", "out.tga"}));
}

INSTANTIATE_TEST_SUITE_P(Planted, ReplacedNameTest, testing::ValuesIn(kReplacedCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Writes a 100 x 100 image under a file size limit of 1000 bytes; SIGXFSZ
// ignored, the write fails as too large instead of ending the process.
[[noreturn]] void SaveOverSizeLimitAndExit(const std::string& target) {
    ::signal(SIGXFSZ, SIG_IGN);
    const rlimit small{1000, 1000};
    ::setrlimit(RLIMIT_FSIZE, &small);
    std::string reason;
    const platform::SystemError error =
        imaging::s_SaveTGA(target, ImageOf(100, 100, Pixels(10000, 1)), &reason);
    std::fprintf(stderr, "[%d|%s|%d]", error == platform::ErrorKind::TOO_LARGE, reason.c_str(),
                 fs::exists(target) ? 1 : 0);
    std::_Exit(0);
}

// A write cut short removes what was written. The child is forked where it
// stands, so that it writes into this test's scratch folder.
TEST(SaveTGA, RemovesTheFileAWriteFailedOn) {
    GTEST_FLAG_SET(death_test_style, "fast");
    ScratchDir dir;
    EXPECT_EXIT(SaveOverSizeLimitAndExit(dir / "big.tga"), testing::ExitedWithCode(0),
                "\\[1\\|File too large\\|0\\]");
}

}  // namespace
}  // namespace imaging_test

namespace imaging_test {
namespace {

// An overlay given as its file is decoded a row at a time into the blend:
// the file is the one the decoded overlay gives, whatever the overlay's
// layout, and a damaged overlay is refused with the decoder's fault.
TEST(EncodeBlendedTGA, AnOverlayFileGivesTheFileOfItsDecodedImage) {
    constexpr std::uint16_t kWidth = 5, kHeight = 3;
    Pixels base_pixels, overlay_pixels;
    for (std::uint32_t i = 0; i < kWidth * kHeight; ++i) {
        base_pixels.push_back(0xFF000000u | (i * 0x0A1B2Cu));
        const std::uint32_t alpha = std::array<std::uint32_t, 3>{0, 255, 100}[i % 3];
        overlay_pixels.push_back(alpha << 24 | (i * 0x3F2E1Du & 0xFFFFFF));
    }
    // Runs of the same pixel across row ends, so that packets cross rows.
    Tga run_length{.image_type = 10, .width = kWidth, .height = kHeight, .descriptor = 8};
    Pixels runs(kWidth * kHeight, 0x80102030u);
    runs[7] = 0xFF405060u;
    tga_bytes::AppendRunLength(run_length.body, std::span<const std::uint32_t>(runs),
                               [](Bytes& out, std::uint32_t v) {
                                   for (int k = 0; k < 4; ++k)
                                       out.push_back(static_cast<std::uint8_t>(v >> (8 * k)));
                               });
    Bytes right_to_left = tga_bytes::TrueColor(kWidth, kHeight, overlay_pixels, 32);
    right_to_left[17] |= 0x10;
    const std::vector<std::pair<const char*, Bytes>> overlays = {
        {"bottom first", tga_bytes::TrueColor(kWidth, kHeight, overlay_pixels, 32)},
        {"top first", tga_bytes::TrueColor(kWidth, kHeight, overlay_pixels, 32, true)},
        {"right to left", right_to_left},
        {"24-bit", tga_bytes::TrueColor(kWidth, kHeight, overlay_pixels, 24)},
        {"run-length across rows", run_length.File()},
    };
    const ImageBuffer base = ImageOf(kWidth, kHeight, base_pixels);
    for (const auto& [what, file] : overlays) {
        SCOPED_TRACE(what);
        ImageBuffer overlay;
        ASSERT_EQ(imaging::DecodeTGA(file, overlay).Fault, imaging::TgaFault::NONE);
        imaging::FileBytes expected, streamed;
        ASSERT_TRUE(imaging::EncodeBlendedTGA(base, &overlay, expected));
        imaging::TgaFault fault = imaging::TgaFault::TOO_SHORT;
        ASSERT_TRUE(imaging::EncodeBlendedTGA(base, file, streamed, fault));
        EXPECT_EQ(fault, imaging::TgaFault::NONE);
        EXPECT_TRUE(std::ranges::equal(streamed.Bytes(), expected.Bytes()));
    }
    Bytes truncated = overlays[0].second;
    truncated.pop_back();
    imaging::FileBytes file;
    imaging::TgaFault fault = imaging::TgaFault::NONE;
    ASSERT_TRUE(imaging::EncodeBlendedTGA(base, truncated, file, fault));
    EXPECT_EQ(fault, imaging::TgaFault::TRUNCATED);
}

}  // namespace
}  // namespace imaging_test
