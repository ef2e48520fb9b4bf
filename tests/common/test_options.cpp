// Registration in the option table: the kinds a parameter specification
// makes, names, abbreviations, descriptions, clearing, and the coloured form
// of an option.

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "common/console.h"
#include "common/option_table.h"
#include "common/screen_console.h"
#include "common/syntax_screen.h"

namespace common {
namespace {

// Registers options through u_AddOption and reads them back from one shared table, then prints
// single entries to an in-memory 80 by 25 screen and compares the coloured transcript. The
// specification string decides whether an entry becomes a flag with a number or a handler with
// parameter names, which the first case table checks. Because the table outlives a test, the
// fixture empties it before and after each one, so index 0 is the first option the test itself
// added. The form tests add a screen to the same fixture, and AcceptAll merely stands in as a
// handler target.
int AcceptAll(std::span<const std::string>) {
    return 0;
}

class OptionTableTest : public ::testing::Test {
  protected:
    // Cleared on both sides, so entries neither arrive from an earlier test nor stay behind for a
    // later one in the same process.
    void SetUp() override { u_ClearOptions(); }
    void TearDown() override { u_ClearOptions(); }

    // Needs at least one registered option: a wrong count is only recorded as a failure, and
    // front() still runs afterwards. Callers read the entry before they change the table again.
    const OptionEntry& Only() {
        EXPECT_EQ(u_GetOptionTable().size(), 1u);
        return u_GetOptionTable().front();
    }

    // Serves as the target of flag options. The tests here use its address and do not look at its
    // value.
    int variable_ = 0;
};

struct SpecCase {
    const char* spec;
    bool is_flag;
    // Holds the flag's value or the handler's number of parameters, as the entry has one field for
    // both: "4096" gives 4096, while "x y" gives 2.
    int count_or_value;
    std::vector<std::string> parameter_names;
};

// The parameter interface is mixed in separately because the base fixture already derives from
// ::testing::Test; TestWithParam would bring in a second copy of it.
class SpecKindTest : public OptionTableTest, public ::testing::WithParamInterface<SpecCase> {};

TEST_P(SpecKindTest, SpecificationDecidesKind) {
    const SpecCase& c = GetParam();
    u_AddOption("-Opt", &variable_, c.spec, "d", false);
    const OptionEntry& entry = Only();
    EXPECT_EQ(entry.IsFlag(), c.is_flag);
    // Compares the whole state, not one bit, so a stray OPTION_REPEATABLE or OPTION_USED would
    // fail the case too.
    EXPECT_EQ(entry.State, c.is_flag ? OPTION_IS_FLAG : 0);
    EXPECT_EQ(entry.CountOrValue, c.count_or_value);
    // For a flag the expected list is empty: the number goes to CountOrValue and is not kept as a
    // parameter name as well.
    EXPECT_EQ(entry.ParameterNames, c.parameter_names);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, SpecKindTest,
    ::testing::Values(
        // Written exactly as the number prints: a flag option of that value.
        SpecCase{"4096", true, 4096, {}}, SpecCase{"0", true, 0, {}}, SpecCase{"-1", true, -1, {}},
        SpecCase{"2147483647", true, INT_MAX, {}}, SpecCase{"-2147483648", true, INT_MIN, {}},
        // Canonical fractions round to the nearest integer, ties to even.
        SpecCase{"2.5", true, 2, {}}, SpecCase{"3.5", true, 4, {}}, SpecCase{"-2.5", true, -2, {}},
        SpecCase{"0.75", true, 1, {}}, SpecCase{"1e-05", true, 0, {}},
        // Not canonical: a handler option whose parameters are the pieces.
        SpecCase{"010", false, 1, {"010"}}, SpecCase{"+5", false, 1, {"+5"}},
        SpecCase{"1e3", false, 1, {"1e3"}}, SpecCase{"1.0", false, 1, {"1.0"}},
        SpecCase{"0x10", false, 1, {"0x10"}}, SpecCase{" 5", false, 2, {"", "5"}},
        SpecCase{"5 ", false, 2, {"5", ""}},
        // Canonical but no int: infinities, NaNs and values out of range.
        SpecCase{"inf", false, 1, {"inf"}}, SpecCase{"-inf", false, 1, {"-inf"}},
        SpecCase{"nan", false, 1, {"nan"}}, SpecCase{"99999999999", false, 1, {"99999999999"}},
        SpecCase{"2147483648", false, 1, {"2147483648"}},
        SpecCase{"-2147483649", false, 1, {"-2147483649"}},
        SpecCase{"2147483647.5", false, 1, {"2147483647.5"}},
        SpecCase{"1e+20", false, 1, {"1e+20"}},
        // Parameter names; every blank separates, empty names count.
        SpecCase{"source", false, 1, {"source"}}, SpecCase{"x y", false, 2, {"x", "y"}},
        SpecCase{"x  y", false, 3, {"x", "", "y"}}, SpecCase{" x", false, 2, {"", "x"}},
        SpecCase{"x ", false, 2, {"x", ""}}, SpecCase{"", false, 0, {}}));

TEST_F(OptionTableTest, RepeatableIsAStateBitOfEitherKind) {
    u_AddOption("-Flag", &variable_, "8", "", true);
    u_AddOption("-Take", AcceptAll, "x", "", true);
    // The repeat bit is added to the kind and does not replace it, so a repeatable handler option
    // shows that bit alone.
    EXPECT_EQ(u_GetOptionTable()[0].State, OPTION_IS_FLAG | OPTION_REPEATABLE);
    EXPECT_EQ(u_GetOptionTable()[1].State, OPTION_REPEATABLE);
}

struct NameCase {
    const char* name;
    const char* stored_name;
    const char* abbreviation;
};

class NameTest : public OptionTableTest, public ::testing::WithParamInterface<NameCase> {};

// The first character is kept whatever it is, then capitals and digits: "-X2yZ" loses only the y
// and gives "-X2Z", and "-replace" has nothing to add to its "-". Blanks inside a name stay in the
// name but not in the abbreviation, as "-Two Words" with "-TW" shows.
TEST_P(NameTest, NameIsTrimmedAndAbbreviationTakesCapitalsAndDigits) {
    u_AddOption(GetParam().name, AcceptAll, "x", "d", false);
    EXPECT_EQ(Only().Name, GetParam().stored_name);
    EXPECT_EQ(Only().Abbreviation, GetParam().abbreviation);
}

INSTANTIATE_TEST_SUITE_P(Names, NameTest,
                         ::testing::Values(NameCase{"-Suffix", "-Suffix", "-S"},
                                           NameCase{"-Model", "-Model", "-M"},
                                           NameCase{"-Replace", "-Replace", "-R"},
                                           NameCase{"  -Suffix  ", "-Suffix", "-S"},
                                           NameCase{"-replace", "-replace", "-"},
                                           NameCase{"-X2yZ", "-X2yZ", "-X2Z"},
                                           NameCase{"-Two Words", "-Two Words", "-TW"}));

TEST_F(OptionTableTest, DescriptionIsTrimmedAndBlankOneIsNone) {
    u_AddOption("-A", AcceptAll, "x", "  Says what it does ", false);
    u_AddOption("-B", AcceptAll, "x", "   ", false);
    EXPECT_EQ(u_GetOptionTable()[0].Description, "Says what it does");
    EXPECT_EQ(u_GetOptionTable()[1].Description, "");
}

TEST_F(OptionTableTest, TargetIsStoredAsGiven) {
    u_AddOption("-Flag", &variable_, "1", "", false);
    u_AddOption("-Take", AcceptAll, "x", "", false);
    // An empty target is accepted and kept as std::monostate, which the last check of this test
    // relies on.
    u_AddOption("-None", {}, "x", "", false);
    // std::get throws when the variant holds another alternative, so a target stored as the wrong
    // kind fails the test here.
    EXPECT_EQ(std::get<int*>(u_GetOptionTable()[0].Target), &variable_);
    using HandlerFunction = int (*)(std::span<const std::string>);
    // target<T>() gives null unless the stored callable has exactly the type T, so this also shows
    // that the plain function pointer was stored without a wrapper around it.
    const HandlerFunction* handler =
        std::get<OptionHandler>(u_GetOptionTable()[1].Target).target<HandlerFunction>();
    // Has to stop the test, as the next line dereferences the pointer.
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(*handler, &AcceptAll);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(u_GetOptionTable()[2].Target));
}

// Both entries share name and handler, so their parameter names are what tells the first from the
// second.
TEST_F(OptionTableTest, DuplicatesStayInRegistrationOrder) {
    u_AddOption("-Same", AcceptAll, "first", "", false);
    u_AddOption("-Same", AcceptAll, "second", "", false);
    ASSERT_EQ(u_GetOptionTable().size(), 2u);
    EXPECT_EQ(u_GetOptionTable()[0].ParameterNames, std::vector<std::string>{"first"});
    EXPECT_EQ(u_GetOptionTable()[1].ParameterNames, std::vector<std::string>{"second"});
}

TEST_F(OptionTableTest, ClearEmptiesTableAndNextRegistrationStartsAfresh) {
    u_AddOption("-A", AcceptAll, "x", "", false);
    u_AddOption("-B", &variable_, "2", "", false);
    // Marks the entry as used before clearing, so that a state left over in slot 0 would show up
    // in the final check for 0.
    u_GetOptionTable()[0].State |= OPTION_USED;
    u_ClearOptions();
    EXPECT_TRUE(u_GetOptionTable().empty());
    u_AddOption("-C", AcceptAll, "y", "", false);
    EXPECT_EQ(Only().Name, "-C");
    EXPECT_EQ(Only().State, 0);
}

class OptionFormTest : public OptionTableTest {
  protected:
    // Declared before scoped_, which refers to it: members are built in this order and destroyed
    // in reverse, so the screen exists as long as scoped_ does.
    ScreenConsole screen_{80, 25};
    ScopedConsole scoped_{screen_};
};

TEST_F(OptionFormTest, HandlerOptionShowsBrightCapitalsAndGreyPlaceholders) {
    u_AddOption("-Suffix", AcceptAll, "source", "", false);
    u_PrintOptionForm(Only(), "<<", ">>");
    // Each {n} is one colour selection, made per character of the name even when the colour stays
    // the same. The placeholder is written in one piece in 8, its leading blank included, and 7 is
    // chosen again before the closing text.
    EXPECT_EQ(screen_.ColoredTranscript(), "{7}<<{15}-{15}S{7}u{7}f{7}f{7}i{7}x{8} <source>{7}>>");
    EXPECT_EQ(screen_.CursorRow(), 1);  // no line end
}

TEST_F(OptionFormTest, DigitsAreBrightAndEveryParameterGetsItsPlaceholder) {
    // Two blanks enclose an empty name, so this specification makes three parameters and the form
    // shows " <a> <> <b>".
    u_AddOption("-x2Y", AcceptAll, "a  b", "", false);
    u_PrintOptionForm(Only(), "", "");
    // With empty texts around the form the selections of 7 at both ends remain, so the colour is
    // back at 7 afterwards in this case too.
    EXPECT_EQ(screen_.ColoredTranscript(), "{7}{15}-{7}x{15}2{15}Y{8} <a> <> <b>{7}");
}

TEST_F(OptionFormTest, FlagOptionShowsItsNameAlone) {
    u_AddOption("-Replace", &variable_, "4096", "", false);
    u_PrintOptionForm(Only(), "[", "]");
    // No 8 occurs here: a flag has no parameter names, so the output goes from the last letter
    // straight to the closing text.
    EXPECT_EQ(screen_.ColoredTranscript(), "{7}[{15}-{15}R{7}e{7}p{7}l{7}a{7}c{7}e{7}]");
}

}  // namespace
}  // namespace common
