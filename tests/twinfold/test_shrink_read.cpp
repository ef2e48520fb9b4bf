/*
 * Tests the steps beneath p_ShrinkPAK by calling them directly: p_HoldArchive opens the archive,
 * p_ReadArchive turns the held archive into an image, and the members' bytes are then compared and
 * hashed. The first tests check where each chunk's bytes live, in the mapping or in the table of
 * small members. A later one runs the comparison over long members, and the last folds a whole
 * archive with a very long name. Both reading calls fill an optional, so their results are
 * asserted before it is dereferenced.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>

#include "common/console.h"
#include "common/screen_console.h"
#include "support/pak_bytes.h"
#include "support/scratch_dir.h"
#include "twinfold/archive_image.h"
#include "twinfold/fold.h"
#include "twinfold/shrink_pak.h"
#include "twinfold/small_members.h"

namespace twinfold {
namespace {

using namespace std::string_literals;
using pak_bytes::Entry;
using pak_bytes::Header;
using pak_bytes::MakePak;
using pak_bytes::PakWithData;
using test_support::ReadFile;
using test_support::WriteFile;

// Copies by length, so NUL bytes survive and whole archives can be compared as strings.
std::string Text(std::span<const std::uint8_t> bytes) {
    return std::string(bytes.begin(), bytes.end());
}

TEST(ShrinkReadTest, ImageListsEveryEntryWithItsBytesAsTheFileHoldsThem) {
    const test_support::ScratchDir scratch;
    // "last" is the directory's last four bytes, its own Size field.
    const std::string archive = Header(15, 192) + "abc" + Entry("  First", 12, 3) +
                                Entry("gap\0x"s, 13, 1) + Entry("last", 203, 4);
    WriteFile("t.pak", archive);
    std::optional<HeldArchive> held;
    ASSERT_FALSE(p_HoldArchive("t.pak", ArchiveUse::FOLD, held).IsProblem());
    std::optional<ArchiveImage> image;
    ASSERT_FALSE(p_ReadArchive(*held, image).IsProblem());
    ASSERT_EQ(image->Chunks.size(), 3u);
    // The image covers the complete file, header and directory included: 15 + 192 = 207 bytes, of
    // which "last" names 203 to 206.
    EXPECT_EQ(Text(image->Mapping->Bytes()), archive);

    const PakChunk& first = image->Chunks[0];
    EXPECT_EQ(pak::DisplayName(first.Name), "  First");
    EXPECT_EQ(first.Offset, 12u);
    // Reading alone compares nothing, so each chunk starts out as its own owner, by index.
    EXPECT_EQ(first.Owner, 0u);
    EXPECT_EQ(Text(first.Data.Stored), "abc");

    const PakChunk& gap = image->Chunks[1];
    // The name is kept beyond its first NUL: five bytes, the fourth of them the NUL.
    EXPECT_EQ(Text({gap.Name.begin(), gap.Name.begin() + 5}), "gap\0x"s);
    EXPECT_EQ(gap.Owner, 1u);
    // Offset 13 lies inside "First", which covers 12 to 14; overlapping entries are allowed and
    // each gets its own view.
    EXPECT_EQ(Text(gap.Data.Stored), "b");

    const PakChunk& last = image->Chunks[2];
    EXPECT_EQ(last.Size, 4u);
    EXPECT_EQ(Text(last.Data.Stored), pak_bytes::Le32(4));
    EXPECT_FALSE(image->Mapping->LostPages());
}

// Members of a few bytes are copied into the table once, in file order, and
// compared from there; entries naming the same stretch share one copy.
TEST(ShrinkReadTest, SmallMembersAreKeptInTheTable) {
    const test_support::ScratchDir scratch;
    // One byte over the limit, the shortest member that must stay out of the table.
    const std::string large(SMALL_MEMBER + 1, 'L');
    const std::string archive =
        Header(12 + 5 + large.size(), 4 * 64) + "small" + large + Entry("a", 12, 5) +
        Entry("b", 17, static_cast<std::uint32_t>(large.size())) + Entry("c", 12, 5) +
        Entry("empty", 12, 0);
    WriteFile("t.pak", archive);
    std::optional<HeldArchive> held;
    ASSERT_FALSE(p_HoldArchive("t.pak", ArchiveUse::FOLD, held).IsProblem());
    std::optional<ArchiveImage> image;
    ASSERT_FALSE(p_ReadArchive(*held, image).IsProblem());
    // True if the view lies wholly inside the block, judged by addresses, so equal bytes held
    // elsewhere do not pass.
    const auto in = [](std::span<const std::uint8_t> view, std::span<const std::uint8_t> block) {
        return view.data() >= block.data() && view.data() + view.size() <= block.data() + block.size();
    };
    const std::vector<PakChunk>& chunks = image->Chunks;
    // Two entries name these five bytes, yet they are stored once; the large and the empty member
    // add nothing.
    EXPECT_EQ(Text(image->SmallMembers), "small");
    EXPECT_TRUE(in(chunks[0].Data.Stored, image->SmallMembers));
    // Equal addresses, not just equal bytes: "c" names the same stretch as "a" and must share its
    // copy.
    EXPECT_EQ(chunks[2].Data.Stored.data(), chunks[0].Data.Stored.data());
    EXPECT_EQ(Text(chunks[2].Data.Stored), "small");
    EXPECT_TRUE(in(chunks[1].Data.Stored, image->Mapping->Bytes()));
    EXPECT_EQ(Text(chunks[1].Data.Stored), large);
    EXPECT_TRUE(chunks[3].Data.Stored.empty());
}

// Members longer than the stretch the image holds at a time: the image gives
// back its pages while they are digested and compared, and reads them again
// from the file, so the fold sees the same bytes throughout.
TEST(ShrinkReadTest, LongMembersFoldAsTheirBytesSayWhileTheImageGivesPagesBack) {
    const test_support::ScratchDir scratch;
    // Six members of this size come to about one and a half release steps, so going through all of
    // them passes a step at least once.
    const std::size_t size = ReadBudget::RELEASE_STEP / 4 + 5;
    std::string first(size, '\0');
    // The pattern repeats every 251 bytes, which does not divide a 4096-byte page, so neighbouring
    // pages differ and a wrong page would show.
    for (std::size_t i = 0; i < size; ++i)
        first[i] = static_cast<char>(i * 7 % 251);
    // The variants differ from this one in a single byte, at the very end or in the middle, so a
    // comparison that stops early would call them equal.
    first.back() = 'x';
    first[size / 2] = 'p';
    std::string last_differs = first, middle_differs = first;
    last_differs.back() = 'y';
    middle_differs[size / 2] = 'q';
    WriteFile("t.pak", MakePak({{"a", first},
                                {"b", last_differs},
                                {"c", first},
                                {"d", middle_differs},
                                {"e", last_differs},
                                {"f", first}}));
    std::optional<HeldArchive> held;
    ASSERT_FALSE(p_HoldArchive("t.pak", ArchiveUse::FOLD, held).IsProblem());
    std::optional<ArchiveImage> image;
    ASSERT_FALSE(p_ReadArchive(*held, image).IsProblem());
    std::vector<MemberBytes> members;
    for (const PakChunk& chunk : image->Chunks)
        members.push_back(chunk.Data);

    // Each number is the index of the first member with the same bytes: "c" and "f" go back to
    // "a", "e" to "b", while "d" stands alone.
    EXPECT_EQ(p_FindOwners(members), (std::vector<std::uint32_t>{0, 1, 0, 3, 1, 0}));
    // The sign follows the first differing byte: 'x' is less than 'y' here, and 'q' is greater
    // than 'p' in the next check.
    EXPECT_LT(p_CompareMemberBytes(members[0], members[1]), 0);
    EXPECT_GT(p_CompareMemberBytes(members[3], members[0]), 0);
    EXPECT_EQ(p_CompareMemberBytes(members[5], members[0]), 0);
    EXPECT_EQ(p_HashMemberBytes(members[4]), p_HashMemberBytes(members[1]));
    // Read last on purpose, after the comparing and hashing, to show that the bytes are still
    // those of the file.
    EXPECT_EQ(Text(members[3].Stored), middle_differs);
    EXPECT_FALSE(image->Mapping->LostPages());
}

// The temporary file's name is longer than the archive's; an archive whose
// name is near the file system's limit still folds.
TEST(ShrinkReadTest, ArchiveWithANameNearTheLimitFolds) {
    const test_support::ScratchDir scratch;
    // 251 + 4 = 255 bytes, the usual limit for one name, so a temporary name made by adding to the
    // full name could not be created.
    const std::string name = std::string(251, 'n') + ".pak";
    WriteFile(name, MakePak({{"a", "same"}, {"b", "same"}}));
    common::ScreenConsole screen(0);
    int status = 0;
    {
        const common::ScopedConsole scoped(screen);
        status = p_ShrinkPAK(name);
    }
    EXPECT_EQ(status, 0);
    EXPECT_EQ(screen.Transcript(),
              "Comparing 2files...\nChunk[0]: \"a\" UNIQUE\nChunk[1]: \"b\" COPY\n"
              "Folded 1 of 2 members: 148 -> 144 bytes, 4 saved\n");
    // Header, the one stored copy, then two directory entries.
    EXPECT_EQ(ReadFile(name)->size(), 12u + 4u + 2u * 64u);
    EXPECT_EQ(test_support::FolderEntries(), std::set<std::string>{name});
}

}  // namespace
}  // namespace twinfold
