// What a truncation of the archive by another process does to a fold that
// has the archive mapped: the lost pages read as zeros, and the archive is
// never rewritten from them. Where the archive is read into memory instead
// of mapped (Windows), no page can be lost, so these run on POSIX only.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "common/console.h"
#include "support/pak_bytes.h"
#include "support/scratch_dir.h"
#include "twinfold/archive_image.h"
#include "twinfold/shrink_pak.h"

namespace twinfold {
namespace {

using pak_bytes::MakePak;
using pak_bytes::PakWithData;
using test_support::ReadFile;
using test_support::WriteFile;

// Keeps what is printed, and truncates the archive to `keep` bytes as soon as
// a line starting with "Comparing" ends: the moment the fold begins.
class TruncatingConsole final : public common::Console {
  public:
    TruncatingConsole(std::string archive, std::uint64_t keep)
        : archive_(std::move(archive)), keep_(keep) {}

    void Write(std::string_view text) override { line_ += text; }
    void LineEnd() override {
        if (line_.starts_with("Comparing"))
            std::filesystem::resize_file(archive_, keep_);
        printed_ += line_ + "\n";
        line_.clear();
    }
    const std::string& Printed() const { return printed_; }

    void SetTextColor(int) override {}
    common::ConsoleSize Size() override { return {}; }
    void MoveToColumn(int) override {}
    int CursorColumn() override { return static_cast<int>(line_.size()) + 1; }
    int CursorRow() override { return 1; }
    void MoveCursor(int, int) override {}
    std::string ReadKey() override { return ""; }
    bool WaitKey() override { return false; }
    bool InputEnded() override { return true; }

  private:
    std::string archive_;
    std::uint64_t keep_;
    std::string line_;
    std::string printed_;
};

TEST(ShrinkReadTest, PagesLostToATruncationReadAsZerosAndAreReported) {
    const test_support::ScratchDir scratch;
    const std::string member(3 * 4096, 'm');
    WriteFile("t.pak", MakePak({{"a", member}, {"b", member}}));
    std::optional<HeldArchive> held;
    ASSERT_FALSE(p_HoldArchive("t.pak", ArchiveUse::FOLD, held).IsProblem());
    std::optional<ArchiveImage> image;
    ASSERT_FALSE(p_ReadArchive(*held, image).IsProblem());
    std::filesystem::resize_file("t.pak", 4096);

    const MemberBytes& a = image->Chunks[0].Data;
    EXPECT_EQ(a.Stored[100], 'm');  // still in the file
    EXPECT_EQ(a.Stored[9000], 0);   // gone with the truncation
    EXPECT_TRUE(image->Mapping->LostPages());
}

// An archive cut to its first page as the fold begins is never rewritten.
struct ShrinkCase {
    const char* name;
    std::string archive;
    const char* message;
};

constexpr const char* LOST_PAGES =
    "p_ShrinkPAK: cannot read 't.pak': it shrank or could not be read while it was folded\n";

class ShrinkDuringFoldTest : public testing::TestWithParam<ShrinkCase> {};

TEST_P(ShrinkDuringFoldTest, ArchiveIsNotRewritten) {
    const test_support::ScratchDir scratch;
    const std::string& archive = GetParam().archive;
    WriteFile("t.pak", archive);
    TruncatingConsole console("t.pak", 4096);
    int status = 0;
    {
        const common::ScopedConsole scoped(console);
        status = p_ShrinkPAK("t.pak");
    }
    EXPECT_EQ(status, 1);
    EXPECT_EQ(console.Printed(), std::string("Comparing 2files...\n") + GetParam().message);
    EXPECT_EQ(ReadFile("t.pak"), archive.substr(0, 4096));
    EXPECT_EQ(test_support::FolderEntries(), std::set<std::string>{"t.pak"});
}

// Members of one size are compared by the fold, which meets the lost pages;
// members of different sizes are never compared, so the write meets them
// (a byte no member covers makes the rewrite move them); an archive that is
// folded already is not written at all, and its report would describe bytes
// that are gone.
INSTANTIATE_TEST_SUITE_P(
    Members, ShrinkDuringFoldTest,
    testing::Values(
        ShrinkCase{"ComparedByTheFold",
                   MakePak({{"a", std::string(3 * 4096, 'm')}, {"b", std::string(3 * 4096, 'm')}}),
                   LOST_PAGES},
        ShrinkCase{"FirstReadByTheWrite",
                   PakWithData(std::string(1, '-').append(3 * 4096, 'm').append(2 * 4096, 'n'),
                               {{"a", 13, 3 * 4096}, {"b", 13 + 3 * 4096, 2 * 4096}}),
                   LOST_PAGES},
        ShrinkCase{"FoldedAlready",
                   MakePak({{"a", std::string(3 * 4096, 'm')}, {"b", std::string(2 * 4096, 'n')}}),
                   "p_ShrinkPAK: 't.pak' changed while it was folded, left unchanged\n"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace twinfold
