// s_LoadFileChunk: the member loader of the pak layer, with every problem
// told on one line as woundmap tells it.

#include <gtest/gtest.h>

#include "common/screen_console.h"
#include "pak/pak_format.h"
#include "pak/validation_cases.h"
#include "support/pak_bytes.h"
#include "support/resource_limits.h"
#include "support/scratch_dir.h"
#include "woundmap/load_image.h"

namespace woundmap {
namespace {

using namespace std::string_literals;
using pak::ByteBuffer;
using pak::s_FreeBuffer;
using pak_bytes::Entry;
using pak_bytes::Header;
using pak_bytes::MakePak;
using test_support::WriteFile;

// The string is built from the pointer and Size, so zero bytes inside the data are kept. A buffer
// without data gives an empty string instead of reading through null.
std::string Contents(const ByteBuffer& buffer) {
    return buffer.Data ? std::string(reinterpret_cast<const char*>(buffer.Data.get()), buffer.Size)
                       : std::string();
}

// The order of the members counts: scoped_ holds on to screen_, so it is declared after it and
// destroyed before it. The one buffer_ serves every load of a test, which lets the tests see what
// a load does to earlier contents.
class LoadFileChunkTest : public ::testing::Test {
  protected:
    test_support::ScratchDir scratch_;
    common::ScreenConsole screen_;
    common::ScopedConsole scoped_{screen_};
    ByteBuffer buffer_;
};

// An empty member name asks for the file as a whole. The first case is exactly 12 bytes, the
// shortest that loads; the second holds zero and control bytes, kept by the s suffix; the third is
// an archive, which must come back unparsed.
TEST_F(LoadFileChunkTest, WholeFileLoadsEveryByteWithoutLookingAtThem) {
    const std::string archive = MakePak({{"a.tga", "abc"}});
    const std::string cases[] = {"twelve bytes", "\0\xFF\x01 binary \r\n\x1A data"s, archive};
    for (const std::string& bytes : cases) {
        WriteFile("plain.bin", bytes);
        // A position left over from an earlier read, so that the check for 0 below shows the load
        // resetting it.
        buffer_.Pos = 7;
        ASSERT_TRUE(s_LoadFileChunk("plain.bin", "", buffer_));
        EXPECT_EQ(buffer_.Size, bytes.size());
        EXPECT_EQ(buffer_.Pos, 0);
        EXPECT_EQ(Contents(buffer_), bytes);
    }
    EXPECT_EQ(screen_.Transcript(), "");
}

TEST_F(LoadFileChunkTest, PlainFileShorterThanTwelveBytesIsEmpty) {
    // Eleven bytes, one short of the smallest file that loads. It gets the same line as a file
    // with no bytes at all.
    WriteFile("short.bin", "eleven byte");
    WriteFile("none.bin", "");
    WriteFile("Legs_T.TGA", "tiny");
    EXPECT_FALSE(s_LoadFileChunk("short.bin", "", buffer_));
    EXPECT_FALSE(s_LoadFileChunk("none.bin", "", buffer_));
    // Named as found, as the decoder's lines name it.
    EXPECT_FALSE(s_LoadFileChunk("legs_t.tga", "", buffer_));
    EXPECT_EQ(screen_.Transcript(),
              "s_LoadFileChunk: 'short.bin': File is empty!\n"
              "s_LoadFileChunk: 'none.bin': File is empty!\n"
              "s_LoadFileChunk: 'Legs_T.TGA': File is empty!\n");
}

// With a member asked for, the line still names the archive, since that is the file that could not
// be found.
TEST_F(LoadFileChunkTest, MissingFileInEitherMode) {
    EXPECT_FALSE(s_LoadFileChunk("head_red.tga", "", buffer_));
    EXPECT_FALSE(s_LoadFileChunk("woundmap.pak", "models/x.tga", buffer_));
    EXPECT_EQ(screen_.Transcript(),
              "s_LoadFileChunk: 'head_red.tga' no found!\n"
              "s_LoadFileChunk: 'woundmap.pak' no found!\n");
}

// The second half needs a file system that tells letter case apart, or the two spellings would be
// one file. The names in the message do not follow the order of writing: HEAD_RED.tga was written
// last and is named first.
TEST_F(LoadFileChunkTest, LowerCaseNamesFindFilesWithCapitals) {
    WriteFile("Head_Red.TGA", "plain file bytes");
    WriteFile("WoundMap.PAK", MakePak({{"models/x.tga", "member"}}));
    ASSERT_TRUE(s_LoadFileChunk("head_red.tga", "", buffer_));
    EXPECT_EQ(Contents(buffer_), "plain file bytes");
    ASSERT_TRUE(s_LoadFileChunk("woundmap.pak", "models/x.tga", buffer_));
    EXPECT_EQ(Contents(buffer_), "member");

    // Two candidates: neither is guessed, and both are named.
    WriteFile("HEAD_RED.tga", "other");
    EXPECT_FALSE(s_LoadFileChunk("head_red.tga", "", buffer_));
    EXPECT_EQ(screen_.Transcript(),
              "s_LoadFileChunk: 'HEAD_RED.tga' and 'Head_Red.TGA' differ only in letter case: "
              "none of them is used\n");
}

TEST_F(LoadFileChunkTest, MemberIsFoundByItsLookupName) {
    // Stored names are lowered and stripped of surrounding spaces and zero bytes before they are
    // compared. The s suffix keeps the zero byte in the padded name, and the last two entries both
    // become models/z.tga.
    WriteFile("w.pak", MakePak({{"MODELS/X.TGA", "upper"},
                                {"  models/y.tga \0 "s, "padded"},
                                {"models/z.tga", "first"},
                                {"Models/Z.tga", "second"}}));
    struct Request {
        std::string member;
        bool found;
        std::string contents;
    };
    const Request requests[] = {
        {"models/x.tga", true, "upper"}, {"models/y.tga", true, "padded"},
        {"models/z.tga", true, "first"},  // the first of two equal lookup names
        {"MODELS/X.TGA", false, ""},      // requests are not lowered
        {"models/x.tga ", false, ""},     // nor trimmed
        {"models/x", false, ""},          // and compared over their full length
    };
    // Only failed requests add a line, so comparing the transcript at the end also shows that the
    // successful ones printed nothing.
    std::string expected;
    for (const Request& r : requests) {
        SCOPED_TRACE(r.member);
        EXPECT_EQ(s_LoadFileChunk("w.pak", r.member, buffer_), r.found);
        if (r.found) {
            EXPECT_EQ(Contents(buffer_), r.contents);
        } else {
            expected += "s_LoadFileChunk: unable to find '" + r.member + "'\n";
        }
    }
    EXPECT_EQ(screen_.Transcript(), expected);
}

TEST_F(LoadFileChunkTest, EmptyMemberAndMemberWhollyPastTheEnd) {
    // The header takes 12 bytes and "data" 4, so the directory starts at 16 and holds two entries
    // of 64 bytes, 128 in all. The file ends at 144, far before the position 5000 that "away"
    // claims.
    WriteFile("e.pak", Header(16, 128) + "data" + Entry("empty", 12, 0) + Entry("away", 5000, 3));

    buffer_.Pos = 3;
    ASSERT_TRUE(s_LoadFileChunk("e.pak", "empty", buffer_));
    EXPECT_EQ(buffer_.Size, 0u);
    EXPECT_EQ(buffer_.Pos, 0);

    // None of its bytes are in the file, so none are loaded.
    ASSERT_TRUE(s_LoadFileChunk("e.pak", "away", buffer_));
    EXPECT_EQ(buffer_.Size, 0u);
    EXPECT_EQ(Contents(buffer_), "");
    EXPECT_EQ(screen_.Transcript(), "");
}

TEST_F(LoadFileChunkTest, MemberReachingPastTheEndHoldsOnlyTheBytesThere) {
    // The file ends at 76 with the entry's Size field (72..75); the member
    // starts on that field and claims 6 bytes more, which are not there.
    WriteFile("z.pak", Header(12, 64) + Entry("long", 72, 10));
    ASSERT_TRUE(s_LoadFileChunk("z.pak", "long", buffer_));
    EXPECT_EQ(buffer_.Size, 4u);
    // Four of the ten claimed bytes exist, 72 to 75. They are the entry's own Size field, so the
    // contents are the number 10 in little-endian order: 0A 00 00 00.
    EXPECT_EQ(Contents(buffer_), pak_bytes::Le32(10));
}

// The broken archives and their messages come from a list shared with the pak tests. What is
// checked here is that the loader refuses each one and puts its own name and the file's name
// before the message.
TEST_F(LoadFileChunkTest, ArchiveChecksUseTheLoadersPrefix) {
    std::string expected;
    for (const auto& c : pak_test::FailingArchives()) {
        SCOPED_TRACE(c.what);
        WriteFile("bad.pak", c.archive);
        EXPECT_FALSE(s_LoadFileChunk("bad.pak", "a", buffer_));
        expected += "s_LoadFileChunk: 'bad.pak': ";
        expected += c.message;
        expected += '\n';
    }
    EXPECT_EQ(screen_.Transcript(), expected);
}

// The failures stop at different stages: a file too short, a file or archive that is absent, a
// directory that does not fit its archive, and a member that is not there. The new bytes may
// therefore replace the old ones only once nothing can fail any more.
TEST_F(LoadFileChunkTest, FailedLoadLeavesTheBufferExactlyAsItWas) {
    WriteFile("held.bin", "the bytes held before");
    ASSERT_TRUE(s_LoadFileChunk("held.bin", "", buffer_));
    buffer_.Pos = 4;
    // Comparing the address as well as the contents catches a load that frees the block and fills
    // another with equal bytes.
    const std::uint8_t* const data = buffer_.Data.get();

    WriteFile("short.bin", "short");
    WriteFile("ok.pak", MakePak({{"a", "member"}}));
    WriteFile("bad.pak", Header(12, 100));
    const std::pair<std::string, std::string> failing[] = {{"short.bin", ""},
                                                           {"absent.bin", ""},
                                                           {"absent.pak", "a"},
                                                           {"bad.pak", "a"},
                                                           {"ok.pak", "b"}};
    for (const auto& [file, member] : failing) {
        SCOPED_TRACE(file + " " + member);
        EXPECT_FALSE(s_LoadFileChunk(file, member, buffer_));
        EXPECT_EQ(buffer_.Data.get(), data);
        EXPECT_EQ(buffer_.Size, 21u);
        EXPECT_EQ(buffer_.Pos, 4);
        EXPECT_EQ(Contents(buffer_), "the bytes held before");
    }
}

TEST_F(LoadFileChunkTest, FreeBufferEmptiesIt) {
    WriteFile("held.bin", "some bytes to hold");
    ASSERT_TRUE(s_LoadFileChunk("held.bin", "", buffer_));
    buffer_.Pos = 2;
    s_FreeBuffer(buffer_);
    EXPECT_EQ(buffer_.Data, nullptr);
    EXPECT_EQ(buffer_.Size, 0u);
    EXPECT_EQ(buffer_.Pos, 0);
    // Freeing a buffer that is already empty must do no harm, so callers need not keep track of
    // whether it was freed.
    s_FreeBuffer(buffer_);
    EXPECT_EQ(buffer_.Data, nullptr);
}

TEST_F(LoadFileChunkTest, PlainFileOfFourGiBIsTooLarge) {
    // The length is 4294967296, one more than a 32-bit Size can hold. The cast to 64 bits comes
    // before the shift, because shifting a 32-bit int by 32 is undefined. A sparse file reaches
    // that length without filling the disk.
    test_support::WriteSparseFile("huge.tga", "start", std::uint64_t{1} << 32);
    EXPECT_FALSE(s_LoadFileChunk("huge.tga", "", buffer_));
    EXPECT_EQ(screen_.Transcript(), "s_LoadFileChunk: 'huge.tga' is too large (4 GiB or more)\n");
}

TEST_F(LoadFileChunkTest, ArchiveReachingPositionTwoGiBIsTooLarge) {
    // The header and its single entry are valid, and the file is one byte longer than allowed, so
    // the length is the only ground for refusal.
    test_support::WriteSparseFile("huge.pak", Header(12, 64) + Entry("a", 12, 0),
                                  pak::PAK_MAX_FILE_LENGTH + 1);
    EXPECT_FALSE(s_LoadFileChunk("huge.pak", "a", buffer_));
    EXPECT_EQ(
        screen_.Transcript(),
        "s_LoadFileChunk: 'huge.pak' is too large (positions past 2 GiB are not supported)\n");
}

TEST_F(LoadFileChunkTest, NoFileHandleLeftInEitherMode) {
    if (test_support::SANITIZED)
        GTEST_SKIP() << "the sanitizers open files of their own";
    WriteFile("ok.pak", MakePak({{"a", "member"}}));
    {
        // The archive is written before the guard, as writing it needs a handle too. The inner
        // block ends the shortage before the transcript is compared and the scratch folder is
        // cleaned up.
        const test_support::NoFileHandles guard;
        EXPECT_FALSE(s_LoadFileChunk("ok.pak", "a", buffer_));
        EXPECT_FALSE(s_LoadFileChunk("ok.pak", "", buffer_));
    }
    EXPECT_EQ(screen_.Transcript(),
              "s_LoadFileChunk: 'ok.pak': No handle available\n"
              "s_LoadFileChunk: 'ok.pak': No handle available\n");
}

TEST_F(LoadFileChunkTest, MemberClaimingGigabytesTheFileDoesNotHoldCostsNoMemory) {
    if (test_support::SANITIZED)
        GTEST_SKIP() << "the sanitizers need address space of their own";
    // 3 GiB claimed, nearly all of it past the end of the file: the format
    // allows it, and only the 64 bytes there are loaded.
    const std::string archive = Header(12, 64) + Entry("big.tga", 12, 0xC0000000);
    WriteFile("big.pak", archive);
    // The load runs in a child process, so the limit of 256 MiB on its address space does not
    // reach the other tests. A block of the claimed 3 GiB could not be had there, while the 64
    // bytes from position 12 to the end easily can. The child's buffer and screen are lost with
    // it, so it checks them itself and reports through its exit code.
    EXPECT_EXIT(
        {
            test_support::LimitAddressSpace(256 << 20);
            const bool loaded = s_LoadFileChunk("big.pak", "big.tga", buffer_);
            const bool present = Contents(buffer_) == archive.substr(12);
            std::_Exit(loaded && present && screen_.Transcript().empty() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace woundmap
