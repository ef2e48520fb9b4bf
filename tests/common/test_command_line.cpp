// The command-line parser against a small option table: matching, handler
// calls, flag options, and the messages and results of every failure.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/command_line.h"
#include "common/console.h"
#include "common/option_table.h"
#include "common/process_args.h"
#include "common/screen_console.h"
#include "common/string_pool.h"

namespace common {
namespace {

// The handlers are free functions with no fixture to write to, so their log is global and SetUp
// empties it before each test.
std::vector<std::string> g_calls;

// Joins name and values with single spaces, unquoted: "-Suffix" with {"red"} logs "-Suffix red".
void Record(const char* option, std::span<const std::string> params) {
    std::string call = option;
    for (const std::string& param : params) {
        call += ' ';
        call += param;
    }
    g_calls.push_back(call);
}

// Logs a fixed name, not the argument as typed, so the log tells which handler ran: "-s a" gives
// "-Suffix a".
int TakeSuffix(std::span<const std::string> params) {
    Record("-Suffix", params);
    return 0;
}

int TakeAny(std::span<const std::string> params) {
    Record("any", params);
    return 0;
}

// Rejects "bad" with 7 and "two" with 2, a code the parser also uses.
int TakeModel(std::span<const std::string> params) {
    // Logged before the value is judged, so a refused value still shows up in the log.
    Record("-Model", params);
    if (params[0] == "bad")
        return 7;
    if (params[0] == "two")
        return 2;
    return 0;
}

// Appending always keeps a repeated argument as an entry of its own, which the "given twice" cases
// depend on. The caller frees the pool.
StringPool PoolOf(const std::vector<std::string>& args) {
    StringPool pool;
    for (const std::string& arg : args)
        u_PoolAdd(pool, arg, POOL_ALWAYS_APPEND);
    return pool;
}

class CommandLineTest : public ::testing::Test {
  protected:
    // The option table and the process arguments outlive a test, so each starts from a known
    // state. "prog" is what the syntax page shows as PROG.EXE.
    void SetUp() override {
        u_ClearOptions();
        u_SetProcessArgs({"prog"});
        g_calls.clear();
    }
    // The table may still point at `flags_`, which goes away with the fixture, so it is emptied
    // here.
    void TearDown() override {
        u_ClearOptions();
        u_SetProcessArgs({});
    }

    // The order matters: a later test looks entries up by index. For the flag option, "4096" is
    // the value to set and not a parameter's name.
    void RegisterSkinOptions() {
        u_AddOption("-Suffix", TakeSuffix, "source", "Skin suffix", false);
        u_AddOption("-Model", TakeModel, "model", "Model name", false);
        u_AddOption("-Replace", &flags_, "4096", "Always replace", false);
    }

    int Parse(const std::vector<std::string>& args, bool allow_empty = false) {
        StringPool pool = PoolOf(args);
        const int result = u_ParseCommandLine(pool, allow_empty);
        u_FreePool(pool);
        return result;
    }

    // Declared before `scoped_`, so the screen is built first and destroyed last, outliving the
    // object that refers to it.
    ScreenConsole screen_{80, 25};
    ScopedConsole scoped_{screen_};
    int flags_ = 0;
};

// `calls` is compared with the handler log, and `flags` with `flags_`, which starts at 0.
struct ParseCase {
    std::vector<std::string> args;
    int result;
    std::string transcript;
    std::vector<std::string> calls;
    int flags;
};

class ParseCaseTest : public CommandLineTest, public ::testing::WithParamInterface<ParseCase> {};

TEST_P(ParseCaseTest, ResultMessageHandlerCallsAndFlags) {
    RegisterSkinOptions();
    const ParseCase& c = GetParam();
    EXPECT_EQ(Parse(c.args), c.result);
    EXPECT_EQ(screen_.Transcript(), c.transcript);
    EXPECT_EQ(g_calls, c.calls);
    EXPECT_EQ(flags_, c.flags);
}

// Results are plain numbers: 0 success, 1 missing parameters, 2 unknown or repeated, 3 lonely
// argument. Any other nonzero code is the handler's own, and so is the 2 in the last row, where
// only the message tells it from the parser's. Parsing stops at the first failure: after "bad",
// "-Replace" leaves the flags at 0. An empty string counts as a missing parameter.
INSTANTIATE_TEST_SUITE_P(
    Arguments, ParseCaseTest,
    ::testing::Values(
        ParseCase{{"-Suffix", "red", "-Model", "thug", "-Replace"},
                  0,
                  "",
                  {"-Suffix red", "-Model thug"},
                  4096},
        // Names with case ignored, abbreviations in either case.
        ParseCase{{"-suffix", "a", "-MODEL", "b"}, 0, "", {"-Suffix a", "-Model b"}, 0},
        ParseCase{{"-s", "a", "-M", "b", "-r"}, 0, "", {"-Suffix a", "-Model b"}, 4096},
        ParseCase{{"-S", "Red "}, 0, "", {"-Suffix Red "}, 0},
        // Neither the name nor the abbreviation.
        ParseCase{{"-Su", "a"}, 2, "Parameter unknown: \"-Su\"\n", {}, 0},
        ParseCase{{"-Replac"}, 2, "Parameter unknown: \"-Replac\"\n", {}, 0},
        // Parameters are taken as they stand, even "-Model".
        ParseCase{{"-Suffix", "-Model"}, 0, "", {"-Suffix -Model"}, 0},
        ParseCase{{"-Suffix", "-Model", "-Model", "x"}, 0, "", {"-Suffix -Model", "-Model x"}, 0},
        // A second occurrence is refused, with the same code as an unknown
        // one, once the first has been processed.
        ParseCase{
            {"-Suffix", "a", "-S", "b"}, 2, "Parameter given twice: \"-S\"\n", {"-Suffix a"}, 0},
        ParseCase{{"-Replace", "-REPLACE"}, 2, "Parameter given twice: \"-REPLACE\"\n", {}, 4096},
        // Arguments that are no option at all.
        ParseCase{{"red"}, 3, "Lonely argument: \"red\"\n", {}, 0},
        ParseCase{
            {"-Suffix", "a", "b", "-Replace"}, 3, "Lonely argument: \"b\"\n", {"-Suffix a"}, 0},
        // Missing parameters: no line end; the earlier handler has run.
        ParseCase{{"-Suffix"}, 1, "Missing parameters: \"-Suffix <source>\"", {}, 0},
        ParseCase{{"-Suffix", "a", "-Model"},
                  1,
                  "Missing parameters: \"-Model <model>\"",
                  {"-Suffix a"},
                  0},
        ParseCase{{"-Suffix", ""}, 1, "Missing parameters: \"-Suffix <source>\"", {}, 0},
        // Rejected values: the registered name, and the handler's own code.
        ParseCase{
            {"-m", "bad", "-Replace"}, 7, "-Model, value unknown/invalid\n", {"-Model bad"}, 0},
        ParseCase{{"-Model", "two"}, 2, "-Model, value unknown/invalid\n", {"-Model two"}, 0}));

// The message spells out the registered name although "-s" was typed. The dash and the
// abbreviation letter are in colour 15, the other letters in 7 and the parameter in 8. With no
// line end, the cursor stays on row 1.
TEST_F(CommandLineTest, MissingParametersShowsRegisteredFormInColours) {
    RegisterSkinOptions();
    EXPECT_EQ(Parse({"-s"}), PARSE_MISSING_PARAMETERS);
    EXPECT_EQ(screen_.ColoredTranscript(),
              "{7}Missing parameters: \"{15}-{15}S{7}u{7}f{7}f{7}i{7}x{8} <source>{7}\"{7}");
    EXPECT_EQ(screen_.CursorRow(), 1);
    EXPECT_EQ(screen_.CurrentColor(), 7);
}

TEST_F(CommandLineTest, FlagOptionOrsItsValueIntoTheVariable) {
    RegisterSkinOptions();
    // Bits set beforehand must survive: 0x11 | 4096 is 0x1011, while a plain assignment would
    // leave 4096.
    flags_ = 0x11;
    EXPECT_EQ(Parse({"-Replace"}), PARSE_OK);
    EXPECT_EQ(flags_, 0x11 | 4096);
}

TEST_F(CommandLineTest, EmptyCommandLineShowsSyntaxUnlessAllowed) {
    RegisterSkinOptions();
    // The allowed case runs first, while the screen is still blank; the syntax page from the
    // second call then starts on row 1.
    EXPECT_EQ(Parse({}, true), PARSE_OK);
    EXPECT_EQ(screen_.Transcript(), "");
    EXPECT_EQ(screen_.WaitCount(), 0);

    EXPECT_EQ(Parse({}, false), PARSE_EMPTY_COMMAND_LINE);
    EXPECT_EQ(screen_.Line(1), "Syntax: PROG.EXE [Commands]");
    EXPECT_EQ(screen_.Line(3), "   -Suffix <source> Skin suffix");
    EXPECT_EQ(screen_.WaitCount(), 1);
}

// "-Help" has no target at all, and "-Wrong" pairs a handler with a numeric value. Both end the
// parse, so the valid "-Suffix x" behind them never reaches its handler.
TEST_F(CommandLineTest, OptionWithoutUsableTargetShowsSyntaxAndStops) {
    u_AddOption("-Help", {}, "", "Shows this", false);
    u_AddOption("-Wrong", TakeSuffix, "1", "Flag aimed at a handler", false);
    u_AddOption("-Suffix", TakeSuffix, "source", "Skin suffix", false);
    for (const char* option : {"-Help", "-W"}) {
        // Assigns a blank screen to the same object, so `scoped_` still refers to it and the wait
        // count starts again from 0.
        screen_ = ScreenConsole(80, 25);
        EXPECT_EQ(Parse({option, "-Suffix", "x"}), PARSE_MISSING_PARAMETERS) << option;
        EXPECT_EQ(screen_.Line(1), "Syntax: PROG.EXE [Commands]") << option;
        EXPECT_EQ(screen_.WaitCount(), 1) << option;
    }
    EXPECT_TRUE(g_calls.empty());
}

// An empty parameter text means the option takes nothing, so "-Model" is matched as the next
// option instead of being consumed as a value.
TEST_F(CommandLineTest, HandlerWithoutParametersUsesOnlyItsOwnArgument) {
    u_AddOption("-Go", TakeAny, "", "", false);
    u_AddOption("-Model", TakeModel, "model", "", false);
    EXPECT_EQ(Parse({"-Go", "-Model", "x"}), PARSE_OK);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"any", "-Model x"}));
}

TEST_F(CommandLineTest, RejectedOptionWithoutParametersAsFirstArgument) {
    // Returns 9 only for an empty span, so the result also proves that no parameter was passed.
    u_AddOption(
        "-No", [](std::span<const std::string> params) { return params.empty() ? 9 : 0; }, "", "",
        false);
    EXPECT_EQ(Parse({"-No"}), 9);
    EXPECT_EQ(screen_.Transcript(), "-No, value unknown/invalid\n");
}

TEST_F(CommandLineTest, HandlerReceivesEveryParameterInOrder) {
    // A space separates parameter names, so "w h" asks for two values. "-Grid" finds only one
    // left, and its handler is not called with a partial set.
    u_AddOption("-Size", TakeAny, "w h", "", false);
    u_AddOption("-Grid", TakeAny, "w h", "", false);
    EXPECT_EQ(Parse({"-Size", "3", "4", "-Grid", "5"}), PARSE_MISSING_PARAMETERS);
    EXPECT_EQ(g_calls, std::vector<std::string>{"any 3 4"});
    EXPECT_EQ(screen_.Transcript(), "Missing parameters: \"-Grid <w> <h>\"");
}

TEST_F(CommandLineTest, SharedAbbreviationSelectsFirstUnusedEntry) {
    u_AddOption("-Alpha", TakeSuffix, "a", "", false);
    u_AddOption("-Apex", TakeModel, "a", "", false);
    // "-A" fits both entries. The first use takes -Alpha, the second skips it as used and takes
    // -Apex, and the third finds both used and is reported as a repeat.
    EXPECT_EQ(Parse({"-A", "1", "-a", "2", "-A", "3"}), PARSE_UNKNOWN_PARAMETER);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"-Suffix 1", "-Model 2"}));
    EXPECT_EQ(screen_.Transcript(), "Parameter given twice: \"-A\"\n");
}

// The last argument of u_AddOption lets a handler option match again. A flag option is used up
// after one match even when it is true. Setting the bit twice would give 2 as well, so the result
// and message are what show the refusal.
TEST_F(CommandLineTest, RepeatableHandlerOptionMatchesAgainButFlagOptionDoesNot) {
    u_AddOption("-Add", TakeAny, "x", "", true);
    u_AddOption("-Loud", &flags_, "2", "", true);
    EXPECT_EQ(Parse({"-Add", "1", "-Add", "2", "-Loud", "-Loud"}), PARSE_UNKNOWN_PARAMETER);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"any 1", "any 2"}));
    EXPECT_EQ(flags_, 2);
    EXPECT_EQ(screen_.Transcript(), "Parameter given twice: \"-Loud\"\n");
}

TEST_F(CommandLineTest, SuccessfulParseMarksOptionsUsedAndPrintsNothing) {
    RegisterSkinOptions();
    EXPECT_EQ(Parse({"-Model", "x"}), PARSE_OK);
    EXPECT_EQ(screen_.Transcript(), "");
    // Entries stand in the order they were registered, so index 1 is "-Model", the one option
    // given.
    const OptionTable& table = u_GetOptionTable();
    EXPECT_FALSE(table[0].IsUsed());
    EXPECT_TRUE(table[1].IsUsed());
    EXPECT_FALSE(table[2].IsUsed());
}

}  // namespace
}  // namespace common
