// twinfold's front end: "-Source" and its handler, the syntax screen, the
// "No PAK specified" check and p_Main's exit status up to the fold.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "common/console.h"
#include "common/option_table.h"
#include "common/process_args.h"
#include "common/screen_console.h"
#include "support/scratch_dir.h"
#include "twinfold/front_end.h"
#include "twinfold/shrink_pak.h"

namespace twinfold {
namespace {

// Ends in an empty line, so the text a test expects after it starts on a line of its own.
constexpr const char* BANNER =
    "Twinfold, version 0.1\nSkin and archive tools for PAK-based game data\n"
    "A hundred bucks to whoever recognizes the layout I'm shamelessly ripping off.\n\n";

class TwinfoldFrontEndTest : public ::testing::Test {
  protected:
    // The option table is shared by the whole process, so it is emptied before a test as well as
    // after it.
    void SetUp() override { common::u_ClearOptions(); }
    // Registered options point into job_, so the table is cleared here, while the fixture and its
    // job_ still exist.
    void TearDown() override {
        common::u_ClearOptions();
        common::u_SetProcessArgs({});
    }

    // Puts a program path in front of `args`, as a real command line has one, and runs p_Main on
    // job_, so a test can look at the job afterwards.
    int RunMain(std::vector<std::string> args) {
        args.insert(args.begin(), "C:\\TOOLS\\twinfold.exe");
        common::u_SetProcessArgs(std::move(args));
        return p_Main(job_);
    }

    FoldJob job_;
    // Must be declared before scoped_, which refers to it: members are built in this order and
    // destroyed in reverse, so the redirection ends before the screen goes.
    common::ScreenConsole screen_{0, 25};
    common::ScopedConsole scoped_{screen_};
};

TEST_F(TwinfoldFrontEndTest, RegistersSourceListAndQuietBoundToTheJob) {
    p_RegisterOptions(job_);
    const common::OptionTable& table = common::u_GetOptionTable();
    ASSERT_EQ(table.size(), 3u);
    EXPECT_EQ(table[0].Name, "-Source");
    EXPECT_EQ(table[0].Abbreviation, "-S");
    EXPECT_EQ(table[0].ParameterNames, std::vector<std::string>{"source"});
    EXPECT_EQ(table[0].CountOrValue, 1);
    EXPECT_EQ(table[0].Description, "Source PAK file");
    EXPECT_EQ(table[0].State, 0);
    const std::vector<std::string> params{" Data "};
    // Calling the stored handler shows that it is bound to this job_: " Data " arrives there
    // trimmed, lowered and completed.
    EXPECT_EQ(std::get<common::OptionHandler>(table[0].Target)(params), 0);
    EXPECT_EQ(job_.SourceName, "data.pak");

    EXPECT_EQ(table[1].Name, "-List");
    EXPECT_EQ(table[1].Abbreviation, "-L");
    EXPECT_TRUE(table[1].IsFlag());
    EXPECT_NE(table[1].CountOrValue, 0);
    EXPECT_EQ(table[1].Description, "Show what folding would do, write nothing");
    EXPECT_EQ(std::get<int*>(table[1].Target), &job_.ListOnly);
    EXPECT_FALSE(table[1].IsRepeatable());

    EXPECT_EQ(table[2].Name, "-Quiet");
    EXPECT_EQ(table[2].Abbreviation, "-Q");
    EXPECT_TRUE(table[2].IsFlag());
    EXPECT_NE(table[2].CountOrValue, 0);
    EXPECT_EQ(table[2].Description, "Print only problems and the summary");
    EXPECT_EQ(std::get<int*>(table[2].Target), &job_.Quiet);
}

TEST_F(TwinfoldFrontEndTest, BareCommandLineShowsBannerAndSyntaxScreen) {
    // Takes over from the fixture's screen_, because the checks below read lines and colours at
    // positions on an 80-column screen.
    common::ScreenConsole wide(80, 25);
    common::ScopedConsole scoped(wide);
    EXPECT_EQ(RunMain({}), 255);
    EXPECT_EQ(wide.Line(2), std::string(21, ' ') + "Twinfold, version 0.1");
    EXPECT_EQ(wide.Line(6), "Syntax: TWINFOLD.EXE [Commands]");
    EXPECT_EQ(wide.Line(8), "   -Source <source> Source PAK file");
    EXPECT_EQ(wide.Line(9), "   -List            Show what folding would do, write nothing");
    EXPECT_EQ(wide.Line(10), "   -Quiet           Print only problems and the summary");
    EXPECT_EQ(wide.Line(11), "");
    // Numbers in braces are colours. "-S", the abbreviation, is bright (15) inside the full name,
    // and no spaces stand between "<source>" and the description, so the gap seen on the screen
    // line is not printed as spaces.
    EXPECT_NE(wide.ColoredTranscript().find(
                  "\n{7}   {15}-{15}S{7}o{7}u{7}r{7}c{7}e{8} <source>{7}{15}Source PAK file\n{7}"),
              std::string::npos);
    EXPECT_NE(wide.ColoredTranscript().find("\n{7}   {15}-{15}L{7}i{7}s{7}t{7}{15}Show what"),
              std::string::npos);
    // Descriptions start after 20 characters: 3 of indent, 16 for "-Source <source>" and a space.
    // "-List" is padded to the same column.
    EXPECT_EQ(wide.ColorAt(8, 21), 15);
    EXPECT_EQ(wide.ColorAt(9, 21), 15);
    EXPECT_EQ(wide.WaitCount(), 1);
}

struct SourceCase {
    const char* value;
    const char* stored;
    const char* typed;  // the name looked for: as typed, completed alike
};

class SetSourceTest : public TwinfoldFrontEndTest,
                      public ::testing::WithParamInterface<SourceCase> {};

TEST_P(SetSourceTest, StoresTrimmedLoweredNameEndingInPakAndItsSpellingAsTyped) {
    // The earlier name makes sure that every row, the empty ones included, really replaces what
    // the job held. The handler itself accepts a second call; refusing a repeated -Source happens
    // before it is reached.
    const std::vector<std::string> earlier{"earlier"};
    ASSERT_EQ(p_SetSource(job_, earlier), 0);
    const std::vector<std::string> params{GetParam().value};
    EXPECT_EQ(p_SetSource(job_, params), 0);
    EXPECT_EQ(job_.SourceName, GetParam().stored);
    EXPECT_EQ(job_.SourceAsTyped, GetParam().typed);
}

// ".pak" is added unless the name already ends in it in any letter case: "DATA.PAK" stays as it
// is, "x.pak.bak" and "pak" gain it, and a blank name becomes just ".pak". Blanks around the name
// go from both spellings, while capitals survive in the typed one.
INSTANTIATE_TEST_SUITE_P(
    Names, SetSourceTest,
    ::testing::Values(SourceCase{"Data", "data.pak", "Data.pak"},
                      SourceCase{"DATA.PAK", "data.pak", "DATA.PAK"},
                      SourceCase{"x.pak.bak", "x.pak.bak.pak", "x.pak.bak.pak"},
                      SourceCase{"  Pak0 ", "pak0.pak", "Pak0.pak"},
                      SourceCase{"dir/A.Pak", "dir/a.pak", "dir/A.Pak"},
                      SourceCase{"pak", "pak.pak", "pak.pak"}, SourceCase{".pak", ".pak", ".pak"},
                      SourceCase{"ab", "ab.pak", "ab.pak"}, SourceCase{"   ", ".pak", ".pak"},
                      SourceCase{"", ".pak", ".pak"}));

// Calls p_ShrinkSource directly on a job without a source, so no banner precedes the message.
TEST_F(TwinfoldFrontEndTest, NoSourceAfterSuccessfulParseIsReported) {
    EXPECT_EQ(p_ShrinkSource(job_), 255);
    EXPECT_EQ(screen_.Transcript(), "No PAK specified\n");
}

struct MainCase {
    std::vector<std::string> args;
    // Compared with the whole rest of the transcript, so a missing or extra newline fails the
    // test.
    std::string after_banner;
};

class TwinfoldMainTest : public TwinfoldFrontEndTest,
                         public ::testing::WithParamInterface<MainCase> {};

TEST_P(TwinfoldMainTest, CommandLineErrorsExitWith255) {
    EXPECT_EQ(RunMain(GetParam().args), 255);
    EXPECT_EQ(screen_.Transcript(), BANNER + GetParam().after_banner);
}

// "-S" and "-source" count as the same option, and the message repeats the spelling of the second
// one.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, TwinfoldMainTest,
    ::testing::Values(MainCase{{"-Source"}, "Missing parameters: \"-Source <source>\""},
                      MainCase{{"-S", "a", "-source", "b"}, "Parameter given twice: \"-source\"\n"},
                      MainCase{{"pak0"},
                               "Lonely argument: \"pak0\"\n"
                               "Did you mean: twinfold -Source pak0\n"},
                      MainCase{{"-Src", "x"}, "Parameter unknown: \"-Src\"\n"}));

// The first name is stored before the repeat is met, so the job keeps it although the run fails.
TEST_F(TwinfoldFrontEndTest, SecondSourceDoesNotReplaceTheFirst) {
    EXPECT_EQ(RunMain({"-Source", "First", "-Source", "second"}), 255);
    EXPECT_EQ(job_.SourceName, "first.pak");
}

// The fold itself is tested on its own; here only that p_Main hands it the
// stored name and passes its status on. Runs in a scratch directory, so the
// named archive does not exist whatever the fold makes of that.
class HandOverTest : public TwinfoldFrontEndTest {
  protected:
    void SetUp() override {
        TwinfoldFrontEndTest::SetUp();
        scratch_.emplace();
    }
    void TearDown() override {
        // Lists the current directory, so this has to come before the reset, which makes the
        // previous directory current again and removes this one.
        EXPECT_TRUE(test_support::FolderEntries().empty())
            << "the scratch directory should be left empty";
        scratch_.reset();
        TwinfoldFrontEndTest::TearDown();
    }

    // Optional, so that the change of directory happens in SetUp and is undone in TearDown rather
    // than with the fixture's construction and destruction.
    std::optional<test_support::ScratchDir> scratch_;
};

TEST_F(HandOverTest, MainPassesStoredNameToFoldAndReturnsItsStatus) {
    // The direct call supplies the expected status and output, so the test fixes neither. A second
    // console then records the run through p_Main, keeping the two transcripts apart; " MISSING "
    // has to reach the fold as "missing.pak".
    const int direct_status = p_ShrinkPAK("missing.pak");
    const std::string direct_output = screen_.Transcript();
    common::ScreenConsole screen(0, 25);
    common::ScopedConsole scoped(screen);

    EXPECT_EQ(RunMain({"-Source", " MISSING "}), direct_status);
    EXPECT_EQ(screen.Transcript(), BANNER + direct_output);
}

}  // namespace
}  // namespace twinfold
