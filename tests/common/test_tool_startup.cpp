// The shared opening (collection up to the first empty argument, banner,
// parse) and the exit path's unfinished-line rule.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/console.h"
#include "common/option_table.h"
#include "common/process_args.h"
#include "common/screen_console.h"
#include "common/string_pool.h"
#include "common/tool_exit.h"
#include "common/tool_startup.h"

namespace common {
namespace {

// The banner on output that is not a terminal.
constexpr const char* BANNER =
    "Title\nSkin and archive tools for PAK-based game data\n"
    "A hundred bucks to whoever recognizes the layout I'm shamelessly ripping off.\n\n";

// Parameters in the order in which the handlers ran, shared by the tests and emptied in SetUp.
std::vector<std::string> g_values;

// Reads params[0] unchecked, so it fits only options registered with a parameter. Returning 0 lets
// the parse go on to the next option.
int Keep(std::span<const std::string> params) {
    g_values.push_back(params[0]);
    return 0;
}

// The option table, the process arguments and the current console are shared by the whole process,
// so each test sets them up afresh and clears the first two afterwards.
class ToolStartupTest : public ::testing::Test {
  protected:
    void SetUp() override {
        u_ClearOptions();
        g_values.clear();
        u_AddOption("-Suffix", Keep, "source", "Skin suffix", false);
        u_AddOption("-Model", Keep, "model", "Model name", false);
    }
    void TearDown() override {
        u_ClearOptions();
        u_SetProcessArgs({});
    }

    // Copies the texts out, because the pool ends with this function.
    std::vector<std::string> Collected() {
        StringPool pool = u_CollectArguments();
        std::vector<std::string> texts;
        for (int i = 0; i < pool.Count; ++i)
            texts.emplace_back(u_PoolString(pool, i));
        return texts;
    }

    // Declared before scoped_, which refers to it: members are destroyed in reverse order, so the
    // redirection ends while the screen still exists.
    ScreenConsole screen_{0, 25};
    ScopedConsole scoped_{screen_};
};

// The program name is not collected, and what follows the empty argument is lost even though it is
// well formed.
TEST_F(ToolStartupTest, CollectionStopsAtFirstEmptyArgument) {
    u_SetProcessArgs({"prog", "-Suffix", "", "-Model", "thug"});
    EXPECT_EQ(Collected(), std::vector<std::string>{"-Suffix"});
    u_SetProcessArgs({"prog"});
    EXPECT_TRUE(Collected().empty());
}

// Both "red" entries must stay, since each is the parameter of the option before it.
TEST_F(ToolStartupTest, CollectionKeepsRepeatedTexts) {
    u_SetProcessArgs({"prog", "-Suffix", "red", "-Model", "red"});
    EXPECT_EQ(Collected(), (std::vector<std::string>{"-Suffix", "red", "-Model", "red"}));
}

// The collected list is just "-Suffix", so the parse fails before any handler runs. The message
// ends without a newline.
TEST_F(ToolStartupTest, EmptyArgumentMidwayLeavesSuffixWithoutItsParameter) {
    u_SetProcessArgs({"prog", "-Suffix", "", "-Model", "thug"});
    EXPECT_FALSE(u_StartTool("Title"));
    EXPECT_EQ(screen_.Transcript(),
              std::string(BANNER) + "Missing parameters: \"-Suffix <source>\"");
    EXPECT_TRUE(g_values.empty());
}

// "-s" reaches the handler of "-Suffix", and the values come in command-line order.
TEST_F(ToolStartupTest, SuccessfulParseHasRunTheHandlers) {
    u_SetProcessArgs({"prog", "-Model", "thug", "-s", "red"});
    EXPECT_TRUE(u_StartTool("Title"));
    EXPECT_EQ(g_values, (std::vector<std::string>{"thug", "red"}));
    EXPECT_EQ(screen_.Transcript(), BANNER);  // nothing after the banner
}

TEST_F(ToolStartupTest, NoArgumentsShowsBannerThenSyntaxScreen) {
    u_SetProcessArgs({"bin/prog"});
    EXPECT_FALSE(u_StartTool("Title"));
    EXPECT_EQ(screen_.Line(1), "Title");
    EXPECT_EQ(screen_.Line(5), "Syntax: PROG.EXE [Commands]");
    EXPECT_EQ(screen_.Line(7), "   -Suffix <source> Skin suffix");
    EXPECT_EQ(screen_.WaitCount(), 1);
}

// The first call finds nothing printed and adds nothing, the second ends the open message with one
// newline, and the third finds the line already ended.
TEST(ToolExitTest, EndsOnlyAnUnfinishedLine) {
    ScreenConsole screen(80, 25);
    ScopedConsole scoped(screen);
    u_EndUnfinishedLine();
    EXPECT_EQ(screen.Transcript(), "");
    u_Print("Missing parameters: \"-S\"", false);
    u_EndUnfinishedLine();
    EXPECT_EQ(screen.Transcript(), "Missing parameters: \"-S\"\n");
    u_EndUnfinishedLine();
    EXPECT_EQ(screen.Transcript(), "Missing parameters: \"-S\"\n");
}

}  // namespace
}  // namespace common
