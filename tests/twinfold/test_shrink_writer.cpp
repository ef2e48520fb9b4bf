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

TEST(ShrinkWriterTest, WritesEveryPieceInOrderAcrossManyCalls) {
    const test_support::ScratchDir scratch;
    std::optional<platform::File> file;
    ASSERT_EQ(platform::File::CreateOrTruncate("out.bin", file), 0);

    // More pieces than one writev call takes, zeros longer than the writer's
    // block of zeros, and empty pieces that must leave no trace.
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
    writer.AppendZeros(200000);
    writer.AppendZeros(0);
    expected += std::string(200000, '\0');
    const std::string last = "last";
    writer.Append(Bytes(last));
    expected += last;

    EXPECT_TRUE(writer.Flush());
    EXPECT_EQ(writer.Error(), 0);
    EXPECT_EQ(file->Close(), 0);
    EXPECT_EQ(test_support::ReadFile("out.bin"), expected);
}

TEST(ShrinkWriterTest, KeepsTheFirstFailure) {
    const test_support::ScratchDir scratch;
    // A file opened only for reading refuses every write.
    test_support::WriteFile("out.bin", "");
    std::optional<platform::File> file;
    ASSERT_EQ(platform::File::OpenForRead("out.bin", file), 0);
    const std::string text = "never written";
    const int refusal = file->Write(Bytes(text));
    ASSERT_NE(refusal, 0);

    GatherWriter writer(*file);
    writer.Append(Bytes(text));
    EXPECT_FALSE(writer.Flush());
    EXPECT_EQ(writer.Error(), refusal);
    writer.Append(Bytes(text));
    EXPECT_FALSE(writer.Flush());
    EXPECT_EQ(writer.Error(), refusal);
    EXPECT_EQ(test_support::ReadFile("out.bin"), "");
}

}  // namespace
}  // namespace twinfold
