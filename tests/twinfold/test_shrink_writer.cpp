#include <fcntl.h>
#include <gtest/gtest.h>

#include <string>

#include "pak/pak_bytes.h"
#include "pak/scratch_dir.h"
#include "common/unique_fd.h"
#include "twinfold/gather_writer.h"

namespace twinfold {
namespace {

std::span<const std::uint8_t> Bytes(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

TEST(ShrinkWriterTest, WritesEveryPieceInOrderAcrossManyCalls) {
    const pak_test::ScratchDir scratch;
    common::UniqueFd fd(::open("out.bin", O_WRONLY | O_CREAT | O_TRUNC, 0600));
    ASSERT_TRUE(fd);

    // More pieces than one writev call takes, zeros longer than the writer's
    // block of zeros, and empty pieces that must leave no trace.
    std::vector<std::string> pieces;
    std::string expected;
    for (int i = 0; i < 2500; ++i)
        pieces.push_back(std::to_string(i) + ",");
    GatherWriter writer(fd.Get());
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
    EXPECT_EQ(fd.Close(), 0);
    EXPECT_EQ(pak_test::ReadFile("out.bin"), expected);
}

TEST(ShrinkWriterTest, KeepsTheFirstFailure) {
    const pak_test::ScratchDir scratch;
    common::UniqueFd fd(::open("out.bin", O_RDONLY | O_CREAT, 0600));
    ASSERT_TRUE(fd);
    GatherWriter writer(fd.Get());
    const std::string text = "never written";
    writer.Append(Bytes(text));
    EXPECT_FALSE(writer.Flush());
    EXPECT_EQ(writer.Error(), EBADF);
    writer.Append(Bytes(text));
    EXPECT_FALSE(writer.Flush());
    EXPECT_EQ(pak_test::ReadFile("out.bin"), "");
}

}  // namespace
}  // namespace twinfold
