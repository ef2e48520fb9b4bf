#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "twinfold/fold.h"
#include "twinfold/member_bytes.h"

namespace twinfold {
namespace {

using namespace std::string_literals;

// A member as the archive holds it: its bytes, and its size, which is
// their number.
struct Member {
    std::string stored;
    std::uint32_t size;
};

std::string Logical(const Member& m) {
    return m.stored;
}

MemberBytes View(const Member& m) {
    return {{reinterpret_cast<const std::uint8_t*>(m.stored.data()), m.stored.size()}};
}

std::vector<MemberBytes> Views(const std::vector<Member>& members) {
    std::vector<MemberBytes> views;
    for (const Member& m : members)
        views.push_back(View(m));
    return views;
}

// The fold exactly as first defined: every unique member in turn claims the
// later members of its size whose bytes are all equal to its own.
std::vector<std::uint32_t> QuadraticOwners(const std::vector<Member>& members) {
    std::vector<std::string> bytes;
    for (const Member& m : members)
        bytes.push_back(Logical(m));
    std::vector<std::uint32_t> owner(members.size());
    for (std::uint32_t i = 0; i < owner.size(); ++i)
        owner[i] = i;
    for (std::uint32_t i = 0; i + 1 < owner.size(); ++i) {
        if (owner[i] != i)
            continue;
        for (std::uint32_t j = i + 1; j < owner.size(); ++j)
            if (members[j].size == members[i].size && bytes[j] == bytes[i])
                owner[j] = i;
    }
    return owner;
}

std::uint64_t OneDigestForAll(const MemberBytes&) {
    return 42;
}
std::uint64_t FirstByteOnly(const MemberBytes& m) {
    return m.Stored.empty() ? 0 : m.Stored[0];
}

struct FoldCase {
    const char* what;
    std::vector<Member> members;
    std::vector<std::uint32_t> owners;
};

TEST(FoldTest, EdgeCases) {
    const FoldCase cases[] = {
        {"two equal", {{"abcd", 4}, {"abcd", 4}}, {0, 0}},
        {"same size, last byte differs", {{"abcd", 4}, {"abce", 4}}, {0, 1}},
        {"prefix of a longer member", {{"abc", 3}, {"abcdef", 6}, {"abc", 3}}, {0, 1, 0}},
        {"empty members", {{"", 0}, {"x", 1}, {"", 0}, {"", 0}}, {0, 1, 0, 0}},
        {"first and third equal", {{"aa", 2}, {"ab", 2}, {"aa", 2}}, {0, 1, 0}},
        {"three equal", {{"q", 1}, {"q", 1}, {"q", 1}}, {0, 0, 0}},
        {"zeros count as bytes", {{"a\0\0"s, 3}, {"a\0\1"s, 3}, {"a\0\0"s, 3}}, {0, 1, 0}},
        {"two groups of one size, interleaved",
         {{"x1", 2}, {"y2", 2}, {"x1", 2}, {"y2", 2}, {"x1", 2}},
         {0, 1, 0, 1, 0}},
    };
    for (const FoldCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(p_FindOwners(Views(c.members)), c.owners);
        EXPECT_EQ(QuadraticOwners(c.members), c.owners);  // the table itself is right
        // Whatever the digest, bytes decide.
        EXPECT_EQ(p_FindOwners(Views(c.members), OneDigestForAll), c.owners);
    }
}

// Small sizes and a two-letter alphabet make equal and near-equal members
// common.
std::vector<Member> RandomMembers(std::mt19937& random, int count) {
    std::uniform_int_distribution<int> size(0, 4), bit(0, 1);
    std::vector<Member> members;
    for (int i = 0; i < count; ++i) {
        Member m{"", static_cast<std::uint32_t>(size(random))};
        for (std::uint32_t k = 0; k < m.size; ++k)
            m.stored += static_cast<char>(bit(random));
        members.push_back(m);
    }
    return members;
}

TEST(FoldTest, GivesTheOwnersOfTheQuadraticFoldWhateverTheDigest) {
    std::mt19937 random(20240611);
    const MemberHash digests[] = {p_HashMemberBytes, OneDigestForAll, FirstByteOnly};
    for (int round = 0; round < 400; ++round) {
        const std::vector<Member> members = RandomMembers(random, 1 + round % 60);
        const std::vector<std::uint32_t> expected = QuadraticOwners(members);
        for (MemberHash digest : digests) {
            ASSERT_EQ(p_FindOwners(Views(members), digest), expected) << "round " << round;
        }
    }
}

TEST(FoldTest, ManyMembersOfOneSizeDifferingOnlyAtTheEnd) {
    std::vector<Member> members;
    for (std::uint32_t i = 0; i < 3000; ++i) {
        std::string bytes(64, 'p');
        bytes[62] = static_cast<char>(i / 256 % 8);
        bytes[63] = static_cast<char>(i % 256);
        members.push_back({bytes, 64});
    }
    // Indices 2048 and on repeat 0 and on.
    std::vector<std::uint32_t> expected(members.size());
    for (std::uint32_t i = 0; i < expected.size(); ++i)
        expected[i] = i % 2048;
    EXPECT_EQ(p_FindOwners(Views(members)), expected);
    EXPECT_EQ(p_FindOwners(Views(members), OneDigestForAll), expected);
}

int g_digests = 0;
std::uint64_t CountedDigest(const MemberBytes& m) {
    ++g_digests;
    return p_HashMemberBytes(m);
}

// Entries that name the same stored bytes, as an archive's entries that
// share a place do, are equal without being read: only the first of them is
// digested or compared, so the cost does not grow with how often it repeats.
TEST(FoldTest, ViewsOfTheSameBytesAreEqualUnread) {
    const std::string shared = "the same stored bytes";
    const std::string twin = shared;  // equal bytes stored elsewhere
    const std::string other = "other stored bytes!!!";
    const auto view = [&](const std::string& bytes) {
        return MemberBytes{{reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}};
    };
    std::vector<MemberBytes> members = {view(other), view(shared)};
    for (int i = 0; i < 5000; ++i)
        members.push_back(view(i % 2 ? other : shared));
    members.push_back(view(twin));

    std::vector<std::uint32_t> expected = {0, 1};
    for (int i = 0; i < 5000; ++i)
        expected.push_back(i % 2 ? 0 : 1);
    expected.push_back(1);

    g_digests = 0;
    EXPECT_EQ(p_FindOwners(members, CountedDigest), expected);
    EXPECT_EQ(g_digests, 3);  // other, shared and twin, once each
    EXPECT_EQ(p_FindOwners(members, OneDigestForAll), expected);
}

TEST(MemberBytesTest, ComparesTheBytesAMemberReadsAs) {
    struct CompareCase {
        Member a, b;
        int order;
    };
    const CompareCase cases[] = {
        {{"ab", 2}, {"ab", 2}, 0},
        {{"ab", 2}, {"ac", 2}, -1},
        {{"b", 1}, {"aa", 2}, -1},       // sizes first
        {{"ab\0\0"s, 4}, {"ab\0\x01"s, 4}, -1},
        {{"", 0}, {"", 0}, 0},
    };
    for (const CompareCase& c : cases) {
        SCOPED_TRACE(Logical(c.a) + " vs " + Logical(c.b));
        EXPECT_EQ(p_CompareMemberBytes(View(c.a), View(c.b)), c.order);
        EXPECT_EQ(p_CompareMemberBytes(View(c.b), View(c.a)), -c.order);
    }
}

}  // namespace
}  // namespace twinfold
