// Faults that fuzzing found in the fold, kept so they stay fixed.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/screen_console.h"
#include "support/scratch_dir.h"
#include "twinfold/shrink_pak.h"

namespace twinfold {
namespace {

// Two members "ab" and "ab" stored apart, the directory last.
constexpr std::uint8_t TWO_EQUAL_MEMBERS[] = {
    'P', 'A', 'C', 'K', 16, 0, 0, 0, 128, 0, 0, 0,  // header
    'a', 'b', 'a', 'b',                             // data
    'x', 0,   0,   0,   0,  0, 0, 0, 0,   0, 0, 0, 0,  0, 0, 0, 0, 0, 0, 0, 0, 0,
    0,   0,   0,   0,   0,  0, 0, 0, 0,   0, 0, 0, 0,  0, 0, 0, 0, 0, 0, 0, 0, 0,
    0,   0,   0,   0,   0,  0, 0, 0, 0,   0, 0, 0, 12, 0, 0, 0, 2, 0, 0, 0,  // "x" at 12, 2 bytes
    'y', 0,   0,   0,   0,  0, 0, 0, 0,   0, 0, 0, 0,  0, 0, 0, 0, 0, 0, 0, 0, 0,
    0,   0,   0,   0,   0,  0, 0, 0, 0,   0, 0, 0, 0,  0, 0, 0, 0, 0, 0, 0, 0, 0,
    0,   0,   0,   0,   0,  0, 0, 0, 0,   0, 0, 0, 14, 0, 0, 0, 2, 0, 0, 0,  // "y" at 14, 2 bytes
};
static_assert(sizeof TWO_EQUAL_MEMBERS == 12 + 4 + 128);

// Lines of /proc/self/maps that map a file in `folder` (deleted ones included).
int MappingsInto(const std::filesystem::path& folder) {
    std::ifstream maps("/proc/self/maps");
    int count = 0;
    for (std::string line; std::getline(maps, line);)
        if (line.find(folder.string() + "/") != std::string::npos)
            ++count;
    return count;
}

// Open descriptors of this process that refer to a file in `folder`.
int DescriptorsInto(const std::filesystem::path& folder) {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        const std::filesystem::path target = std::filesystem::read_symlink(entry.path(), error);
        if (!error && target.string().starts_with(folder.string() + "/"))
            ++count;
    }
    return count;
}

// fuzz_fold ran out of address-space mappings after some 65,000 folds in one
// process ("Failed to mmap"): every fold left its mapping of the archive
// behind. A fold must give back every mapping and every descriptor it takes.
TEST(FuzzRegressionTest, AFoldLeavesNoMappingOrDescriptorBehind) {
    const test_support::ScratchDir scratch;
    common::ScreenConsole screen(0);
    const common::ScopedConsole scoped(screen);
    const std::string archive(std::begin(TWO_EQUAL_MEMBERS), std::end(TWO_EQUAL_MEMBERS));
    for (int run = 0; run < 3; ++run) {
        test_support::WriteFile("x.pak", archive);
        ASSERT_EQ(p_ShrinkPAK("x.pak"), 0);
        EXPECT_EQ(test_support::ReadFile("x.pak")->size(), 12 + 2 + 128u);
    }
    const std::filesystem::path folder = std::filesystem::canonical(scratch.Path());
    EXPECT_EQ(MappingsInto(folder), 0);
    EXPECT_EQ(DescriptorsInto(folder), 0);
}

}  // namespace
}  // namespace twinfold
