#include "common/banner.h"

#include <string>

#include "common/console.h"

namespace common {
namespace {

// The indents are fixed offsets from the middle, not computed from the
// lengths of the texts.
constexpr int TITLE_OFFSET = 19;
constexpr int SUITE_OFFSET = 23;
constexpr int JOKE_OFFSET = 38;

void PrintIndented(int indent, std::string_view text) {
    std::string line = u_Blanks(indent);
    line += text;
    u_PrintLine(line);
}

}  // namespace

void u_PrintBanner(std::string_view title) {
    const int width = u_ConsoleSize().Columns;
    const int half = width / 2;
    // The first rule fills its line exactly, so the terminal itself moves on.
    u_Print(u_RepeatChar(width, RULE_CHAR), false);
    PrintIndented(half - TITLE_OFFSET, title);
    PrintIndented(half - SUITE_OFFSET, "Skin and archive tools for PAK-based game data");
    PrintIndented(half - JOKE_OFFSET,
                  "A hundred bucks to whoever recognizes the layout I'm shamelessly ripping off.");
    u_Print(u_RepeatChar(width, RULE_CHAR), true);
}

}  // namespace common
