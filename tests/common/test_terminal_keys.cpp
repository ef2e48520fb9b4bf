/*
 * Feeds terminal byte sequences to u_DecodeKey and checks the key and the number of bytes used for
 * it. The parameterised suites share one test body, which looks only at the first key in the bytes
 * and decodes it with both values of the flag that says whether more may follow. The plain tests
 * below cover what that body cannot: several keys in a row, input that stops inside a sequence,
 * and no input. Keys without a character are expected as a two-byte string made by Extended, with
 * a zero second byte for a sequence that maps to nothing.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "common/console.h"
#include "common/key_decoder.h"

namespace common {
namespace {

std::string Extended(char scan) {
    // The braces list the two characters, so the string is two bytes long even when scan is 0, and
    // comparing it with a decoded key covers that zero byte too.
    return std::string{KEY_EXTENDED, scan};
}

struct KeyCase {
    // Views a string literal, whose length is found by looking for the terminating zero, so a case
    // with a zero byte inside would be cut short there.
    std::string_view bytes;
    // Owns its text, because Extended returns a temporary that a view would outlive.
    std::string key;
    // Bytes the first key uses up, which may be fewer than bytes holds: "Yes" gives "Y" and 1.
    std::size_t length;
};

class DecodesKey : public testing::TestWithParam<KeyCase> {};

TEST_P(DecodesKey, FirstKeyAndItsLength) {
    const KeyCase& c = GetParam();
    // A complete key must not depend on whether more bytes could follow.
    for (bool more_may_follow : {true, false}) {
        const auto decoded = u_DecodeKey(c.bytes, more_may_follow);
        // Stops the test here when there is no key, since the lines below dereference the
        // optional. PrintToString makes the escape bytes readable in the failure message.
        ASSERT_TRUE(decoded.has_value()) << testing::PrintToString(c.bytes);
        EXPECT_EQ(decoded->Key, c.key) << testing::PrintToString(c.bytes);
        EXPECT_EQ(decoded->Length, c.length) << testing::PrintToString(c.bytes);
    }
}

INSTANTIATE_TEST_SUITE_P(CharacterKeys, DecodesKey,
                         testing::Values(KeyCase{"y", "y", 1}, KeyCase{"Yes", "Y", 1},
                                         KeyCase{"\n", "\n", 1}, KeyCase{"\x7f", "\x7f", 1},
                                         KeyCase{"\xff", "\xff", 1},
                                         // ESC before a byte that starts no sequence is ESC alone.
                                         KeyCase{"\x1by", "\x1b", 1},
                                         KeyCase{"\x1b\x1b[A", "\x1b", 1}));

// The same key arrives in several spellings: a final letter after ESC [ or ESC O, or a number
// before "~", where 1 and 7 both give 0x47 and 4 and 8 both give 0x4F. Dropped modifiers still
// count in the length, so ESC [1;5A uses 6 bytes.
INSTANTIATE_TEST_SUITE_P(
    CursorKeys, DecodesKey,
    testing::Values(KeyCase{"\x1b[A", Extended(0x48), 3}, KeyCase{"\x1b[B", Extended(0x50), 3},
                    KeyCase{"\x1b[C", Extended(0x4D), 3}, KeyCase{"\x1b[D", Extended(0x4B), 3},
                    KeyCase{"\x1bOA", Extended(0x48), 3}, KeyCase{"\x1bOD", Extended(0x4B), 3},
                    KeyCase{"\x1b[H", Extended(0x47), 3}, KeyCase{"\x1b[F", Extended(0x4F), 3},
                    KeyCase{"\x1bOH", Extended(0x47), 3}, KeyCase{"\x1bOF", Extended(0x4F), 3},
                    KeyCase{"\x1b[1~", Extended(0x47), 4}, KeyCase{"\x1b[7~", Extended(0x47), 4},
                    KeyCase{"\x1b[4~", Extended(0x4F), 4}, KeyCase{"\x1b[8~", Extended(0x4F), 4},
                    KeyCase{"\x1b[5~", Extended(0x49), 4}, KeyCase{"\x1b[6~", Extended(0x51), 4},
                    KeyCase{"\x1b[2~", Extended(0x52), 4}, KeyCase{"\x1b[3~", Extended(0x53), 4},
                    // Modifiers are dropped: Ctrl+Up is Up.
                    KeyCase{"\x1b[1;5A", Extended(0x48), 6},
                    KeyCase{"\x1b[3;2~", Extended(0x53), 6}));

// The numbers before "~" have gaps: 15 gives 0x3F and 17 gives 0x40, while 16 is among the unknown
// sequences below. The codes 0x85 and 0x86 exceed a signed char, hence the casts.
INSTANTIATE_TEST_SUITE_P(
    FunctionKeys, DecodesKey,
    testing::Values(KeyCase{"\x1bOP", Extended(0x3B), 3}, KeyCase{"\x1bOS", Extended(0x3E), 3},
                    KeyCase{"\x1b[P", Extended(0x3B), 3}, KeyCase{"\x1b[1;2Q", Extended(0x3C), 6},
                    KeyCase{"\x1b[11~", Extended(0x3B), 5}, KeyCase{"\x1b[14~", Extended(0x3E), 5},
                    KeyCase{"\x1b[15~", Extended(0x3F), 5}, KeyCase{"\x1b[17~", Extended(0x40), 5},
                    KeyCase{"\x1b[21~", Extended(0x44), 5},
                    KeyCase{"\x1b[23~", Extended(static_cast<char>(0x85)), 5},
                    KeyCase{"\x1b[24~", Extended(static_cast<char>(0x86)), 5},
                    KeyCase{"\x1b[15;5~", Extended(0x3F), 7},
                    // The Linux virtual console's F1-F5.
                    KeyCase{"\x1b[[A", Extended(0x3B), 4}, KeyCase{"\x1b[[E", Extended(0x3F), 4}));

// The length matters as much as the key here, because the caller skips that many bytes: ESC [16~y
// uses 5 and leaves "y" to be decoded next.
INSTANTIATE_TEST_SUITE_P(UnknownSequences, DecodesKey,
                         testing::Values(
                             // Complete but unmapped: one key that names nothing, never its bytes.
                             KeyCase{"\x1b[E", Extended(0), 3}, KeyCase{"\x1b[Z", Extended(0), 3},
                             KeyCase{"\x1b[99~", Extended(0), 5},
                             KeyCase{"\x1b[16~y", Extended(0), 5},
                             KeyCase{"\x1b[<0;12;4M", Extended(0), 10},
                             KeyCase{"\x1bOM", Extended(0), 3}, KeyCase{"\x1b[[Z", Extended(0), 4},
                             // A byte that cannot end a sequence cuts it short; it is the next key.
                             KeyCase{"\x1b[1\x1b[A", Extended(0), 3},
                             KeyCase{"\x1bO\n", Extended(0), 2},
                             // Endless parameters are cut off at MAX_KEY_SEQUENCE bytes.
                             KeyCase{"\x1b[11111111111111111111~", Extended(0), MAX_KEY_SEQUENCE}));

TEST(DecodeKey, KeysFollowingEachOtherDecodeOneByOne) {
    std::string_view bytes = "\x1b[A\x1bOPy\x1b[15~\x1b";
    std::vector<std::string> keys;
    // Passing false settles the final ESC as a key of its own. The loop relies on a nonzero Length
    // for each key and on empty input giving none.
    while (auto decoded = u_DecodeKey(bytes, false)) {
        keys.push_back(decoded->Key);
        bytes.remove_prefix(decoded->Length);
    }
    EXPECT_EQ(keys, (std::vector<std::string>{Extended(0x48), Extended(0x3B), "y", Extended(0x3F),
                                              "\x1b"}));
    // Shows that the loop ended because all 13 bytes were used, not because a rest could not be
    // decoded.
    EXPECT_TRUE(bytes.empty());
}

// Even a single ESC has to wait, as it may be the Esc key or the first byte of an arrow key.
TEST(DecodeKey, StartOfASequenceWaitsForTheRestWhileMoreMayFollow) {
    for (std::string_view start : {"\x1b", "\x1b[", "\x1bO", "\x1b[1", "\x1b[15;", "\x1b[["}) {
        EXPECT_FALSE(u_DecodeKey(start, true).has_value()) << testing::PrintToString(start);
    }
}

// With nothing more to come, ESC alone is a key, but ESC followed by an introducer is an unknown
// sequence that takes all the bytes present, so none of them turns up as typed text.
TEST(DecodeKey, StartOfASequenceIsSettledWhenNothingMoreComes) {
    const auto lone = u_DecodeKey("\x1b", false);
    ASSERT_TRUE(lone.has_value());
    EXPECT_EQ(lone->Key, "\x1b");
    EXPECT_EQ(lone->Length, 1u);

    for (std::string_view start : {"\x1b[", "\x1bO", "\x1b[15;", "\x1b[["}) {
        const auto cut = u_DecodeKey(start, false);
        ASSERT_TRUE(cut.has_value()) << testing::PrintToString(start);
        EXPECT_EQ(cut->Key, Extended(0)) << testing::PrintToString(start);
        EXPECT_EQ(cut->Length, start.size()) << testing::PrintToString(start);
    }
}

TEST(DecodeKey, NoBytesNoKey) {
    EXPECT_FALSE(u_DecodeKey("", false).has_value());
    EXPECT_FALSE(u_DecodeKey("", true).has_value());
}

}  // namespace
}  // namespace common
