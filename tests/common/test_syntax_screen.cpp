// The syntax screen as the user sees it: heading, one line per option with
// its coloured form, descriptions in their own column, and the key wait.

#include <gtest/gtest.h>

#include <string>

#include "common/console.h"
#include "common/option_table.h"
#include "common/process_args.h"
#include "common/screen_console.h"
#include "common/syntax_screen.h"

namespace common {
namespace {

// Prints the syntax screen into an in-memory console and checks it cell by cell: text, colours,
// cursor and the number of key waits. u_PrintSyntax takes no arguments and draws on the option
// table and the process arguments, so the fixture sets both up before a test and resets both after
// it. Each test registers its options, prints once and reads the rows back; row 1 is the heading,
// row 2 is empty and options start at row 3. AcceptAll only fills the handler's place.
int AcceptAll(std::span<const std::string>) {
    return 0;
}

// One character per cell: '.' never coloured, '7', '8', 'F' for 15.
std::string ColorsOfRow(const ScreenConsole& screen, int row, int columns) {
    std::string colors;
    // Rows and columns of the screen count from 1.
    for (int column = 1; column <= columns; ++column) {
        switch (screen.ColorAt(row, column)) {
            case -1:
                colors += '.';
                break;
            case 7:
                colors += '7';
                break;
            case 8:
                colors += '8';
                break;
            case 15:
                colors += 'F';
                break;
            // Any other colour shows as '?' in the compared string, so it cannot pass for an
            // expected one.
            default:
                colors += '?';
                break;
        }
    }
    return colors;
}

class SyntaxScreenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        u_ClearOptions();
        // Tests that set no arguments of their own get the heading for PROG.EXE from this path.
        u_SetProcessArgs({"/opt/tools/prog"});
    }
    void TearDown() override {
        u_ClearOptions();
        u_SetProcessArgs({});
    }

    // Must stay above scoped_, which holds on to it until the fixture is destroyed.
    ScreenConsole screen_{80, 25};
    ScopedConsole scoped_{screen_};
    int flags_ = 0;
};

struct HeadingCase {
    const char* argument0;
    const char* heading;
};

class HeadingTest : public SyntaxScreenTest, public ::testing::WithParamInterface<HeadingCase> {};

TEST_P(HeadingTest, HeadingNamesTheProgramFileInCapitalsWithExe) {
    // Replaces the argument from SetUp; the heading is built when u_PrintSyntax runs.
    u_SetProcessArgs({GetParam().argument0});
    u_PrintSyntax();
    EXPECT_EQ(screen_.Line(1), GetParam().heading);
    EXPECT_EQ(screen_.ColorAt(1, 1), -1);  // no colour is chosen before the heading
}

// The name starts after the last separator of either kind, and one ".exe" at the end, in any case,
// is dropped before ".EXE" is added: "Twin.Exe" gives "TWIN.EXE". "skin.exe.bak" does not end that
// way and so keeps everything.
INSTANTIATE_TEST_SUITE_P(
    ProgramNames, HeadingTest,
    ::testing::Values(HeadingCase{"/usr/local/bin/woundmap", "Syntax: WOUNDMAP.EXE [Commands]"},
                      HeadingCase{"twinfold", "Syntax: TWINFOLD.EXE [Commands]"},
                      HeadingCase{"C:\\GAMES\\woundmap.exe", "Syntax: WOUNDMAP.EXE [Commands]"},
                      HeadingCase{"tools\\x/Twin.Exe", "Syntax: TWIN.EXE [Commands]"},
                      HeadingCase{"a/b\\c/prog", "Syntax: PROG.EXE [Commands]"},
                      HeadingCase{"skin.exe.bak", "Syntax: SKIN.EXE.BAK.EXE [Commands]"},
                      HeadingCase{"", "Syntax: .EXE [Commands]"}));

TEST_F(SyntaxScreenTest, DescriptionsStartInOneColumnAfterTheWidestForm) {
    u_AddOption("-Suffix", AcceptAll, "source", "Skin suffix", false);
    u_AddOption("-Model", AcceptAll, "model", "Model name", false);
    u_AddOption("-Replace", &flags_, "4096", "Always replace", false);
    u_PrintSyntax();

    // The 33 characters are the heading's 27, two line ends, three blanks and the first "-", which
    // pins down the exact line ends that separate rows cannot show.
    EXPECT_EQ(screen_.Transcript().substr(0, 33), "Syntax: PROG.EXE [Commands]\n\n   -");
    EXPECT_EQ(screen_.Line(2), "");
    // The widest form counts 7 for the name and 6 + 4 for the parameter, 17 in all. Three blanks
    // go in front, so descriptions start at column 21.
    EXPECT_EQ(screen_.Line(3), "   -Suffix <source> Skin suffix");
    EXPECT_EQ(screen_.Line(4), "   -Model <model>   Model name");
    EXPECT_EQ(screen_.Line(5), "   -Replace         Always replace");
    // Colours: prefix 7, first character and capitals 15, placeholders 8,
    // cells passed by the tab untouched, descriptions 15.
    EXPECT_EQ(ColorsOfRow(screen_, 3, 31), "777FF77777888888888.FFFFFFFFFFF");
    EXPECT_EQ(ColorsOfRow(screen_, 4, 30), "777FF777788888888...FFFFFFFFFF");
    EXPECT_EQ(ColorsOfRow(screen_, 5, 34), "777FF777777.........FFFFFFFFFFFFFF");
    EXPECT_EQ(screen_.CurrentColor(), 7);
    EXPECT_EQ(screen_.WaitCount(), 1);
    // The options fill rows 3 to 5, and the last one ends its line as well.
    EXPECT_EQ(screen_.CursorRow(), 6);
    EXPECT_EQ(screen_.CursorColumn(), 1);
}

// The name is 13 characters long and fills columns 4 to 16, while descriptions start at 13 + 4 =
// 17. A flag has no parameter whose extra width would leave a gap.
TEST_F(SyntaxScreenTest, WidestFlagOptionIsFollowedDirectlyByItsDescription) {
    u_AddOption("-VeryLongFlag", &flags_, "1", "Flag text", false);
    u_AddOption("-A", AcceptAll, "x", "Takes x", false);
    u_PrintSyntax();
    EXPECT_EQ(screen_.Line(3), "   -VeryLongFlagFlag text");
    EXPECT_EQ(screen_.Line(4), "   -A <x>       Takes x");
}

// A placeholder prints its name plus three characters, a blank and two brackets, but is counted
// with four. Each parameter of the widest form thus leaves one blank before the description, two
// in the case of "-P".
TEST_F(SyntaxScreenTest, EveryParameterWidensTheColumnByItsLengthPlusFour) {
    u_AddOption("-P", AcceptAll, "aa bbb", "Two", false);
    // An empty specification makes a handler option without parameters, so its form is the name
    // alone.
    u_AddOption("-Q", AcceptAll, "", "None", false);
    u_PrintSyntax();
    // M = 2 + (2 + 4) + (3 + 4) = 15, so descriptions start at column 19.
    EXPECT_EQ(screen_.Line(3), "   -P <aa> <bbb>  Two");
    EXPECT_EQ(screen_.Line(4), "   -Q             None");
}

TEST_F(SyntaxScreenTest, OptionWithoutDescriptionLeavesRestOfLineEmpty) {
    u_AddOption("-Quiet", &flags_, "1", "", false);
    u_AddOption("-Name", AcceptAll, "n", "Names it", false);
    u_PrintSyntax();
    EXPECT_EQ(screen_.Line(3), "   -Quiet");
    EXPECT_EQ(screen_.Line(4), "   -Name <n> Names it");
}

TEST_F(SyntaxScreenTest, WithoutOptionsOnlyHeadingEmptyLineAndWait) {
    u_PrintSyntax();
    // The colour 7 is chosen once after the empty line, even with no option to print.
    EXPECT_EQ(screen_.ColoredTranscript(), "Syntax: PROG.EXE [Commands]\n\n{7}");
    EXPECT_EQ(screen_.WaitCount(), 1);
}

}  // namespace
}  // namespace common
