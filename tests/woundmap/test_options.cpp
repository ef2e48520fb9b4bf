// woundmap's front end: its option registrations and syntax screen, the
// suffix and model handlers, and s_Main up to the required-option checks.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "common/console.h"
#include "common/option_table.h"
#include "common/process_args.h"
#include "common/replace_flags.h"
#include "common/screen_console.h"
#include "woundmap/options.h"
#include "woundmap/s_main.h"

namespace woundmap {
namespace {

using common::OptionEntry;
using common::u_GetOptionTable;

// Whole transcripts are compared against this text followed by the failure line, so its wording
// and the blank line at its end both count.
constexpr const char* BANNER =
    "Woundmap, version 0.2\nSkin and archive tools for PAK-based game data\n"
    "A hundred bucks to whoever recognizes the layout I'm shamelessly ripping off.\n\n";

// Each test ends the way the program does: the table is cleared while the
// job its handlers are bound to still exists.
class WoundmapFrontEndTest : public ::testing::Test {
  protected:
    // The option table is shared by the whole process, and entries left in it would shift the
    // indexes the tests use.
    void SetUp() override { common::u_ClearOptions(); }
    // This runs before the fixture's members are destroyed, so the table lets go of its pointers
    // into job_ while job_ is alive. The arguments are emptied too, so that no later test reads
    // them.
    void TearDown() override {
        common::u_ClearOptions();
        common::u_SetProcessArgs({});
    }

    // s_Main reads its arguments from the process-wide list, not from parameters, so the program's
    // path goes in first, where argv[0] would be. A case therefore lists only what follows the
    // program name.
    int RunMain(std::vector<std::string> args) {
        args.insert(args.begin(), "/usr/games/woundmap");
        common::u_SetProcessArgs(std::move(args));
        return s_Main(job_);
    }

    // Calls the handler the table holds for an entry.
    static int CallHandler(const OptionEntry& entry, const std::string& value) {
        // Target holds either a handler or an int pointer. Calling this for a flag entry makes
        // std::get throw, which fails the test.
        const std::vector<std::string> params{value};
        return std::get<common::OptionHandler>(entry.Target)(params);
    }

    SkinJob job_;
    common::ScreenConsole screen_{0, 25};
    // Declared after screen_ because it is built from it, and so it is also destroyed first.
    common::ScopedConsole scoped_{screen_};
};

TEST_F(WoundmapFrontEndTest, RegistersSevenOptionsInOrderBoundToTheJob) {
    s_RegisterOptions(job_);
    const common::OptionTable& table = u_GetOptionTable();
    // An assertion that ends the test, since the indexing below needs all seven entries.
    ASSERT_EQ(table.size(), 7u);

    EXPECT_EQ(table[0].Name, "-Suffix");
    EXPECT_EQ(table[0].Abbreviation, "-S");
    EXPECT_EQ(table[0].ParameterNames, std::vector<std::string>{"source"});
    EXPECT_EQ(table[0].Description, "Skin suffix (the part after the underscore)");
    EXPECT_EQ(CallHandler(table[0], " Red "), 0);
    EXPECT_EQ(job_.SkinSuffix, "red");
    // Each handler must write its own field only, so the other field is checked after each call.
    EXPECT_EQ(job_.ModelName, std::nullopt);

    EXPECT_EQ(table[1].Name, "-Model");
    EXPECT_EQ(table[1].Abbreviation, "-M");
    EXPECT_EQ(table[1].ParameterNames, std::vector<std::string>{"model"});
    EXPECT_EQ(table[1].Description, "Model name (bitch|thug|runt)");
    EXPECT_EQ(CallHandler(table[1], "THUG"), 0);
    EXPECT_EQ(job_.ModelName, "thug");
    EXPECT_EQ(job_.SkinSuffix, "red");

    EXPECT_EQ(table[2].Name, "-Replace");
    EXPECT_EQ(table[2].Abbreviation, "-R");
    EXPECT_TRUE(table[2].IsFlag());
    EXPECT_EQ(table[2].CountOrValue, common::REPLACE_ALWAYS);
    EXPECT_EQ(table[2].Description, "Always replace existing files");
    // Comparing addresses proves that the flag is bound to this field of this very job, not merely
    // to one with an equal value.
    EXPECT_EQ(std::get<int*>(table[2].Target), &job_.ReplaceFlags);

    EXPECT_EQ(table[3].Name, "-Fit");
    EXPECT_EQ(table[3].Abbreviation, "-F");
    EXPECT_TRUE(table[3].IsFlag());
    // Any non-zero value will do for this flag and those below it, while -Replace must carry
    // exactly REPLACE_ALWAYS.
    EXPECT_NE(table[3].CountOrValue, 0);
    EXPECT_EQ(table[3].Description, "Scale templates to the size of the base image");
    EXPECT_EQ(std::get<int*>(table[3].Target), &job_.FitTemplates);

    EXPECT_EQ(table[4].Name, "-Preview");
    EXPECT_EQ(table[4].Abbreviation, "-P");
    EXPECT_TRUE(table[4].IsFlag());
    EXPECT_NE(table[4].CountOrValue, 0);
    EXPECT_EQ(table[4].Description, "Also write <source>_preview.png, a picture of the skin");
    EXPECT_EQ(std::get<int*>(table[4].Target), &job_.PreviewSheet);

    EXPECT_EQ(table[5].Name, "-All");
    EXPECT_EQ(table[5].Abbreviation, "-A");
    EXPECT_TRUE(table[5].IsFlag());
    EXPECT_NE(table[5].CountOrValue, 0);
    EXPECT_EQ(table[5].Description, "Every skin in the current folder, in place of -Suffix");
    EXPECT_EQ(std::get<int*>(table[5].Target), &job_.AllSkins);

    EXPECT_EQ(table[6].Name, "-Quiet");
    EXPECT_EQ(table[6].Abbreviation, "-Q");
    EXPECT_TRUE(table[6].IsFlag());
    EXPECT_NE(table[6].CountOrValue, 0);
    EXPECT_EQ(table[6].Description, "Print only problems and questions");
    EXPECT_EQ(std::get<int*>(table[6].Target), &job_.Quiet);

    for (const OptionEntry& entry : table)
        EXPECT_FALSE(entry.IsRepeatable()) << entry.Name;
}

TEST_F(WoundmapFrontEndTest, BareCommandLineShowsBannerAndSyntaxScreen) {
    // Installed over the fixture's console, so the output goes to this one, which is 80 columns
    // wide, until the end of the test.
    common::ScreenConsole wide(80, 25);
    common::ScopedConsole scoped(wide);
    EXPECT_EQ(RunMain({}), 255);
    EXPECT_EQ(wide.Line(6), "Syntax: WOUNDMAP.EXE [Commands]");
    EXPECT_EQ(wide.Line(7), "");
    EXPECT_EQ(wide.Line(8), "   -Suffix <source> Skin suffix (the part after the underscore)");
    EXPECT_EQ(wide.Line(9), "   -Model <model>   Model name (bitch|thug|runt)");
    EXPECT_EQ(wide.Line(10), "   -Replace         Always replace existing files");
    EXPECT_EQ(wide.Line(11), "   -Fit             Scale templates to the size of the base image");
    EXPECT_EQ(wide.Line(12), "   -Preview         Also write <source>_preview.png, a picture of the skin");
    EXPECT_EQ(wide.Line(13), "   -All             Every skin in the current folder, in place of -Suffix");
    EXPECT_EQ(wide.Line(14), "   -Quiet           Print only problems and questions");
    EXPECT_EQ(wide.Line(15), "");
    const std::string& colored = wide.ColoredTranscript();
    // A number in braces is the colour set before the text after it. The characters of the
    // abbreviation, here -S, are in 15, the other letters in 7 and the parameter in 8. No spaces
    // stand before the description, because a tab moves the cursor there without printing.
    EXPECT_NE(colored.find("{7}   {15}-{15}S{7}u{7}f{7}f{7}i{7}x{8} <source>{7}{15}Skin suffix"),
              std::string::npos);
    EXPECT_NE(colored.find("{7}   {15}-{15}M{7}o{7}d{7}e{7}l{8} <model>{7}{15}Model name"),
              std::string::npos);
    EXPECT_NE(colored.find("{7}   {15}-{15}R{7}e{7}p{7}l{7}a{7}c{7}e{7}{15}Always replace"),
              std::string::npos);
    EXPECT_NE(colored.find("{7}   {15}-{15}F{7}i{7}t{7}{15}Scale templates"), std::string::npos);
    EXPECT_NE(colored.find("{7}   {15}-{15}P{7}r{7}e{7}v{7}i{7}e{7}w{7}{15}Also write"),
              std::string::npos);
    EXPECT_NE(colored.find("{7}   {15}-{15}A{7}l{7}l{7}{15}Every skin"), std::string::npos);
    EXPECT_EQ(wide.ColorAt(8, 21), 15);
    // Columns count from 1: three spaces and -Replace fill columns 1 to 11, the tab skips 12 to
    // 20, and the description starts at 21. A skipped cell has no colour, hence -1.
    EXPECT_EQ(wide.ColorAt(10, 20), -1);  // passed over by the tab
    EXPECT_EQ(wide.ColorAt(11, 21), 15);
    EXPECT_EQ(wide.CurrentColor(), 7);
    EXPECT_EQ(wide.WaitCount(), 1);
}

// An empty `stored` means that the handler accepts the value but leaves the field without one.
struct HandlerCase {
    const char* value;
    std::optional<std::string> stored;
};

class SuffixModelHandlerTest : public WoundmapFrontEndTest,
                               public ::testing::WithParamInterface<HandlerCase> {};

TEST_P(SuffixModelHandlerTest, StoreTrimmedLoweredValueOrNone) {
    // Storing "old" first shows that a blank value clears the field and does not just leave it
    // alone.
    const std::vector<std::string> earlier{"old"};
    const std::vector<std::string> params{GetParam().value};
    ASSERT_EQ(s_SetSuffix(job_, earlier), 0);
    ASSERT_EQ(s_SetModel(job_, earlier), 0);
    EXPECT_EQ(s_SetSuffix(job_, params), 0);
    EXPECT_EQ(s_SetModel(job_, params), 0);
    EXPECT_EQ(job_.SkinSuffix, GetParam().stored);
    EXPECT_EQ(job_.ModelName, GetParam().stored);
}

// Only spaces are trimmed, so the tab stays, and only ASCII letters are lowered, so the byte C4
// stays as it is. "nobody" is stored too: the handlers do not check a model against the known
// names.
INSTANTIATE_TEST_SUITE_P(
    Values, SuffixModelHandlerTest,
    ::testing::Values(HandlerCase{"red", "red"}, HandlerCase{"Red", "red"},
                      HandlerCase{"  THUG  ", "thug"}, HandlerCase{"Two Words", "two words"},
                      HandlerCase{"\tTab", "\ttab"}, HandlerCase{"\xC4Z", "\xC4z"},
                      HandlerCase{"nobody", "nobody"}, HandlerCase{"   ", std::nullopt},
                      HandlerCase{"", std::nullopt}));

// A folder separator anywhere in the value would let the names built from
// it reach other folders.
class FolderSeparatorTest : public WoundmapFrontEndTest,
                            public ::testing::WithParamInterface<const char*> {};

// A refusal differs from a blank value: the handler returns non-zero and leaves the field
// untouched.
TEST_P(FolderSeparatorTest, HandlersRefuseTheValueAndKeepTheOldOne) {
    const std::vector<std::string> earlier{"old"};
    const std::vector<std::string> params{GetParam()};
    ASSERT_EQ(s_SetSuffix(job_, earlier), 0);
    ASSERT_EQ(s_SetModel(job_, earlier), 0);
    EXPECT_NE(s_SetSuffix(job_, params), 0);
    EXPECT_NE(s_SetModel(job_, params), 0);
    EXPECT_EQ(job_.SkinSuffix, "old");
    EXPECT_EQ(job_.ModelName, "old");
}

// Both kinds of slash are refused whatever the system, also at the end of a value or behind a
// space that trimming would remove.
INSTANTIATE_TEST_SUITE_P(Values, FolderSeparatorTest,
                         ::testing::Values("/../../x", "a/b", "red/", " /", "..\\x", "C:\\skins",
                                           "back\\"));

struct MainCase {
    std::vector<std::string> args;
    std::string after_banner;
};

class WoundmapMainTest : public WoundmapFrontEndTest,
                         public ::testing::WithParamInterface<MainCase> {};

TEST_P(WoundmapMainTest, FailsWith255BeforeAnyWork) {
    EXPECT_EQ(RunMain(GetParam().args), 255);
    // Comparing the whole transcript also proves that nothing else was printed, before or after
    // the message.
    EXPECT_EQ(screen_.Transcript(), BANNER + GetParam().after_banner);
}

// With several things missing, the suffix is reported before the model, as for -Replace alone;
// with -All only the model is still required. -All and -Suffix clash in either order, and even a
// blank suffix counts as given, although it stores nothing. Names match in any case, but "-Su"
// shows that a shortened name other than the abbreviation is unknown. The message for missing
// parameters ends without a newline.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, WoundmapMainTest,
    ::testing::Values(
        MainCase{{"-Replace"}, "Suffix unspecified\n"},
        MainCase{{"-Model", "thug"}, "Suffix unspecified\n"},
        MainCase{{"-Suffix", "   ", "-Model", "thug"}, "Suffix unspecified\n"},
        MainCase{{"-Suffix", "red"}, "Model unspecified\n"},
        MainCase{{"-S", "red", "-M", " "}, "Model unspecified\n"},
        MainCase{{"-Suffix", "red", "-Model"}, "Missing parameters: \"-Model <model>\""},
        MainCase{{"-Suffix", "a", "-Suffix", "b"}, "Parameter given twice: \"-Suffix\"\n"},
        MainCase{{"-Su", "red"}, "Parameter unknown: \"-Su\"\n"},
        MainCase{{"thug"}, "Lonely argument: \"thug\"\nDid you mean: woundmap -Suffix thug\n"},
        MainCase{{"-Suffix", "/../../x", "-Model", "thug"}, "-Suffix, value unknown/invalid\n"},
        MainCase{{"-Suffix", "red", "-M", "..\\thug"}, "-Model, value unknown/invalid\n"},
        MainCase{{"-All", "-Suffix", "red", "-Model", "thug"},
                 "-All and -Suffix cannot be given together\n"},
        MainCase{{"-S", "red", "-M", "thug", "-A"}, "-All and -Suffix cannot be given together\n"},
        MainCase{{"-a", "-s", "  ", "-m", "thug"}, "-All and -Suffix cannot be given together\n"},
        MainCase{{"-All", "-Preview"}, "Model unspecified\n"},
        MainCase{{"-All", "-All", "-Model", "thug"}, "Parameter given twice: \"-All\"\n"}));

// The run fails for want of a model, yet the job keeps what was parsed before that check.
TEST_F(WoundmapFrontEndTest, OptionValuesAreStoredInTheJobDuringTheParse) {
    EXPECT_EQ(RunMain({"-Replace", "-Suffix", " Red "}), 255);
    EXPECT_EQ(job_.SkinSuffix, "red");
    EXPECT_EQ(job_.ModelName, std::nullopt);
    EXPECT_EQ(job_.ReplaceFlags, common::REPLACE_ALWAYS);
}

}  // namespace
}  // namespace woundmap
