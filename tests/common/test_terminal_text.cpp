#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "common/terminal_text.h"

namespace common {
namespace {

struct MaskCase {
    std::string_view text;
    std::string_view shown;
};

class MasksControlChars : public testing::TestWithParam<MaskCase> {};

TEST_P(MasksControlChars, ShowsEachControlAsQuestionMark) {
    EXPECT_EQ(u_MaskControlChars(GetParam().text), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, MasksControlChars,
    testing::Values(MaskCase{"head_redp1.tga", "head_redp1.tga"}, MaskCase{"", ""},
                    // Colour change and title change hidden in a member name.
                    MaskCase{"a\x1b[31mb", "a?[31mb"}, MaskCase{"\x1b]0;owned\x07", "?]0;owned?"},
                    MaskCase{std::string_view("nul\0tab\tcr\rlf\n", 14), "nul?tab?cr?lf?"},
                    MaskCase{"\x1f \x7f ~", "? ? ~"},
                    // UTF-8 text passes; the UTF-8 form of the C1 CSI (U+009B) does not.
                    MaskCase{"\xe2\x94\x80 \xc3\xa9", "\xe2\x94\x80 \xc3\xa9"},
                    MaskCase{"x\xc2\x9b"
                             "31m",
                             "x?31m"},
                    MaskCase{"\xc2\x80\xc2\x9f\xc2\xa0", "??\xc2\xa0"},
                    // A lone lead byte at the end stays as it is.
                    MaskCase{"end\xc2", "end\xc2"}));

TEST(Utf8SequenceLength, ByLeadByte) {
    EXPECT_EQ(u_Utf8SequenceLength('a'), 1u);
    EXPECT_EQ(u_Utf8SequenceLength(0xC3), 2u);
    EXPECT_EQ(u_Utf8SequenceLength(0xE2), 3u);
    EXPECT_EQ(u_Utf8SequenceLength(0xF0), 4u);
    EXPECT_EQ(u_Utf8SequenceLength(0x94), 1u);  // stray continuation byte
    EXPECT_EQ(u_Utf8SequenceLength(0xFF), 1u);
}

TEST(TextColumns, CountCharactersAndEastAsianWideOnesTwice) {
    struct Case {
        const char* text;
        int columns;
    } cases[] = {
        {"", 0},
        {"head_red", 8},
        {"r\xc3\xb8" "d", 3},                   // "r\u00f8d": three letters in four bytes
        {"\xd0\xb3\xd1\x80\xd1\x8f", 3},          // Cyrillic
        {"\xe6\xbc\xa2\xe5\xad\x97", 4},          // two CJK ideographs
        {"\xef\xbc\xa1", 2},                     // a full-width Latin A
        {"\xe2\x94\x80", 1},                     // the box-drawing rule
        {"\xf0\x9f\x98\x80!", 3},                // an emoji, then "!"
        {"\x1b", 1},                             // a control, shown as "?"
        {"end\xe6", 4},                          // a lone lead byte at the end
    };
    for (const Case& c : cases)
        EXPECT_EQ(u_TextColumns(c.text), c.columns) << c.text;
}

}  // namespace
}  // namespace common
