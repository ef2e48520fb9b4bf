#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "common/screen_console.h"
#include "pak/pak_reader.h"
#include "pak/validation_cases.h"
#include "support/pak_bytes.h"
#include "support/resource_limits.h"
#include "support/scratch_dir.h"

namespace pak {
namespace {

using pak_bytes::Entry;
using pak_bytes::Header;
using test_support::WriteFile;

constexpr std::string_view PREFIX = "s_LoadFileChunk: ";

class PakReaderTest : public ::testing::Test {
  protected:
    // Opens `name` with the woundmap prefix; the console keeps what it printed.
    std::optional<PakArchive> Open(const std::string& name) {
        return PakArchive::Open(name, PREFIX);
    }

    test_support::ScratchDir scratch_;
    common::ScreenConsole screen_;
    common::ScopedConsole scoped_{screen_};
};

TEST_F(PakReaderTest, EachCheckFailsWithItsMessageInOrder) {
    // The prefix is the caller's: any reader's name comes out in front.
    std::string expected;
    for (const auto& c : pak_test::FailingArchives()) {
        SCOPED_TRACE(c.what);
        WriteFile("case.pak", c.archive);
        EXPECT_FALSE(PakArchive::Open("case.pak", "p_ShrinkPAK: "));
        expected += "p_ShrinkPAK: ";
        expected += c.message;
        expected += '\n';
        EXPECT_EQ(screen_.Transcript(), expected);
    }
}

TEST_F(PakReaderTest, DirectoryEndingExactlyAtTheEndOfTheFileIsAccepted) {
    const std::string directory = Entry("first", 12, 3) + Entry("second", 12, 3);
    WriteFile("ok.pak", Header(15, 128) + "abc" + directory);
    const std::optional<PakArchive> archive = Open("ok.pak");
    ASSERT_TRUE(archive);
    EXPECT_EQ(screen_.Transcript(), "");
    EXPECT_EQ(archive->EntryCount(), 2u);
    EXPECT_EQ(archive->Length(), 15u + 128u);
}

TEST_F(PakReaderTest, MissingArchiveOrFolderIsNotFound) {
    std::filesystem::create_directory("folder.pak");
    EXPECT_FALSE(Open("absent.pak"));
    EXPECT_FALSE(Open("folder.pak"));
    EXPECT_EQ(screen_.Transcript(),
              "s_LoadFileChunk: 'absent.pak' no found!\n"
              "s_LoadFileChunk: 'folder.pak' no found!\n");
}

TEST_F(PakReaderTest, NameInAnotherCaseFindsTheSingleMatchOnly) {
    WriteFile("Data.PAK", Header(12, 64) + Entry("a", 12, 0));
    const std::optional<PakArchive> archive = Open("data.pak");
    ASSERT_TRUE(archive);
    EXPECT_EQ(archive->Path(), "Data.PAK");

    WriteFile("DATA.pak", Header(12, 64) + Entry("b", 12, 0));
    EXPECT_FALSE(Open("data.pak"));
    EXPECT_EQ(screen_.Transcript(), "s_LoadFileChunk: 'data.pak' no found!\n");
}

TEST_F(PakReaderTest, ArchiveReachingPositionTwoGiBIsRefused) {
    const std::string head = Header(12, 64) + Entry("a", 12, 0);
    test_support::WriteSparseFile("edge.pak", head, PAK_MAX_FILE_LENGTH);
    test_support::WriteSparseFile("huge.pak", head, PAK_MAX_FILE_LENGTH + 1);
    EXPECT_TRUE(Open("edge.pak"));
    EXPECT_FALSE(Open("huge.pak"));
    EXPECT_EQ(
        screen_.Transcript(),
        "s_LoadFileChunk: 'huge.pak' is too large (positions past 2 GiB are not supported)\n");
}

TEST_F(PakReaderTest, NoFileHandleLeft) {
    if (test_support::SANITIZED)
        GTEST_SKIP() << "the sanitizers open files of their own";
    WriteFile("ok.pak", Header(12, 64) + Entry("a", 12, 0));
    {
        const test_support::NoFileHandles guard;
        EXPECT_FALSE(Open("ok.pak"));
    }
    EXPECT_EQ(screen_.Transcript(), "s_LoadFileChunk: No handle available\n");
}

TEST_F(PakReaderTest, FindEntryTakesTheFirstEqualLookupNameAcrossDirectorySlices) {
    // More entries than one slice of the directory holds.
    std::string directory;
    for (int i = 0; i < 1500; ++i)
        directory += Entry("filler" + std::to_string(i), 12, 0);
    directory += Entry("  Wanted.TGA", 12, 1);
    directory += Entry("wanted.tga", 12, 2);
    WriteFile("many.pak",
              Header(13, static_cast<std::uint32_t>(directory.size())) + "x" + directory);
    const std::optional<PakArchive> archive = Open("many.pak");
    ASSERT_TRUE(archive);
    int error = -1;
    const std::optional<PakEntry> entry = archive->FindEntry("wanted.tga", error);
    EXPECT_EQ(error, 0);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->Size, 1u);
    EXPECT_FALSE(archive->FindEntry("Wanted.TGA", error));
}

}  // namespace
}  // namespace pak
