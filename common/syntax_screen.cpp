#include "common/syntax_screen.h"

#include <algorithm>
#include <string>

#include "common/ascii_text.h"
#include "common/console.h"
#include "common/process_args.h"

namespace common {
namespace {

// The heading shows the program as its users' platform named it: upper
// case, with ".EXE", without the directory.
std::string ProgramFileName() {
    std::string name = u_UpperAscii(u_ProcessArg(0));
    if (!name.ends_with(".EXE"))
        name += ".EXE";
    const std::size_t separator = name.find_last_of("/\\");
    return separator == std::string::npos ? name : name.substr(separator + 1);
}

bool IsBrightNameChar(std::size_t position, char c) {
    return position == 0 || u_IsAsciiCapitalOrDigit(c);
}

// Characters the form of an option takes, counting 4 per parameter so that
// the widest handler option keeps one blank before its description.
int FormWidth(const OptionEntry& entry) {
    int width = static_cast<int>(entry.Name.size());
    if (!entry.IsFlag())
        for (const std::string& parameter : entry.ParameterNames)
            width += static_cast<int>(parameter.size()) + 4;
    return width;
}

}  // namespace

void u_PrintOptionForm(const OptionEntry& entry, std::string_view prefix, std::string_view suffix) {
    u_SetTextColor(COLOR_TEXT);
    u_Print(prefix, false);
    for (std::size_t i = 0; i < entry.Name.size(); ++i) {
        u_SetTextColor(IsBrightNameChar(i, entry.Name[i]) ? COLOR_BRIGHT : COLOR_TEXT);
        u_Print(std::string_view(entry.Name).substr(i, 1), false);
    }
    if (!entry.IsFlag()) {
        u_SetTextColor(COLOR_PLACEHOLDER);
        for (const std::string& parameter : entry.ParameterNames) {
            std::string placeholder = " <";
            placeholder += parameter;
            placeholder += '>';
            u_Print(placeholder, false);
        }
    }
    u_SetTextColor(COLOR_TEXT);
    u_Print(suffix, false);
}

void u_PrintSyntaxText() {
    std::string heading = "Syntax: ";
    heading += ProgramFileName();
    heading += " [Commands]";
    u_PrintLine(heading);
    u_PrintEmptyLine();

    const OptionTable& table = u_GetOptionTable();
    int widest = 0;
    for (const OptionEntry& entry : table)
        widest = std::max(widest, FormWidth(entry));

    for (const OptionEntry& entry : table) {
        u_PrintOptionForm(entry, "   ", "");
        u_SetTextColor(COLOR_BRIGHT);
        u_TabTo(widest + 4);
        u_PrintLine(entry.Description);
    }
    u_SetTextColor(COLOR_TEXT);
}

void u_PrintSyntax() {
    u_PrintSyntaxText();
    // A stop and "fg" interrupt the wait; it goes on.
    while (!u_WaitKey() && !u_InputEnded())
        u_TakeResumed();
}

}  // namespace common
