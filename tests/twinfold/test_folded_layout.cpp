/*
 * Exercises p_LayOutFolded, which gives the chunks their new offsets and returns the header to go
 * with them, or nothing when the result would be too long, and p_IsSameAsRead, which tells whether
 * that layout equals the file as read. The second is given the header and chunks the first
 * produced, so it needs a successful layout before it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "twinfold/folded_layout.h"

namespace twinfold {
namespace {

// `owner` is the index of the chunk whose bytes this one shares; a chunk that names its own index
// is unique and takes up data space.
PakChunk Chunk(std::uint32_t offset, std::uint32_t size, std::uint32_t owner) {
    PakChunk chunk;
    chunk.Offset = offset;
    chunk.Size = size;
    chunk.Owner = owner;
    return chunk;
}

std::vector<std::uint32_t> Offsets(const std::vector<PakChunk>& chunks) {
    std::vector<std::uint32_t> offsets;
    for (const PakChunk& chunk : chunks)
        offsets.push_back(chunk.Offset);
    return offsets;
}

TEST(FoldedLayoutTest, AResultPastTwoGiBIsRefusedAndTheOffsetsStay) {
    // Two unique members of 1 GiB: 2 GiB of data alone.
    std::vector<PakChunk> chunks = {Chunk(900, 0x40000000, 0), Chunk(901, 0x40000000, 1),
                                    Chunk(900, 0x40000000, 0)};
    EXPECT_FALSE(p_LayOutFolded(chunks));
    EXPECT_EQ(Offsets(chunks), (std::vector<std::uint32_t>{900, 901, 900}));

    // Just below the limit: 12 + data + 3 * 64 bytes is 2^31 - 1.
    chunks[1].Size = 0x40000000 - 12 - 3 * 64 - 1;
    // Chunk 2 is a copy of chunk 0, so it adds 64 bytes of directory and no data: 12 + 0x40000000
    // + (0x40000000 - 205) + 192 = 0x7FFFFFFF.
    const std::optional<pak::PakHeader> header = p_LayOutFolded(chunks);
    ASSERT_TRUE(header);
    EXPECT_EQ(std::uint64_t{header->DictOffset} + header->DictLength, pak::PAK_MAX_FILE_LENGTH);
    EXPECT_EQ(Offsets(chunks), (std::vector<std::uint32_t>{12, 12 + 0x40000000, 12}));
}

TEST(FoldedLayoutTest, TheResultIsTheFileReadOnlyWhenNoByteWouldMove) {
    // Read: "a" at 12 (4 bytes), "b" a copy of it, "c" at 16 (2 bytes), the
    // directory at 18: 18 + 192 bytes.
    const pak::PakHeader read{pak::PAK_SIGNATURE, 18, 192};
    const std::vector<std::uint32_t> read_offsets = {12, 12, 16};
    std::vector<PakChunk> chunks = {Chunk(12, 4, 0), Chunk(12, 4, 0), Chunk(16, 2, 2)};
    const std::optional<pak::PakHeader> header = p_LayOutFolded(chunks);
    ASSERT_TRUE(header);
    EXPECT_TRUE(p_IsSameAsRead(*header, chunks, read, read_offsets, 210));

    struct Case {
        const char* what;
        pak::PakHeader header;
        std::vector<std::uint32_t> offsets;
        std::uint64_t length;
    };
    // In the directory row 212 is 20 + 192, so that file is consistent in itself and still differs
    // from the layout, whose directory starts at 18.
    const Case different[] = {
        {"bytes after the directory", read, read_offsets, 211},
        {"the copy stored apart", read, {12, 16, 16}, 210},
        {"the directory elsewhere", {pak::PAK_SIGNATURE, 20, 192}, read_offsets, 212},
        {"a member stored elsewhere", read, {12, 12, 14}, 210},
    };
    for (const Case& c : different) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(p_IsSameAsRead(*header, chunks, c.header, c.offsets, c.length));
    }
}

}  // namespace
}  // namespace twinfold
