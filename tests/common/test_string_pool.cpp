// The string pool: block layout, the three flags of u_PoolAdd, fetching by
// index, and freeing.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "common/string_pool.h"

namespace common {
namespace {

// Adds strings to a StringPool and checks both what u_PoolAdd returns and the raw state of the
// pool. The pool keeps all texts in one character block, each closed by a NUL, with a parallel
// list of start offsets; Used counts bytes and Count counts strings. u_PoolAdd answers with an
// offset or an index depending on its flags, while u_PoolString takes an index, so callers must
// not mix the two. BlockOf copies the block with its NULs for comparison.
std::string BlockOf(const StringPool& pool) {
    return std::string(pool.Block.begin(), pool.Block.end());
}

TEST(StringPoolTest, StringsLieBackToBackEachWithItsNul) {
    StringPool pool;
    EXPECT_EQ(u_PoolAdd(pool, "-Suffix", POOL_ALWAYS_APPEND), 0);
    EXPECT_EQ(u_PoolAdd(pool, "red", POOL_ALWAYS_APPEND), 8);
    // The text starts at offset 12, but the index flag makes the result 2, its place among the
    // strings.
    EXPECT_EQ(u_PoolAdd(pool, "x", POOL_ALWAYS_APPEND | POOL_RETURN_INDEX), 2);
    // The length is given because the literal contains NULs, at which the constructor would
    // otherwise stop: 8 + 4 + 2 = 14 bytes.
    EXPECT_EQ(BlockOf(pool), std::string("-Suffix\0red\0x\0", 14));
    EXPECT_EQ(pool.Offsets, (std::vector<std::int32_t>{0, 8, 12}));
    EXPECT_EQ(pool.Used, 14);
    EXPECT_EQ(pool.Count, 3);
    EXPECT_STREQ(u_PoolString(pool, 0), "-Suffix");
    EXPECT_STREQ(u_PoolString(pool, 1), "red");
    EXPECT_STREQ(u_PoolString(pool, 2), "x");
}

// The pool holds "-Suffix" (offset 0, index 0) and "-Model" (offset 8,
// index 1) before each case adds its text.
struct AddCase {
    const char* text;
    int flags;
    // An offset, or an index when the flags include POOL_RETURN_INDEX.
    std::int32_t result;
    std::int32_t count_after;
    // The pool starts with 8 + 7 = 15 bytes. A stored text adds its length and one NUL, so "thug"
    // leads to 20, and a text that was found leaves 15.
    std::int32_t used_after;
};

class PoolAddTest : public ::testing::TestWithParam<AddCase> {};

TEST_P(PoolAddTest, FlagsDecideLookupAndResultForm) {
    StringPool pool;
    u_PoolAdd(pool, "-Suffix", 0);
    u_PoolAdd(pool, "-Model", 0);
    const AddCase& c = GetParam();
    EXPECT_EQ(u_PoolAdd(pool, c.text, c.flags), c.result);
    EXPECT_EQ(pool.Count, c.count_after);
    EXPECT_EQ(pool.Used, c.used_after);
}

// Whole strings are compared: "-Mode" is only the beginning of "-Model" and is therefore stored as
// a third string.
INSTANTIATE_TEST_SUITE_P(Flags, PoolAddTest,
                         ::testing::Values(
                             // Found, case ignored: offset, or index with flag 2.
                             AddCase{"-Model", 0, 8, 2, 15}, AddCase{"-MODEL", 0, 8, 2, 15},
                             AddCase{"-model", POOL_RETURN_INDEX, 1, 2, 15},
                             // Flag 1 compares exactly: a different case is a new string.
                             AddCase{"-Model", POOL_EXACT | POOL_RETURN_INDEX, 1, 2, 15},
                             AddCase{"-MODEL", POOL_EXACT, 15, 3, 22},
                             AddCase{"-MODEL", POOL_EXACT | POOL_RETURN_INDEX, 2, 3, 22},
                             // Flag 4 stores equal strings again, each with its own place.
                             AddCase{"-Suffix", POOL_ALWAYS_APPEND, 15, 3, 23},
                             AddCase{"-Suffix", POOL_ALWAYS_APPEND | POOL_RETURN_INDEX, 2, 3, 23},
                             // Not there at all.
                             AddCase{"thug", 0, 15, 3, 20},
                             AddCase{"-Mode", POOL_RETURN_INDEX, 2, 3, 21}));

TEST(StringPoolTest, FirstTextIsStoredWhateverTheFlags) {
    StringPool pool;
    EXPECT_EQ(u_PoolAdd(pool, "abc", POOL_RETURN_INDEX), 0);
    EXPECT_EQ(BlockOf(pool), std::string("abc\0", 4));
    EXPECT_EQ(pool.Count, 1);
}

TEST(StringPoolTest, EmptyFirstTextCanBeFetchedAndLaterOnesFollowIt) {
    StringPool pool;
    EXPECT_EQ(u_PoolAdd(pool, "", 0), 0);
    // An empty string must come back as a pointer to its NUL, which differs from the null returned
    // for a bad index.
    ASSERT_NE(u_PoolString(pool, 0), nullptr);
    EXPECT_STREQ(u_PoolString(pool, 0), "");
    EXPECT_EQ(u_PoolAdd(pool, "next", POOL_RETURN_INDEX), 1);
    // The empty text takes one byte for its NUL, so "next" begins at offset 1 and the block has 1
    // + 5 = 6 bytes.
    EXPECT_EQ(BlockOf(pool), std::string("\0next\0", 6));
    EXPECT_STREQ(u_PoolString(pool, 1), "next");
    // Without flag 4 a second empty text is the first one found again.
    EXPECT_EQ(u_PoolAdd(pool, "", POOL_RETURN_INDEX), 0);
    EXPECT_EQ(pool.Count, 2);
}

TEST(StringPoolTest, TextEndsAtItsFirstNul) {
    StringPool pool;
    // The view spans all 5 characters, NUL included, so it is u_PoolAdd that cuts the text and not
    // the literal.
    u_PoolAdd(pool, std::string_view("ab\0cd", 5), 0);
    EXPECT_EQ(BlockOf(pool), std::string("ab\0", 3));
    EXPECT_EQ(pool.Used, 3);
}

TEST(StringPoolTest, IndexOutsideThePoolGivesNull) {
    StringPool pool;
    EXPECT_EQ(u_PoolString(pool, 0), nullptr);
    u_PoolAdd(pool, "a", 0);
    u_PoolAdd(pool, "b", 0);
    // With two strings stored, 2 is the first index past the end.
    EXPECT_EQ(u_PoolString(pool, 2), nullptr);
    EXPECT_EQ(u_PoolString(pool, -1), nullptr);
    EXPECT_STREQ(u_PoolString(pool, 1), "b");
}

TEST(StringPoolTest, FreedPoolIsEmptyAndCanBeFilledAgain) {
    StringPool pool;
    u_PoolAdd(pool, "one", 0);
    u_PoolAdd(pool, "two", 0);
    u_FreePool(pool);
    EXPECT_TRUE(pool.Block.empty());
    EXPECT_TRUE(pool.Offsets.empty());
    EXPECT_EQ(pool.Used, 0);
    EXPECT_EQ(pool.Count, 0);
    EXPECT_EQ(u_PoolString(pool, 0), nullptr);
    // Before the pool was freed "two" lay at offset 4; now it is the first text again and gets 0.
    EXPECT_EQ(u_PoolAdd(pool, "two", 0), 0);
    EXPECT_EQ(BlockOf(pool), std::string("two\0", 4));
}

}  // namespace
}  // namespace common
