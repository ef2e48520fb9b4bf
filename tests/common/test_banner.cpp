// The banner at several console widths, cell by cell where it matters.

#include <gtest/gtest.h>

#include <string>

#include "common/banner.h"
#include "common/console.h"
#include "common/screen_console.h"

namespace common {
namespace {

constexpr const char* TITLE = "Woundmap, version 0.2";
constexpr const char* SUITE = "Skin and archive tools for PAK-based game data";
constexpr const char* JOKE =
    "A hundred bucks to whoever recognizes the layout I'm shamelessly ripping off.";

std::string Rule(int n) {
    std::string rule;
    for (int i = 0; i < n; ++i)
        rule += "\u2500";
    return rule;
}

std::string Indented(int n, const char* text) {
    return std::string(n, ' ') + text;
}

TEST(BannerTest, EightyColumnsCellByCell) {
    ScreenConsole screen(80, 25);
    ScopedConsole scoped(screen);
    u_PrintBanner(TITLE);
    EXPECT_EQ(screen.RawLine(1), Rule(80));
    EXPECT_EQ(screen.RawLine(2), Indented(21, TITLE));
    EXPECT_EQ(screen.RawLine(3), Indented(17, SUITE));
    EXPECT_EQ(screen.RawLine(4), Indented(2, JOKE));
    EXPECT_EQ(screen.RawLine(5), Rule(80));
    EXPECT_EQ(screen.CursorRow(), 6);
    EXPECT_EQ(screen.CursorColumn(), 1);
    // No colour is chosen: every cell keeps the console's own.
    EXPECT_EQ(screen.ColoredTranscript(), screen.Transcript());
    EXPECT_EQ(screen.ColorAt(2, 22), -1);
}

struct WidthCase {
    int width;
    std::string transcript;
};

class BannerWidthTest : public ::testing::TestWithParam<WidthCase> {};

TEST_P(BannerWidthTest, RulesAsWideAsConsoleAndIndentsFromItsMiddle) {
    ScreenConsole screen(GetParam().width, 25);
    ScopedConsole scoped(screen);
    u_PrintBanner(TITLE);
    EXPECT_EQ(screen.Transcript(), GetParam().transcript);
}

// The first rule has no line end of its own: at a real width the terminal
// wraps after its last cell.
INSTANTIATE_TEST_SUITE_P(
    Widths, BannerWidthTest,
    ::testing::Values(WidthCase{80, Rule(80) + Indented(21, TITLE) + "\n" + Indented(17, SUITE) +
                                        "\n" + Indented(2, JOKE) + "\n" + Rule(80) + "\n"},
                      WidthCase{77, Rule(77) + Indented(19, TITLE) + "\n" + Indented(15, SUITE) +
                                        "\n" + JOKE + "\n" + Rule(77) + "\n"},
                      WidthCase{20, Rule(20) + TITLE + "\n" + SUITE + "\n" + JOKE + "\n" +
                                        Rule(20) + "\n"},
                      // Output that is not a terminal: no rules, no indents.
                      WidthCase{0, std::string(TITLE) + "\n" + SUITE + "\n" + JOKE + "\n\n"}));

TEST(BannerTest, SeventySevenColumnsStartsTheJokeInColumnOne) {
    ScreenConsole screen(77, 25);
    ScopedConsole scoped(screen);
    u_PrintBanner("Twinfold, version 0.1");
    EXPECT_EQ(screen.RawLine(2), Indented(19, "Twinfold, version 0.1"));
    EXPECT_EQ(screen.RawLine(4), JOKE);
    EXPECT_EQ(screen.RawLine(5), Rule(77));
}

}  // namespace
}  // namespace common
