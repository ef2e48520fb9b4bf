#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "common/platform/file.h"
#include "support/pak_bytes.h"
#include "support/scratch_dir.h"
#include "twinfold/gather_writer.h"

namespace twinfold {
namespace {

std::span<const std::uint8_t> Bytes(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// A new, empty file for the writer's output; `path` is its name.
platform::SystemError CreateOutput(std::optional<platform::File>& file, std::string& path) {
    return platform::File::CreateTemporaryBeside("out.bin", ".test-", file, path);
}

TEST(ShrinkWriterTest, WritesEveryPieceInOrderAcrossManyCalls) {
    const test_support::ScratchDir scratch;
    std::optional<platform::File> file;
    std::string path;
    ASSERT_FALSE(CreateOutput(file, path));

    // More pieces than one writev call takes, and empty pieces that must
    // leave no trace.
    std::vector<std::string> pieces;
    std::string expected;
    for (int i = 0; i < 2500; ++i)
        pieces.push_back(std::to_string(i) + ",");
    GatherWriter writer(*file);
    for (const std::string& piece : pieces) {
        writer.Append(Bytes(piece));
        writer.Append({});
        expected += piece;
    }
    const std::string last = "last";
    writer.Append(Bytes(last));
    expected += last;

    EXPECT_TRUE(writer.Flush());
    EXPECT_FALSE(writer.Error());
    EXPECT_FALSE(file->Close());
    EXPECT_EQ(test_support::ReadFile(path), expected);
}

TEST(ShrinkWriterTest, KeepsTheFirstFailure) {
    const test_support::ScratchDir scratch;
    // A file opened only for reading refuses every write.
    test_support::WriteFile("out.bin", "");
    std::optional<platform::File> file;
    ASSERT_FALSE(platform::File::OpenForRead("out.bin", file));
    const std::string text = "never written";
    const platform::SystemError refusal = file->Write(Bytes(text));
    ASSERT_TRUE(refusal);

    GatherWriter writer(*file);
    writer.Append(Bytes(text));
    EXPECT_FALSE(writer.Flush());
    EXPECT_EQ(writer.Error(), refusal);
    writer.Append(Bytes(text));
    EXPECT_FALSE(writer.Flush());
    EXPECT_EQ(writer.Error(), refusal);
    EXPECT_EQ(test_support::ReadFile("out.bin"), "");
}

// Pieces of the image are taken from the source file, not from the image's
// memory: here the two differ, so the output shows where each byte came
// from. Neighbouring pieces are joined into one copy and the order of
// copied and written pieces is kept.
TEST(ShrinkWriterTest, PiecesOfTheImageAreCopiedFromTheSourceFile) {
    const test_support::ScratchDir scratch;
    std::string source_bytes;
    for (int i = 0; i < 300000; ++i)
        source_bytes += static_cast<char>('a' + i % 26);
    test_support::WriteFile("source.bin", source_bytes);
    std::optional<platform::File> source;
    ASSERT_FALSE(platform::File::OpenForRead("source.bin", source));
    const std::string image(source_bytes.size(), '#');
    std::optional<platform::File> file;
    std::string path;
    ASSERT_FALSE(CreateOutput(file, path));

    GatherWriter writer(*file);
    writer.CopyFrom(*source, Bytes(image));
    const std::string head = "head", middle = "middle";
    writer.Append(Bytes(head));
    writer.Append(Bytes(image).subspan(10, 5));
    writer.Append(Bytes(image).subspan(15, 100000));
    writer.Append(Bytes(middle));
    writer.Append(Bytes(image).subspan(299990, 10));
    writer.Append(Bytes(middle));
    writer.Append(Bytes(image).subspan(0, 1));
    EXPECT_TRUE(writer.Flush());
    EXPECT_FALSE(file->Close());

    const std::string expected = head + source_bytes.substr(10, 100005) + middle +
                                 source_bytes.substr(299990, 10) + middle +
                                 source_bytes.substr(0, 1);
    EXPECT_EQ(test_support::ReadFile(path), expected);
}

// A source that has shrunk since its image was made cannot give the bytes:
// the write fails as one straight from a lost page of the image does.
TEST(ShrinkWriterTest, ASourceThatEndsEarlyFailsTheWrite) {
    const test_support::ScratchDir scratch;
    test_support::WriteFile("source.bin", "0123456789");
    std::optional<platform::File> source;
    ASSERT_FALSE(platform::File::OpenForRead("source.bin", source));
    const std::string image(20, '#');
    std::optional<platform::File> file;
    std::string path;
    ASSERT_FALSE(CreateOutput(file, path));

    GatherWriter writer(*file);
    writer.CopyFrom(*source, Bytes(image));
    writer.Append(Bytes(image).subspan(5, 10));
    EXPECT_FALSE(writer.Flush());
    EXPECT_EQ(writer.Error().Kind(), platform::ErrorKind::LOST_PAGES);
}

}  // namespace
}  // namespace twinfold
