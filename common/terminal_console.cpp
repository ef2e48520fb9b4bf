/*
 * Gathers written text in one string and passes it to standard output when a line ends or the
 * object is destroyed, counting row and column itself. Text without a line end therefore stays
 * unseen until a flush.
 */
#include "terminal_console.h"

#include <sys/ioctl.h>
#include <unistd.h>

namespace common {

// First cut: plain output only. Colours, cursor control and keys follow.
TerminalConsole::TerminalConsole() : output_is_terminal_(isatty(STDOUT_FILENO) == 1) {}

TerminalConsole::~TerminalConsole() { Flush(); }

void TerminalConsole::SetTextColor(int) {}

std::uint32_t TerminalConsole::Width() {
    if (!output_is_terminal_) return 0;
    winsize size{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0) return 0;
    // The rows go into the high 16 bits and the columns into the low 16: 25 rows of 80 give 25 *
    // 65536 + 80 = 1638480.
    return static_cast<std::uint32_t>(size.ws_row) << 16 | size.ws_col;
}

void TerminalConsole::Write(std::string_view text) {
    pending_ += text;
    column_ += static_cast<int>(text.size());
}

void TerminalConsole::LineEnd() {
    pending_ += '\n';
    column_ = 1;
    ++row_;
    Flush();
}

// Moves only to the right, by writing blanks; a column already reached writes nothing.
void TerminalConsole::MoveToColumn(int column) {
    while (column_ < column) Write(" ");
}

int TerminalConsole::CursorColumn() { return column_; }
int TerminalConsole::CursorRow() { return row_; }
void TerminalConsole::MoveCursor(int, int) {}
std::string TerminalConsole::ReadKey() { return ""; }
bool TerminalConsole::WaitKey() { return false; }
// With WaitKey giving false, this is what ends a loop that waits for a key or the end of input.
bool TerminalConsole::InputEnded() { return true; }

void TerminalConsole::Flush() {
    std::size_t done = 0;
    while (done < pending_.size()) {
        // One call may take only part of the text, so the next goes on from `done`.
        const ssize_t n = write(STDOUT_FILENO, pending_.data() + done, pending_.size() - done);
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    pending_.clear();
}

}  // namespace common
