#pragma once
// Console backend for a POSIX terminal, or for plain pipes and files when the
// standard streams are not terminals.
//
// Output is gathered and sent in one write() per flush: at every line end,
// before keys are read or awaited, on Flush() and at destruction. On a
// terminal, colours and cursor moves are ANSI escape sequences, and control
// characters inside written text are shown as '?' (see u_MaskControlChars).
// Anything else gets the bytes as written: no escape sequences at all, a move
// to a later column writes blanks, and a move back to column 1 of the current
// row writes "\r", so that a log of a prompt stays readable; other moves are
// left out.
//
// The cursor is tracked in software (TextCursor), one column per UTF-8
// character (two for an East Asian wide one), with the deferred wrap of an
// xterm. Row numbers count from 1
// at the row the program started on; moves are sent as relative row moves,
// so they stay right however far the screen has scrolled.
//
// Keys: on a terminal, input is switched to single-key mode only while a key
// is read or awaited (see RawInputMode) and escape sequences are decoded by
// u_DecodeKey, with a lone ESC told apart from the start of a sequence by a
// short wait for the rest. Other input is one key per byte, undecoded. Once
// input is closed, invalid or at its end, WaitKey returns false at once.

#include <chrono>
#include <deque>
#include <optional>
#include <string>

#include "common/console.h"
#include "common/text_cursor.h"

namespace common {

class TerminalConsole final : public Console {
  public:
    // The process's standard input and output.
    TerminalConsole();
    TerminalConsole(int input_fd, int output_fd);
    ~TerminalConsole() override;
    TerminalConsole(const TerminalConsole&) = delete;
    TerminalConsole& operator=(const TerminalConsole&) = delete;

    void SetTextColor(int index) override;
    ConsoleSize Size() override;
    void Write(std::string_view text) override;
    void LineEnd() override;
    void MoveToColumn(int column) override;
    int CursorColumn() override;
    int CursorRow() override;
    bool WrapPending() override { return cursor_.WrapPending(); }
    void MoveCursor(int row, int column) override;
    std::string ReadKey() override;
    bool WaitKey() override;
    bool InputEnded() override;
    bool TakeResumed() override;
    void Flush() override;
    void GatherLines(bool gather) override;

    // How long the rest of an escape sequence may take to arrive before the
    // ESC that began it counts as a key of its own.
    static constexpr std::chrono::milliseconds ESCAPE_DELAY{100};

  private:
    using Clock = std::chrono::steady_clock;

    int Columns();
    int Rows();
    void AdvanceCursor(std::string_view shown);
    void SendColumn(int column);
    void SendRowMove(int rows_down);
    void ReadInput(int timeout_ms);
    void DecodeInput();
    bool EscapeDelayOver() const;
    int EscapeDelayLeftMs() const;

    int input_fd_;
    int output_fd_;
    bool output_is_terminal_;
    bool input_is_terminal_;
    bool colors_sent_ = false;
    std::string pending_;        // output gathered until the next flush
    bool gather_lines_ = false;  // see GatherLines

    TextCursor cursor_;
    int lowest_row_ = 1;  // the lowest row written so far: the window's bottom

    std::deque<std::string> keys_;
    std::string raw_input_;  // bytes not yet decoded into keys
    bool input_closed_ = false;
    bool resumed_ = false;  // continued after a stop; not yet taken
    std::optional<Clock::time_point> partial_since_;  // raw_input_ starts a sequence
};

}  // namespace common
