#pragma once
// The console is one of the two places the tools touch the outside world.
// Everything the tools show goes through the current Console; the system's
// backend (platform::SystemConsole: a POSIX terminal, or the Windows console
// and its API) talks to the real one, or to the pipe or file in its place;
// the screen backend (tests) emulates one so that cells, cursor and colours
// can be checked.

#include <cstdint>
#include <string>
#include <string_view>

namespace common {

// Two-character texts for keys that type no character: KEY_EXTENDED followed
// by the key's scan code (PC keyboard scan codes).
inline constexpr char KEY_EXTENDED = static_cast<char>(255);

// The size of a console's window in character cells.
struct ConsoleSize {
    int Columns = 0;
    int Rows = 0;
    bool operator==(const ConsoleSize&) const = default;
};

// Rows and columns are 1-based; column 1 is the left edge.
class Console {
  public:
    virtual ~Console() = default;

    // Later text uses foreground colour index 0-15 on a black background.
    virtual void SetTextColor(int index) = 0;
    // The window's size; both 0 when output is not a terminal.
    virtual ConsoleSize Size() = 0;
    // Writes text at the cursor; the text never holds a line end.
    virtual void Write(std::string_view text) = 0;
    // Ends the line: the cursor goes to column 1 of the next row.
    virtual void LineEnd() = 0;
    // Moves the cursor to a column of the current line without writing over
    // the cells it passes; the caller has already applied the tab rules.
    virtual void MoveToColumn(int column) = 0;
    virtual int CursorColumn() = 0;
    virtual int CursorRow() = 0;
    // True while the cursor waits in the last column for the next character
    // to wrap it (the deferred wrap of an xterm); a console that wraps at
    // once, as Windows' does, has moved it to the next row instead.
    virtual bool WrapPending() { return false; }
    // 0 keeps that coordinate; a position outside the window is ignored.
    virtual void MoveCursor(int row, int column) = 0;
    // Next key without waiting: one character, KEY_EXTENDED + scan code, or
    // empty when no key is waiting.
    virtual std::string ReadKey() = 0;
    // Blocks until a key is waiting (it stays queued). Returns false at once
    // when no key can ever come (input closed or at its end).
    virtual bool WaitKey() = 0;
    // True once input has ended and every queued key has been read.
    virtual bool InputEnded() = 0;
    // True once after the process was stopped (Ctrl-Z) and continued since
    // the last call, and WaitKey returns then: the shell has written on the
    // screen meanwhile, and the cursor now stands at the start of a fresh
    // line, where a question is to be shown again.
    virtual bool TakeResumed() { return false; }
    // Pushes buffered output to the device.
    virtual void Flush() {}
    // While on, an output that is not a terminal (a pipe, a file) gets its
    // lines in large writes instead of one write per line; turning it off
    // sends what is gathered. A terminal gets each line at once regardless.
    virtual void GatherLines(bool /*gather*/) {}
};

// The console every routine prints to. Defaults to the process's terminal.
Console& u_GetConsole();
// Replaces the current console (tests); nullptr restores the terminal.
void u_SetConsole(Console* console);

// Installs a console for the lifetime of the guard.
class ScopedConsole {
  public:
    explicit ScopedConsole(Console& console) { u_SetConsole(&console); }
    ~ScopedConsole() { u_SetConsole(nullptr); }
    ScopedConsole(const ScopedConsole&) = delete;
    ScopedConsole& operator=(const ScopedConsole&) = delete;
};

// The console operations the rest of the system calls.
void u_SetTextColor(int index);
ConsoleSize u_ConsoleSize();
void u_Print(std::string_view text, bool line_end);
inline void u_PrintLine(std::string_view text) {
    u_Print(text, true);
}
void u_PrintEmptyLine();
// Tab rules: a column beyond the width wraps modulo the width; a cursor
// already past the column ends the line first; below 1 means column 1.
void u_TabTo(int column);
int u_CursorColumn();
int u_CursorRow();
bool u_WrapPending();
void u_MoveCursor(int row, int column);
std::string u_ReadKey();
bool u_WaitKey();
bool u_InputEnded();
bool u_TakeResumed();

// Lines printed while it lives go out in large writes when output is not a
// terminal (see Console::GatherLines); what is gathered is sent when it ends,
// and before any key is read.
class GatheredLines {
  public:
    GatheredLines() { u_GetConsole().GatherLines(true); }
    ~GatheredLines() { u_GetConsole().GatherLines(false); }
    GatheredLines(const GatheredLines&) = delete;
    GatheredLines& operator=(const GatheredLines&) = delete;
};

// n blanks; empty for n <= 0.
std::string u_Blanks(int n);
// n copies of a code-page-437 character; empty for n <= 0. The rule
// character RULE_CHAR comes out as the UTF-8 box-drawing line so that modern
// terminals show it.
inline constexpr int RULE_CHAR = 196;
std::string u_RepeatChar(int n, int code);

}  // namespace common
