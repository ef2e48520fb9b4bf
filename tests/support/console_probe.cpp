// Drives the terminal console from the command line, for the pseudo-terminal
// tests:
//   console_probe colors [wait]     three words in colours 15, 8 and 7, then
//                                   with "wait" waits for a key
//   console_probe write TEXT        TEXT as one line
//   console_probe width             "columns C rows R" of the console width
//   console_probe keys N [pause]    waits for up to N keys, one "key HEX" line
//                                   each ("ended" when input ends), then with
//                                   "pause" prints "paused" and sleeps until
//                                   a signal ends it
//   console_probe ask Q CHOICES     u_AskChoice, then "answer N"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "common/choice_prompt.h"
#include "common/console.h"

namespace {

std::string Hex(const std::string& bytes) {
    std::string hex;
    for (unsigned char byte : bytes) {
        char digits[3];
        std::snprintf(digits, sizeof digits, "%02x", byte);
        hex += digits;
    }
    return hex;
}

void ShowColors() {
    const int colors[] = {15, 8, 7};
    const char* words[] = {"bright", "dark", "plain"};
    for (int i = 0; i < 3; ++i) {
        common::u_SetTextColor(colors[i]);
        common::u_Print(words[i], false);
    }
    common::u_PrintEmptyLine();
}

void ShowSize() {
    const common::ConsoleSize size = common::u_ConsoleSize();
    std::string line = "columns ";
    line += std::to_string(size.Columns);
    line += " rows ";
    line += std::to_string(size.Rows);
    common::u_PrintLine(line);
}

void ShowKeys(int count, bool pause_after) {
    for (int i = 0; i < count; ++i) {
        if (!common::u_WaitKey()) {
            common::u_PrintLine("ended");
            break;
        }
        std::string line = "key ";
        line += Hex(common::u_ReadKey());
        common::u_PrintLine(line);
    }
    if (!pause_after)
        return;
    common::u_PrintLine("paused");
    for (;;)
        pause();
}

}  // namespace

int main(int argc, char** argv) {
    const std::string_view mode = argc > 1 ? argv[1] : "";
    if (mode == "colors") {
        ShowColors();
        if (argc > 2 && std::string_view(argv[2]) == "wait")
            common::u_WaitKey();
    } else if (mode == "write" && argc > 2) {
        common::u_PrintLine(argv[2]);
    } else if (mode == "width") {
        ShowSize();
    } else if (mode == "keys" && argc > 2) {
        ShowKeys(std::atoi(argv[2]), argc > 3 && std::string_view(argv[3]) == "pause");
    } else if (mode == "ask" && argc > 3) {
        const int answer = common::u_AskChoice(argv[2], argv[3]);
        std::string line = "answer ";
        line += std::to_string(answer);
        common::u_PrintLine(line);
    } else {
        return 2;
    }
    return 0;
}
