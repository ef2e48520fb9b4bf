/*
 * Table test of p_FindDamage: rows of offset and size pairs become chunks, are checked against a
 * file length of 100, and the kind of damage reported is compared. The member index is compared as
 * well when a row expects a stretch outside the file.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "twinfold/archive_damage.h"

namespace twinfold {
namespace {

struct Stretch {
    std::uint32_t offset, size;
};

std::vector<PakChunk> Chunks(const std::vector<Stretch>& stretches) {
    std::vector<PakChunk> chunks(stretches.size());
    for (std::size_t i = 0; i < stretches.size(); ++i) {
        chunks[i].Offset = stretches[i].offset;
        chunks[i].Size = stretches[i].size;
    }
    return chunks;
}

// The edges of both kinds of damage, in a file of 100 bytes.
TEST(ArchiveDamageTest, EdgesOfOutsideAndOfTheOverlapAllowance) {
    using Kind = ArchiveDamage::Kind;
    struct Case {
        const char* what;
        std::vector<Stretch> stretches;
        ArchiveDamage::Kind kind;
        std::uint32_t member;
    };
    // In the wrapping row 0xFFFFFFF0 + 0x20 comes to 0x10 in 32 bits, which looks well inside 100
    // bytes, so a 32-bit sum would miss the damage. In the last row member 5 ends at 5 + 96 = 101.
    const Case cases[] = {
        {"ends on the last byte", {{12, 4}, {90, 10}}, Kind::NONE, 0},
        {"ends one byte past it", {{12, 4}, {90, 11}}, Kind::MEMBER_OUTSIDE, 1},
        {"starts at the end", {{100, 1}}, Kind::MEMBER_OUTSIDE, 0},
        {"empty, at the end or far past it", {{100, 0}, {0xFFFFFFFF, 0}}, Kind::NONE, 0},
        {"offset and size wrap in 32 bits", {{12, 4}, {0xFFFFFFF0, 0x20}}, Kind::MEMBER_OUTSIDE, 1},
        {"the first outside is named", {{12, 4}, {95, 9}, {200, 1}}, Kind::MEMBER_OUTSIDE, 1},
        // Distinct stretches may name up to twice the file: 200 bytes here.
        {"200 bytes named", {{0, 100}, {1, 99}, {50, 1}}, Kind::NONE, 0},
        {"201 bytes named", {{0, 100}, {1, 99}, {50, 2}}, Kind::OVERLAPPING, 0},
        {"one stretch named 1000 times", std::vector<Stretch>(1000, {0, 100}), Kind::NONE, 0},
        {"outside wins over overlapping",
         {{0, 100}, {0, 99}, {1, 99}, {2, 98}, {3, 97}, {5, 96}},
         Kind::MEMBER_OUTSIDE,
         5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ArchiveDamage damage = p_FindDamage(Chunks(c.stretches), 100);
        EXPECT_EQ(damage.What, c.kind);
        // Rows that expect NONE or OVERLAPPING carry 0 as a filler in the member column, so it is
        // not compared there.
        if (c.kind == Kind::MEMBER_OUTSIDE) {
            EXPECT_EQ(damage.Member, c.member);
        }
    }
}

}  // namespace
}  // namespace twinfold
