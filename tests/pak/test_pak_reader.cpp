/*
 * Checks how an archive is opened, which problem each refusal reports and how a member is looked
 * up. Tests write small archives with the pak_bytes builders, then go through the fixture's Open
 * or Load, which store the outcome in problem_ for ExpectProblem to compare. Both also require
 * that nothing reached the console.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <utility>

#include "common/files.h"
#include "common/screen_console.h"
#include "pak/load_file_chunk.h"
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

class PakReaderTest : public ::testing::Test {
  protected:
    // Opens `name` as found, keeping the problem; the reader itself never prints.
    std::optional<PakArchive> Open(const std::string& name) {
        // Cleared so that a problem from an earlier call cannot be taken for this one's; an
        // archive must come back exactly when no problem is set.
        problem_ = {};
        std::optional<PakArchive> archive =
            PakArchive::OpenFound(name, common::u_ResolveFileName(name), problem_);
        EXPECT_EQ(archive.has_value(), !problem_.IsProblem());
        EXPECT_EQ(screen_.Transcript(), "");
        return archive;
    }

    // Loads member "a" of `name`, looked up first, keeping the problem.
    bool Load(const std::string& name) {
        ByteBuffer buffer;
        problem_ = LoadFileChunk(name, "a", buffer);
        EXPECT_EQ(screen_.Transcript(), "");
        return !problem_.IsProblem();
    }

    // Looks at the problem left by the last Open or Load, so it must follow one directly. The
    // faults checked here carry no system error.
    void ExpectProblem(PakFault what, const std::string& name) {
        EXPECT_EQ(problem_.What, what);
        EXPECT_EQ(problem_.Name, name);
        EXPECT_FALSE(problem_.Error);
    }

    test_support::ScratchDir scratch_;
    // Must be declared before scoped_, which is built on it and has to be destroyed first.
    common::ScreenConsole screen_;
    common::ScopedConsole scoped_{screen_};
    PakProblem problem_;
};

TEST_F(PakReaderTest, EachCheckFailsWithItsProblemInOrder) {
    // The cases carry the line the tools print; each line is one fault's.
    const std::pair<std::string_view, PakFault> fault_of_line[] = {
        {"PAK is NULL!", PakFault::TOO_SHORT},
        {"PAK invalid signature!", PakFault::BAD_SIGNATURE},
        {"file dictionary is empty or corrupted!", PakFault::BAD_DICT_LENGTH},
        {"file dictionary mislocated!", PakFault::DICT_MISLOCATED},
    };
    for (const auto& c : pak_test::FailingArchives()) {
        SCOPED_TRACE(c.what);
        WriteFile("case.pak", c.archive);
        EXPECT_FALSE(Open("case.pak"));
        // The line's first half is a string_view, so this compares the characters, not the
        // pointers.
        const auto* known = std::find_if(std::begin(fault_of_line), std::end(fault_of_line),
                                         [&](const auto& line) { return line.first == c.message; });
        // Has to stop the test here, as known is dereferenced next and a message missing from the
        // table would leave it at the end.
        ASSERT_NE(known, std::end(fault_of_line));
        ExpectProblem(known->second, "case.pak");
    }
}

TEST_F(PakReaderTest, DirectoryEndingExactlyAtTheEndOfTheFileIsAccepted) {
    const std::string directory = Entry("first", 12, 3) + Entry("second", 12, 3);
    // The 12-byte header and "abc" put the directory at 15; two 64-byte entries make 128, so it
    // ends at 143, the file's last position.
    WriteFile("ok.pak", Header(15, 128) + "abc" + directory);
    const std::optional<PakArchive> archive = Open("ok.pak");
    ASSERT_TRUE(archive);
    EXPECT_EQ(archive->EntryCount(), 2u);
    EXPECT_EQ(archive->Length(), 15u + 128u);
}

TEST_F(PakReaderTest, MissingArchiveOrFolderIsNotFound) {
    std::filesystem::create_directory("folder.pak");
    EXPECT_FALSE(Load("absent.pak"));
    ExpectProblem(PakFault::NOT_FOUND, "absent.pak");
    EXPECT_FALSE(Load("folder.pak"));
    ExpectProblem(PakFault::NOT_FOUND, "folder.pak");
}

TEST_F(PakReaderTest, NameInAnotherCaseFindsTheSingleMatchOnly) {
    WriteFile("Data.PAK", Header(12, 64) + Entry("a", 12, 0));
    const std::optional<PakArchive> archive = Open("data.pak");
    ASSERT_TRUE(archive);
    EXPECT_EQ(archive->Path(), "Data.PAK");

    // A second match in another case makes the name ambiguous, so neither file is opened. The
    // problem keeps the name asked for and lists both files found.
    WriteFile("DATA.pak", Header(12, 64) + Entry("b", 12, 0));
    EXPECT_FALSE(Load("data.pak"));
    ExpectProblem(PakFault::NAME_CLASH, "data.pak");
    EXPECT_EQ(problem_.Clashing, (std::vector<std::string>{"DATA.pak", "Data.PAK"}));
}

// Both files have the same valid head and differ by one byte in length, so the limit alone
// decides: PAK_MAX_FILE_LENGTH itself is still accepted.
TEST_F(PakReaderTest, ArchiveReachingPositionTwoGiBIsRefused) {
    const std::string head = Header(12, 64) + Entry("a", 12, 0);
    test_support::WriteSparseFile("edge.pak", head, PAK_MAX_FILE_LENGTH);
    test_support::WriteSparseFile("huge.pak", head, PAK_MAX_FILE_LENGTH + 1);
    EXPECT_TRUE(Open("edge.pak"));
    EXPECT_FALSE(Open("huge.pak"));
    ExpectProblem(PakFault::TOO_LARGE, "huge.pak");
}

TEST_F(PakReaderTest, NoFileHandleLeft) {
    if (test_support::SANITIZED)
        GTEST_SKIP() << "the sanitizers open files of their own";
    // Written before the guard takes effect, since creating the file needs a handle too.
    WriteFile("ok.pak", Header(12, 64) + Entry("a", 12, 0));
    {
        const test_support::NoFileHandles guard;
        EXPECT_FALSE(Open("ok.pak"));
    }
    ExpectProblem(PakFault::NO_HANDLE, "ok.pak");
}

TEST_F(PakReaderTest, FindEntryTakesTheFirstEqualLookupNameAcrossDirectorySlices) {
    // More entries than one slice of the directory holds.
    std::string directory;
    for (int i = 0; i < 1500; ++i)
        directory += Entry("filler" + std::to_string(i), 12, 0);
    // Both entries have the lookup name wanted.tga, and the sizes 1 and 2 tell which one was
    // returned.
    directory += Entry("  Wanted.TGA", 12, 1);
    directory += Entry("wanted.tga", 12, 2);
    WriteFile("many.pak",
              Header(13, static_cast<std::uint32_t>(directory.size())) + "x" + directory);
    const std::optional<PakArchive> archive = Open("many.pak");
    ASSERT_TRUE(archive);
    // Starts as a failure so that the check below proves FindEntry clears it.
    platform::SystemError error = platform::ErrorOfKind(platform::ErrorKind::OTHER);
    const std::optional<PakEntry> entry = archive->FindEntry("wanted.tga", error);
    EXPECT_FALSE(error);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->Size, 1u);
    // The argument must already be in lookup form: it is not lowered, so capitals match nothing.
    EXPECT_FALSE(archive->FindEntry("Wanted.TGA", error));
}

}  // namespace
}  // namespace pak
