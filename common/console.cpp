/*
 * Forwards each console call to one current Console: the override when one is set, the system's
 * console otherwise. The choice is made anew on every call, so a replacement takes effect at once.
 * The override is not owned here and must outlive its use.
 */
#include "common/console.h"

#include "common/platform/system_console.h"

namespace common {
namespace {

Console* g_override = nullptr;

}  // namespace

Console& u_GetConsole() {
    return g_override ? *g_override : platform::SystemConsole();
}

void u_SetConsole(Console* console) {
    // The outgoing override is still used here, so it must be alive until it has been replaced.
    if (g_override)
        g_override->Flush();
    g_override = console;
}

void u_SetTextColor(int index) {
    u_GetConsole().SetTextColor(index);
}

ConsoleSize u_ConsoleSize() {
    return u_GetConsole().Size();
}

void u_Print(std::string_view text, bool line_end) {
    Console& console = u_GetConsole();
    console.Write(text);
    if (line_end)
        console.LineEnd();
}

void u_PrintEmptyLine() {
    u_GetConsole().LineEnd();
}

void u_TabTo(int column) {
    Console& console = u_GetConsole();
    const int width = console.Size().Columns;
    // At width 80, column 85 becomes 5, 80 stays, and 160 becomes 0, which the next check raises
    // to 1. Width 0 skips the modulo.
    if (width > 0 && column > width)
        column %= width;
    if (column < 1)
        column = 1;
    if (console.CursorColumn() > column)
        console.LineEnd();
    console.MoveToColumn(column);
}

int u_CursorColumn() {
    return u_GetConsole().CursorColumn();
}
int u_CursorRow() {
    return u_GetConsole().CursorRow();
}
bool u_TakeResumed() {
    return u_GetConsole().TakeResumed();
}
bool u_WrapPending() {
    return u_GetConsole().WrapPending();
}
void u_MoveCursor(int row, int column) {
    u_GetConsole().MoveCursor(row, column);
}

std::string u_ReadKey() {
    Console& console = u_GetConsole();
    // Sends buffered text first, so that a prompt is visible before its key is read.
    console.Flush();
    return console.ReadKey();
}

bool u_WaitKey() {
    Console& console = u_GetConsole();
    console.Flush();
    return console.WaitKey();
}

bool u_InputEnded() {
    return u_GetConsole().InputEnded();
}

std::string u_Blanks(int n) {
    return n > 0 ? std::string(static_cast<std::size_t>(n), ' ') : "";
}

std::string u_RepeatChar(int n, int code) {
    if (n <= 0)
        return "";
    if (code == RULE_CHAR) {
        std::string rule;
        // U+2500 takes three bytes in UTF-8, so 10 rule characters need 30.
        rule.reserve(static_cast<std::size_t>(n) * 3);
        for (int i = 0; i < n; ++i)
            rule += "\u2500";
        return rule;
    }
    return std::string(static_cast<std::size_t>(n), static_cast<char>(code));
}

}  // namespace common
