/*
 * Runs p_ShrinkPAK on archives written into a scratch folder and checks what it leaves behind: the
 * return status, the printed text, the bytes of the archive and the names in the folder. One table
 * of input and folded archives drives both folding and listing, with the closing line worked out
 * from the same report. Further tests cover refusals, where the archive must stay as it was, and
 * what a rewrite must keep, such as permission bits, a symbolic link or the file's own spelling.
 * Printed text piles up over a test, so loops either remember its earlier length or grow the
 * expected text along with it.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "common/screen_console.h"
#include "pak/validation_cases.h"
#include "support/pak_bytes.h"
#include "support/resource_limits.h"
#include "support/scratch_dir.h"
#include "twinfold/shrink_pak.h"

namespace twinfold {
namespace {

using namespace std::string_literals;
using pak_bytes::Entry;
using pak_bytes::Header;
using pak_bytes::Le32;
using pak_bytes::MakePak;
using pak_bytes::PakWithData;
using test_support::FolderEntries;
using test_support::ReadFile;
using test_support::WriteFile;
using Names = std::set<std::string>;

// Members are built in the order they are declared, and scoped_ takes screen_, so screen_ must
// stay above it. Destruction runs the other way round, so scoped_ goes while the console it was
// given still exists.
class ShrinkPakTest : public ::testing::Test {
  protected:
    // Leaves out the mode, so p_ShrinkPAK takes its default and folds; the listing tests pass
    // ShrinkMode::LIST themselves.
    int Shrink(const std::string& name) { return p_ShrinkPAK(name); }
    std::string Printed() const { return screen_.Transcript(); }

    test_support::ScratchDir scratch_;
    common::ScreenConsole screen_{200, 50};
    common::ScopedConsole scoped_{screen_};
};

// What a rewrite would change even when it writes the same bytes.
struct FileIdentity {
    // A file renamed over the old one brings another inode with it, even when the bytes are equal.
    ino_t inode = 0;
    std::int64_t mtime_ns = 0;
    bool operator==(const FileIdentity&) const = default;
};

FileIdentity IdentityOf(const std::string& name) {
    struct stat info {};
    ::stat(name.c_str(), &info);
    // A time in the past, so that a rewrite could not keep it by chance.
    const timespec past[2] = {{1'000'000'000, 7}, {1'000'000'000, 7}};
    ::utimensat(AT_FDCWD, name.c_str(), past, 0);
    ::stat(name.c_str(), &info);
    // Joins seconds and nanoseconds in 64 bits: the time set above becomes
    // 1'000'000'000'000'000'007.
    return {info.st_ino, std::int64_t{info.st_mtim.tv_sec} * 1'000'000'000 + info.st_mtim.tv_nsec};
}

// The report holds only the "Comparing" and "Chunk" lines. The closing line comes from Summary,
// because its wording depends on the mode while the rest is the same for folding and listing.
struct FoldCase {
    const char* what;
    std::string archive;
    std::string folded;
    std::string report;
};

// Data starts at 12, right after the header, and each distinct content is stored where it first
// appears. With "aa", "ab", "aa" the first goes to 12, the second to 14, and the third points back
// to 12, so the data is "aaab". An empty member takes the position reached so far without moving
// it: "e1" and "d" both get 12, and later empty members are copies of "e1". Names are written back
// with all their bytes but printed only up to the first NUL.
std::vector<FoldCase> FoldCases() {
    return {
        {"two equal members", MakePak({{"a.bin", "same"}, {"b.bin", "same"}}),
         PakWithData("same", {{"a.bin", 12, 4}, {"b.bin", 12, 4}}),
         "Comparing 2files...\n"
         "Chunk[0]: \"a.bin\" UNIQUE\n"
         "Chunk[1]: \"b.bin\" COPY\n"},
        {"equal sizes, different last byte", MakePak({{"x", "abcd"}, {"y", "abce"}}),
         PakWithData("abcdabce", {{"x", 12, 4}, {"y", 16, 4}}),
         "Comparing 2files...\nChunk[0]: \"x\" UNIQUE\nChunk[1]: \"y\" UNIQUE\n"},
        {"a prefix of a longer member", MakePak({{"short", "abc"}, {"long", "abcdef"}}),
         PakWithData("abcabcdef", {{"short", 12, 3}, {"long", 15, 6}}),
         "Comparing 2files...\nChunk[0]: \"short\" UNIQUE\nChunk[1]: \"long\" UNIQUE\n"},
        {"empty members", MakePak({{"e1", ""}, {"d", "xy"}, {"e2", ""}, {"e3", ""}}),
         PakWithData("xy", {{"e1", 12, 0}, {"d", 12, 2}, {"e2", 12, 0}, {"e3", 12, 0}}),
         "Comparing 4files...\nChunk[0]: \"e1\" UNIQUE\nChunk[1]: \"d\" UNIQUE\n"
         "Chunk[2]: \"e2\" COPY\nChunk[3]: \"e3\" COPY\n"},
        {"first and third equal", MakePak({{"1", "aa"}, {"2", "ab"}, {"3", "aa"}}),
         PakWithData("aaab", {{"1", 12, 2}, {"2", 14, 2}, {"3", 12, 2}}),
         "Comparing 3files...\nChunk[0]: \"1\" UNIQUE\nChunk[1]: \"2\" UNIQUE\n"
         "Chunk[2]: \"3\" COPY\n"},
        {"three equal", MakePak({{"p", "zz"}, {"q", "zz"}, {"r", "zz"}}),
         PakWithData("zz", {{"p", 12, 2}, {"q", 12, 2}, {"r", 12, 2}}),
         "Comparing 3files...\nChunk[0]: \"p\" UNIQUE\nChunk[1]: \"q\" COPY\n"
         "Chunk[2]: \"r\" COPY\n"},
        {"entries that already share bytes",
         Header(15, 128) + "abc" + Entry("one", 12, 3) + Entry("two", 12, 3),
         PakWithData("abc", {{"one", 12, 3}, {"two", 12, 3}}),
         "Comparing 2files...\nChunk[0]: \"one\" UNIQUE\nChunk[1]: \"two\" COPY\n"},
        {"a unique last member", MakePak({{"a", "1"}, {"b", "1"}, {"c", "last"}}),
         PakWithData("1last", {{"a", 12, 1}, {"b", 12, 1}, {"c", 13, 4}}),
         "Comparing 3files...\nChunk[0]: \"a\" UNIQUE\nChunk[1]: \"b\" COPY\n"
         "Chunk[2]: \"c\" UNIQUE\n"},
        {"name bytes after the first NUL",
         MakePak({{"shown\0hidden"s, "q"}, {"other\0\x7F"s, "q"}}),
         PakWithData("q", {{"shown\0hidden"s, 12, 1}, {"other\0\x7F"s, 12, 1}}),
         "Comparing 2files...\nChunk[0]: \"shown\" UNIQUE\nChunk[1]: \"other\" COPY\n"},
        {"names shown as stored", MakePak({{"  Models/Head.TGA", "h"}, {"models/head.tga", "h"}}),
         PakWithData("h", {{"  Models/Head.TGA", 12, 1}, {"models/head.tga", 12, 1}}),
         "Comparing 2files...\nChunk[0]: \"  Models/Head.TGA\" UNIQUE\n"
         "Chunk[1]: \"models/head.tga\" COPY\n"},
        // 12..17 is covered by no entry; "tail" is its own Size field, the
        // file's last four bytes; "nowhere" is empty, so its offset past the
        // end of the file names no byte outside it.
        {"gaps, a member at the very end, an empty one pointing past it",
         Header(23, 256) + "GAPGAPxx\0\0\0"s + Entry("xx", 18, 2) + Entry("zeros", 20, 3) +
             Entry("nowhere", 9000, 0) + Entry("tail", 275, 4),
         PakWithData("xx\0\0\0"s + Le32(4),
                     {{"xx", 12, 2}, {"zeros", 14, 3}, {"nowhere", 17, 0}, {"tail", 17, 4}}),
         "Comparing 4files...\nChunk[0]: \"xx\" UNIQUE\nChunk[1]: \"zeros\" UNIQUE\n"
         "Chunk[2]: \"nowhere\" UNIQUE\nChunk[3]: \"tail\" UNIQUE\n"},
    };
}

// The search moves on by one character after a match, so overlapping matches would count too.
// Neither " COPY\n" nor "Chunk[" can overlap itself, so both give one count per report line.
std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// The summary line after a report, its figures taken from the report's
// lines and the lengths of the files before and after.
std::string Summary(const std::string& report, std::size_t before, std::size_t after,
                    const std::string& kind) {
    // The kind is "folded", "already" or "listed". A result larger than the archive is worded like
    // a listing whatever the kind, since nothing is written then.
    std::string line = kind == "listed" || after > before ? "Would fold " : "Folded ";
    // The space before COPY and the line end after it tie the match to the verdict, so a member
    // merely named COPY is not counted. Two equal members of 4 bytes give "1 of 2 members: 148 ->
    // 144 bytes, 4 saved".
    line += std::to_string(Count(report, " COPY\n")) + " of ";
    line += std::to_string(Count(report, "Chunk[")) + " members: ";
    line += std::to_string(before) + " -> " + std::to_string(after) + " bytes, ";
    // The larger result has to be split off first: both lengths are unsigned, and before - after
    // would wrap round to a huge number.
    if (after > before)
        return line + std::to_string(after - before) +
               " more; the archive is left as it is, nothing written\n";
    else
        line += std::to_string(before - after) + (kind == "listed" ? " to save" : " saved");
    if (kind == "already")
        line += " (already folded, nothing written)";
    if (kind == "listed")
        line += "; nothing written";
    return line + "\n";
}

TEST_F(ShrinkPakTest, FoldsIdenticalMembersIntoOneStoredCopy) {
    for (const FoldCase& c : FoldCases()) {
        SCOPED_TRACE(c.what);
        // Each case has its own folder, so the check of the names in it meets no file from an
        // earlier case.
        const test_support::ScratchDir folder;
        const std::size_t before = Printed().size();
        WriteFile("in.pak", c.archive);
        // Where input and expected output are the same bytes, as with "equal sizes, different last
        // byte", even the first fold must say that nothing was written.
        const std::string first_fold =
            c.report + Summary(c.report, c.archive.size(), c.folded.size(),
                               c.archive == c.folded ? "already" : "folded");

        EXPECT_EQ(Shrink("in.pak"), 0);
        EXPECT_EQ(Printed().substr(before), first_fold);
        EXPECT_EQ(ReadFile("in.pak"), c.folded);
        // Nothing but the archive may remain, so a temporary file left in the folder fails here.
        EXPECT_EQ(FolderEntries(), Names{"in.pak"});

        // Folding the result again says the same and does not even rewrite
        // the file: it keeps its inode and its time.
        const FileIdentity folded = IdentityOf("in.pak");
        EXPECT_EQ(Shrink("in.pak"), 0);
        EXPECT_EQ(
            Printed().substr(before),
            first_fold + c.report + Summary(c.report, c.folded.size(), c.folded.size(), "already"));
        EXPECT_EQ(ReadFile("in.pak"), c.folded);
        EXPECT_EQ(IdentityOf("in.pak"), folded);
    }
}

// Everything a write, even of the same bytes, would change.
struct FileState {
    ino_t inode = 0;
    // A program can set the first two times but not the third, which moves with a write or a
    // chmod. Putting the old times back would therefore not hide a rewrite.
    std::int64_t times_ns[3] = {};  // access, modification, status change
    bool operator==(const FileState&) const = default;
};

std::int64_t Nanoseconds(const timespec& time) {
    // Widening comes before the product. The largest time used here, 4'000'000'000 seconds, gives
    // about 4 * 10^18, still below the 64-bit limit of about 9.2 * 10^18.
    return std::int64_t{time.tv_sec} * 1'000'000'000 + time.tv_nsec;
}

FileState StateOf(const std::string& name) {
    struct stat info {};
    EXPECT_EQ(::stat(name.c_str(), &info), 0);
    return {info.st_ino,
            {Nanoseconds(info.st_atim), Nanoseconds(info.st_mtim), Nanoseconds(info.st_ctim)}};
}

// More entries than the directory is written in at a time, and long
// enough for the reading to give back the directory's pages midway; small
// members of two contents, larger ones of their own.
TEST_F(ShrinkPakTest, ALongDirectoryIsWrittenWholeAndInOrder) {
    std::vector<pak_bytes::Member> members;
    std::vector<pak_bytes::Listed> folded_entries;
    std::string folded_data;
    // At 64 bytes an entry this makes a directory of 8,960,000 bytes.
    for (std::uint32_t i = 0; i < 140000; ++i) {
        std::string name = "m";
        name += std::to_string(i);
        // Even members hold "s" and odd ones "ss". Every thousandth, from 7 on, holds 40 times 'L'
        // and then its own number, so m1007 is 44 bytes long and equal to no other member.
        std::string data(i % 1000 == 7 ? 40 : 1 + i % 2, i % 1000 == 7 ? 'L' : 's');
        if (i % 1000 == 7)
            data += std::to_string(i);
        if (i < 2 || i % 1000 == 7) {
            // The offset must be taken before the data is appended: m0 lands at 12, m1 at 13, m7
            // at 15 and, being 41 bytes long, leaves 56 for m1007.
            folded_entries.push_back({name, static_cast<std::uint32_t>(12 + folded_data.size()),
                                      static_cast<std::uint32_t>(data.size())});
            folded_data += data;
        } else {
            // Entries 0 and 1 are the first "s" and the first "ss", so i % 2 picks the stored copy
            // with the same content. This relies on both having been pushed first, each at the
            // index of its own number.
            folded_entries.push_back({name, folded_entries[i % 2].offset,
                                      static_cast<std::uint32_t>(data.size())});
        }
        // Has to come last, since it moves the data away that both branches still read.
        members.push_back({name, std::move(data)});
    }
    WriteFile("in.pak", MakePak(members));
    EXPECT_EQ(Shrink("in.pak"), 0);
    EXPECT_EQ(ReadFile("in.pak"), PakWithData(folded_data, folded_entries));
}

TEST_F(ShrinkPakTest, ListingReportsTheFoldAndWritesNothing) {
    for (const FoldCase& c : FoldCases()) {
        SCOPED_TRACE(c.what);
        const test_support::ScratchDir folder;
        const std::size_t before = Printed().size();
        WriteFile("in.pak", c.archive);
        // Write-protected, and modified in the past. Reading may move an
        // access time that is not later than the other two (relatime); one in
        // the future stays, so only a change counts.
        ::chmod("in.pak", 0444);
        // The access time comes first, in the year 2096, then the modification time, in 2001.
        const timespec times[2] = {{4'000'000'000, 3}, {1'000'000'000, 7}};
        ::utimensat(AT_FDCWD, "in.pak", times, 0);
        // Taken after the chmod and the change of times, because both move the status change time.
        const FileState read = StateOf("in.pak");

        // The archive is write-protected here, which makes a fold refuse it; a listing must still
        // succeed.
        EXPECT_EQ(p_ShrinkPAK("in.pak", ShrinkMode::LIST), 0);
        EXPECT_EQ(Printed().substr(before),
                  c.report + Summary(c.report, c.archive.size(), c.folded.size(), "listed"));
        EXPECT_EQ(ReadFile("in.pak"), c.archive);
        EXPECT_EQ(StateOf("in.pak"), read);
        EXPECT_EQ(FolderEntries(), Names{"in.pak"});
    }
}

TEST_F(ShrinkPakTest, ListingRefusesWhatTheFoldRefuses) {
    const std::string one = MakePak({{"only", "data"}});
    WriteFile("one.pak", one);
    EXPECT_EQ(p_ShrinkPAK("one.pak", ShrinkMode::LIST), 0);
    // One member leaves nothing to compare: the status is still 0, and neither a report nor a
    // summary follows.
    std::string expected = "Cannot shrink one.pak\n";
    EXPECT_EQ(Printed(), expected);
    // The same cases as in the fold's own test below, with the same status and messages, so the
    // two modes cannot drift apart in what they accept.
    for (const auto& c : pak_test::FailingArchives()) {
        SCOPED_TRACE(c.what);
        WriteFile("bad.pak", c.archive);
        EXPECT_EQ(p_ShrinkPAK("bad.pak", ShrinkMode::LIST), 1);
        expected += "p_ShrinkPAK: 'bad.pak': ";
        expected += c.message;
        expected += '\n';
        EXPECT_EQ(Printed(), expected);
        EXPECT_EQ(ReadFile("bad.pak"), c.archive);
    }
}

TEST_F(ShrinkPakTest, SingleMemberIsNotTouched) {
    const std::string archive = MakePak({{"only", "data"}});
    WriteFile("one.pak", archive);
    EXPECT_EQ(Shrink("one.pak"), 0);
    EXPECT_EQ(Printed(), "Cannot shrink one.pak\n");
    EXPECT_EQ(ReadFile("one.pak"), archive);
}

TEST_F(ShrinkPakTest, ArchivesThatFailTheChecksAreLeftAsTheyWere) {
    std::string expected;
    for (const auto& c : pak_test::FailingArchives()) {
        SCOPED_TRACE(c.what);
        WriteFile("bad.pak", c.archive);
        EXPECT_EQ(Shrink("bad.pak"), 1);
        expected += "p_ShrinkPAK: 'bad.pak': ";
        expected += c.message;
        expected += '\n';
        EXPECT_EQ(Printed(), expected);
        EXPECT_EQ(ReadFile("bad.pak"), c.archive);
    }
    EXPECT_EQ(Shrink("absent.pak"), 1);
    // A missing file has its own wording, without the colon that follows the name in the messages
    // above.
    EXPECT_EQ(Printed(), expected + "p_ShrinkPAK: 'absent.pak' no found!\n");
    // The failed call must not have created "absent.pak", nor may the refused archives have left a
    // temporary file.
    EXPECT_EQ(FolderEntries(), Names{"bad.pak"});
}

TEST_F(ShrinkPakTest, ReadOnlyArchiveIsRefused) {
    const std::string archive = MakePak({{"a", "same"}, {"b", "same"}});
    WriteFile("ro.pak", archive);
    ::chmod("ro.pak", 0444);
    // The two members are equal, so there would be bytes to save; only the missing write
    // permission stops the fold.
    EXPECT_EQ(Shrink("ro.pak"), 1);
    EXPECT_EQ(Printed(), "p_ShrinkPAK: 'ro.pak' is read-only, left unchanged\n");
    EXPECT_EQ(ReadFile("ro.pak"), archive);
    EXPECT_EQ(test_support::PermissionBits("ro.pak"), 0444u);
    EXPECT_EQ(FolderEntries(), Names{"ro.pak"});
}

TEST_F(ShrinkPakTest, NewArchiveKeepsThePermissionBits) {
    // With a common umask of 022 a file created with 0222 would end up as 0200, so that mode shows
    // whether the bits are really set on the new archive.
    for (const mode_t mode : {0600, 0640, 0604, 0755, 0222}) {
        SCOPED_TRACE(mode);
        WriteFile("m.pak", MakePak({{"a", "same"}, {"b", "same"}}));
        ::chmod("m.pak", mode);
        EXPECT_EQ(Shrink("m.pak"), 0);
        // Must come before the chmod below, which gives the owner read access again. Without that
        // chmod an ordinary user could not open the 0222 archive to compare its bytes.
        EXPECT_EQ(test_support::PermissionBits("m.pak"), mode);
        ::chmod("m.pak", 0600);
        EXPECT_EQ(ReadFile("m.pak"), PakWithData("same", {{"a", 12, 4}, {"b", 12, 4}}));
    }
}

TEST_F(ShrinkPakTest, SymbolicLinkStaysAndItsTargetIsReplaced) {
    std::filesystem::create_directory("store");
    WriteFile("store/real.pak", MakePak({{"a", "same"}, {"b", "same"}}));
    std::filesystem::create_symlink("store/real.pak", "link.pak");

    EXPECT_EQ(Shrink("link.pak"), 0);
    // A new file renamed onto "link.pak" itself would take the place of the link and leave the
    // real archive unfolded.
    EXPECT_TRUE(std::filesystem::is_symlink("link.pak"));
    EXPECT_EQ(std::filesystem::read_symlink("link.pak"), "store/real.pak");
    EXPECT_EQ(ReadFile("store/real.pak"), PakWithData("same", {{"a", 12, 4}, {"b", 12, 4}}));
    // The outer parentheses are needed: the preprocessor would otherwise split the macro's
    // arguments at the comma inside the braces.
    EXPECT_EQ(FolderEntries(), (Names{"link.pak", "store"}));
}

TEST_F(ShrinkPakTest, LowerCaseNameRewritesTheFileWithCapitals) {
    WriteFile("Data.PAK", MakePak({{"a", "same"}, {"b", "same"}}));
    EXPECT_EQ(Shrink("data.pak"), 0);
    EXPECT_EQ(ReadFile("Data.PAK"), PakWithData("same", {{"a", 12, 4}, {"b", 12, 4}}));
    // On a file system that tells case apart, writing under the name as given would have left a
    // second file, "data.pak".
    EXPECT_EQ(FolderEntries(), Names{"Data.PAK"});
}

TEST_F(ShrinkPakTest, TemporaryFileLeftByAKilledRunIsRemovedByTheNextFold) {
    WriteFile(".in.pak.twinfold-qx81za", "left by a killed run");
    // Differs from the name above in one letter of the archive's name only. Another fold may own
    // it, so the cleanup must match the whole archive name and not just the "twinfold" part.
    WriteFile(".on.pak.twinfold-qx81za", "left by a fold of another archive");
    WriteFile("in.pak", MakePak({{"a", "same"}, {"b", "same"}}));
    EXPECT_EQ(Shrink("in.pak"), 0);
    EXPECT_EQ(ReadFile("in.pak"), PakWithData("same", {{"a", 12, 4}, {"b", 12, 4}}));
    EXPECT_EQ(FolderEntries(), (Names{".on.pak.twinfold-qx81za", "in.pak"}));
}

TEST_F(ShrinkPakTest, FailedWriteLeavesTheArchiveAsItWas) {
    // "a" and "c" are equal, so the fold has something to save and does reach the write.
    const std::string archive = MakePak(
        {{"a", std::string(300, 'a')}, {"b", std::string(300, 'b')}, {"c", std::string(300, 'a')}});
    WriteFile("big.pak", archive);
    {
        // The new archive needs 12 + 600 + 192 bytes.
        const test_support::FileSizeLimit limit(500);
        EXPECT_EQ(Shrink("big.pak"), 1);
    }
    // The error stands where the "Chunk" lines would be, so no member is reported as folded when
    // the write failed.
    EXPECT_EQ(Printed(),
              "Comparing 3files...\np_ShrinkPAK: cannot write 'big.pak': File too large\n");
    EXPECT_EQ(ReadFile("big.pak"), archive);
    EXPECT_EQ(FolderEntries(), Names{"big.pak"});
}

TEST_F(ShrinkPakTest, ArchiveOfTwoGiBIsRefused) {
    // The directory follows the header at once and both members are empty, so 140 bytes make a
    // complete archive and the rest of the file is only length.
    const std::string head = Header(12, 128) + Entry("a", 12, 0) + Entry("b", 12, 0);
    // 1 << 31 is 2147483648, one more than a signed 32-bit position can hold, hence the 64-bit
    // type for the shift.
    test_support::WriteSparseFile("huge.pak", head, std::uint64_t{1} << 31);
    EXPECT_EQ(Shrink("huge.pak"), 1);
    EXPECT_EQ(Printed(),
              "p_ShrinkPAK: 'huge.pak' is too large (positions past 2 GiB are not supported)\n");
    EXPECT_EQ(std::filesystem::file_size("huge.pak"), std::uint64_t{1} << 31);
}

TEST_F(ShrinkPakTest, ArchiveTooLargeForMemoryIsLeftAsItWas) {
    if (test_support::SANITIZED)
        GTEST_SKIP() << "the sanitizers need address space of their own";
    const std::string head = Header(12, 128) + Entry("a", 12, 0) + Entry("b", 12, 0);
    // Half the length refused in the test above, so the archive passes that check and fails only
    // when 256 MiB of address space cannot hold it.
    const std::uint64_t length = std::uint64_t{1} << 30;
    test_support::WriteSparseFile("big.pak", head, length);
    // The limit applies to a whole process, so it is set in a child and the rest of the tests keep
    // their memory. The child reports through its exit code, 0 only if both status and message
    // were right.
    EXPECT_EXIT(
        {
            test_support::LimitAddressSpace(256 << 20);
            const bool failed = Shrink("big.pak") == 1;
            const bool said = Printed() == "p_ShrinkPAK: not enough memory to read 'big.pak'\n";
            std::_Exit(failed && said ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(std::filesystem::file_size("big.pak"), length);
    // Compares just the 140 bytes of header and directory, which avoids reading a whole GiB back.
    std::ifstream in("big.pak", std::ios::binary);
    std::string start(head.size(), '\0');
    in.read(start.data(), static_cast<std::streamsize>(start.size()));
    EXPECT_EQ(start, head);
    EXPECT_EQ(FolderEntries(), Names{"big.pak"});
}

}  // namespace
}  // namespace twinfold
