/*
 * Turns console calls into bytes for a terminal or a plain stream, and input bytes into keys.
 * Output calls append to pending_ and keep cursor_ and lowest_row_ in step by calculation, without
 * asking the terminal; Flush sends what has gathered. Input goes the other way: ReadInput fills
 * raw_input_, DecodeInput turns it into keys_, and ReadKey hands those out. Both key calls flush
 * first, so that a prompt is visible before its answer is awaited. A stop and continue ends the
 * wait through resumed_, which TakeResumed clears.
 */
#include "common/platform/posix/terminal_console.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

#include "common/ascii_text.h"
#include "common/key_decoder.h"
#include "common/platform/posix/terminal_mode.h"
#include "common/terminal_text.h"

namespace common {
namespace {

constexpr char kResetAttributes[] = "\x1b[0m";

// Gathered lines go out once this many bytes are waiting.
constexpr std::size_t GATHERED_BYTES = 64 * 1024;

// Waits for fd to take more output; false when it never will.
bool AwaitWritable(int fd) {
    pollfd request{fd, POLLOUT, 0};
    int ready;
    do {
        ready = poll(&request, 1, -1);
    } while (ready < 0 && errno == EINTR);
    // poll reports errors and hang-ups unasked, possibly together with POLLOUT, so being ready is
    // not enough.
    return ready > 0 && (request.revents & (POLLERR | POLLHUP | POLLNVAL)) == 0;
}

}  // namespace

TerminalConsole::TerminalConsole() : TerminalConsole(STDIN_FILENO, STDOUT_FILENO) {}

TerminalConsole::TerminalConsole(int input_fd, int output_fd)
    : input_fd_(input_fd),
      output_fd_(output_fd),
      output_is_terminal_(isatty(output_fd) == 1),
      input_is_terminal_(isatty(input_fd) == 1) {}

TerminalConsole::~TerminalConsole() {
    // Leave the user's terminal in its own colours, not in our last ones.
    if (colors_sent_)
        pending_ += kResetAttributes;
    Flush();
    // Only after the flush: a signal arriving before it must still find the output noted and reset
    // its colours.
    if (colors_sent_)
        u_ForgetColorsSent();
}

// --- Output ---

void TerminalConsole::SetTextColor(int index) {
    if (!output_is_terminal_ || index < 0 || index > 15)
        return;
    // Indexes 0 to 7 use codes 30 to 37, and 8 to 15 the bright 90 to 97: index 11 gives 11 % 8 =
    // 3 and so "\x1b[93m". The background is set to black each time.
    pending_ += index < 8 ? "\x1b[3" : "\x1b[9";
    pending_ += static_cast<char>('0' + index % 8);
    pending_ += "m\x1b[40m";
    // Noted before the gathered colours are first flushed, so a fatal signal finds the output
    // known by the time they show.
    if (!colors_sent_) {
        colors_sent_ = true;
        u_NoteColorsSent(output_fd_);
    }
}

ConsoleSize TerminalConsole::Size() {
    if (!output_is_terminal_)
        return {};
    winsize size{};
    if (ioctl(output_fd_, TIOCGWINSZ, &size) != 0)
        return {};
    return {size.ws_col, size.ws_row};
}

int TerminalConsole::Columns() {
    return Size().Columns;
}
int TerminalConsole::Rows() {
    return Size().Rows;
}

void TerminalConsole::Write(std::string_view text) {
    if (text.empty())
        return;
    if (!output_is_terminal_) {
        pending_ += text;
        AdvanceCursor(text);
        return;
    }
    const std::string shown = u_MaskControlChars(text);
    pending_ += shown;
    // Counts the masked text, as that is what the terminal receives.
    AdvanceCursor(shown);
}

void TerminalConsole::AdvanceCursor(std::string_view shown) {
    const int columns = Columns();
    // Off a terminal lines never wrap: plain ASCII text moves the column by
    // its length, without a step per character (a long report's lines).
    if (columns == 0 && !cursor_.WrapPending() && u_IsAscii(shown)) {
        // The row stays the same here, so lowest_row_ needs no update.
        cursor_.MoveTo(cursor_.Row(), cursor_.Column() + static_cast<int>(shown.size()));
        return;
    }
    for (std::size_t i = 0; i < shown.size();) {
        std::size_t length = u_Utf8SequenceLength(static_cast<unsigned char>(shown[i]));
        // A sequence cut short by the end of the text counts as single bytes: a three-byte lead
        // with two bytes left advances by 1, so i never passes the end.
        if (i + length > shown.size())
            length = 1;
        cursor_.PutCharacter(columns, u_CharacterColumns(shown.substr(i, length)));
        i += length;
    }
    lowest_row_ = std::max(lowest_row_, cursor_.Row());
}

void TerminalConsole::LineEnd() {
    pending_ += '\n';
    cursor_.LineEnd();
    lowest_row_ = std::max(lowest_row_, cursor_.Row());
    // A line waits only off a terminal with gathering on, and then until 64 KiB are pending.
    if (output_is_terminal_ || !gather_lines_ || pending_.size() >= GATHERED_BYTES)
        Flush();
}

void TerminalConsole::GatherLines(bool gather) {
    gather_lines_ = gather;
    if (!gather)
        Flush();
}

void TerminalConsole::SendColumn(int column) {
    pending_ += "\x1b[";
    pending_ += std::to_string(column);
    pending_ += 'G';
}

void TerminalConsole::SendRowMove(int rows_down) {
    // A count of 0 must not be sent: terminals read it as 1 and would move a row.
    if (rows_down == 0)
        return;
    pending_ += "\x1b[";
    pending_ += std::to_string(rows_down > 0 ? rows_down : -rows_down);
    pending_ += rows_down > 0 ? 'B' : 'A';
}

void TerminalConsole::MoveToColumn(int column) {
    column = std::max(column, 1);
    if (!output_is_terminal_) {
        // From column 4 to column 10 this writes 6 blanks, and Write moves the cursor along; an
        // earlier column changes nothing.
        if (column > cursor_.Column())
            Write(u_Blanks(column - cursor_.Column()));
        return;
    }
    const int columns = Columns();
    if (columns > 0)
        column = std::min(column, columns);
    SendColumn(column);
    cursor_.MoveTo(cursor_.Row(), column);
}

int TerminalConsole::CursorColumn() {
    return cursor_.Column();
}
int TerminalConsole::CursorRow() {
    return cursor_.Row();
}

void TerminalConsole::MoveCursor(int row, int column) {
    // Zero keeps the current row or column.
    const int new_row = row == 0 ? cursor_.Row() : row;
    const int new_column = column == 0 ? cursor_.Column() : column;
    if (new_row < 1 || new_row > lowest_row_ || new_column < 1)
        return;
    const int columns = Columns();
    const int rows = Rows();
    if (columns > 0 && new_column > columns)
        return;
    // With 24 rows and lowest row 30, rows 7 to 30 can be reached; row 6 = 30 - 24 is refused.
    if (rows > 0 && new_row <= lowest_row_ - rows)
        return;  // scrolled out of the window

    if (!output_is_terminal_) {
        if (new_row == cursor_.Row() && new_column == 1 && cursor_.Column() > 1) {
            pending_ += '\r';
            cursor_.MoveTo(new_row, 1);
        }
        return;
    }
    // With a wrap pending the move is sent even to the same place, because it cancels the wrap on
    // the terminal.
    if (new_row == cursor_.Row() && new_column == cursor_.Column() && !cursor_.WrapPending())
        return;
    SendRowMove(new_row - cursor_.Row());
    SendColumn(new_column);
    cursor_.MoveTo(new_row, new_column);
}

void TerminalConsole::Flush() {
    std::size_t done = 0;
    while (done < pending_.size()) {
        const ssize_t written = write(output_fd_, pending_.data() + done, pending_.size() - done);
        if (written > 0) {
            done += static_cast<std::size_t>(written);
        } else if (written < 0 && errno == EINTR) {
            continue;
        } else if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) &&
                   AwaitWritable(output_fd_)) {
            continue;
        } else {
            break;  // the output is gone; there is nowhere left to say so
        }
    }
    // Also reached after a failed write: the unsent rest is dropped, not kept for the next flush.
    pending_.clear();
}

// --- Keys ---

std::string TerminalConsole::ReadKey() {
    Flush();
    if (keys_.empty() && !input_closed_) {
        RawInputMode mode(input_fd_);
        // A zero timeout only collects what has already arrived; waiting is WaitKey's part.
        ReadInput(0);
    }
    DecodeInput();
    if (keys_.empty())
        return "";
    std::string key = std::move(keys_.front());
    keys_.pop_front();
    return key;
}

bool TerminalConsole::WaitKey() {
    Flush();
    // Bytes left from an earlier read may already make a key, or hold an ESC whose delay has run
    // out.
    DecodeInput();
    if (!keys_.empty())
        return true;
    if (input_closed_)
        return false;
    RawInputMode mode(input_fd_);
    // resumed_ stays set on return, so without a key further calls return false until TakeResumed
    // clears it.
    while (keys_.empty() && !input_closed_ && !resumed_) {
        // Block in the kernel; with half a sequence in hand, only until the
        // rest is overdue.
        ReadInput(raw_input_.empty() ? -1 : EscapeDelayLeftMs());
        DecodeInput();
    }
    return !keys_.empty();
}

bool TerminalConsole::TakeResumed() {
    const bool resumed = std::exchange(resumed_, false) || u_TakeContinued();
    if (!resumed || !output_is_terminal_)
        return false;
    // Whatever the shell wrote lies between the old rows and the cursor, so
    // the cursor takes a row below all of them, at a line of its own.
    pending_ += "\r\x1b[K";
    lowest_row_ += 1;
    cursor_.MoveTo(lowest_row_, 1);
    return true;
}

bool TerminalConsole::InputEnded() {
    return input_closed_ && keys_.empty() && raw_input_.empty();
}

void TerminalConsole::ReadInput(int timeout_ms) {
    // poll() skips a negative descriptor, and would then wait forever.
    if (input_fd_ < 0) {
        input_closed_ = true;
        return;
    }
    // A continue from before the poll would not interrupt it, so it is asked for first.
    if (u_TakeContinued()) {
        resumed_ = true;
        return;
    }
    pollfd request{input_fd_, POLLIN, 0};
    int ready;
    do {
        ready = poll(&request, 1, timeout_ms);
        // A stop and "fg" interrupt the wait: the question is shown again.
        if (ready < 0 && errno == EINTR && u_TakeContinued()) {
            resumed_ = true;
            return;
        }
    } while (ready < 0 && errno == EINTR);
    if (ready == 0)
        return;
    // A hang-up alone does not close the input here: bytes may still be waiting, and read reports
    // the end after them.
    if (ready < 0 || (request.revents & POLLNVAL) != 0) {
        input_closed_ = true;
        return;
    }
    char buffer[256];
    ssize_t got;
    do {
        got = read(input_fd_, buffer, sizeof buffer);
    } while (got < 0 && errno == EINTR);
    if (got > 0) {
        raw_input_.append(buffer, static_cast<std::size_t>(got));
    } else if (got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) {
        input_closed_ = true;  // end of file, hang-up or an unusable descriptor
    }
}

void TerminalConsole::DecodeInput() {
    if (!input_is_terminal_) {
        for (char byte : raw_input_)
            keys_.emplace_back(1, byte);
        raw_input_.clear();
        return;
    }
    while (!raw_input_.empty()) {
        // Once the input is closed or the delay is over, the decoder is told to expect nothing
        // more, which lets a lone ESC become a key.
        const bool more_may_follow = !input_closed_ && !EscapeDelayOver();
        std::optional<DecodedKey> decoded = u_DecodeKey(raw_input_, more_may_follow);
        if (!decoded) {
            // Only the first incomplete attempt starts the clock, so later bytes of the same
            // sequence do not extend the delay.
            if (!partial_since_)
                partial_since_ = Clock::now();
            return;
        }
        partial_since_.reset();
        keys_.push_back(std::move(decoded->Key));
        raw_input_.erase(0, decoded->Length);
    }
}

bool TerminalConsole::EscapeDelayOver() const {
    return partial_since_ && Clock::now() - *partial_since_ >= ESCAPE_DELAY;
}

int TerminalConsole::EscapeDelayLeftMs() const {
    if (!partial_since_)
        return static_cast<int>(ESCAPE_DELAY.count());
    const auto left = ESCAPE_DELAY - (Clock::now() - *partial_since_);
    // Rounded up: 0.6 ms left becomes 1, where 0 would make WaitKey poll in a busy loop until the
    // delay ends.
    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(left).count();
    // Never negative, which poll would take as waiting without limit.
    return static_cast<int>(std::max<decltype(ms)>(ms, 0));
}

}  // namespace common
