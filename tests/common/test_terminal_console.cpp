/*
 * Runs TerminalConsole on real descriptors, a pseudo-terminal or a pipe, and compares the bytes it
 * sends and the keys it returns. Pty holds both ends of the terminal: the console works on the
 * slave, while the test reads output from the master and types into it. Output is gathered in the
 * console, so a test must flush it, end a line, ask for a key or destroy the console before it
 * looks at the bytes. On a terminal the console tracks the cursor and decodes escape sequences; on
 * a pipe, text and keys pass through as plain bytes.
 */
#include "common/platform/posix/terminal_console.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/key_decoder.h"

namespace common {
namespace {

// An owned file descriptor.
class Fd {
  public:
    // A negative number means that nothing is owned, and Close then does nothing.
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd() { Close(); }
    // Two owners of one number would close it twice, and the second close could hit a descriptor
    // opened in between.
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    void Close() {
        if (fd_ >= 0)
            close(fd_);
        // Forgets the number, so the destructor does not close it again after an explicit Close.
        fd_ = -1;
    }

  private:
    int fd_;
};

// Everything readable from fd right now, without waiting.
std::string ReadyBytes(int fd) {
    std::string bytes;
    pollfd request{fd, POLLIN, 0};
    char buffer[512];
    // A timeout of 0 makes poll return at once. A closed writer without data left may report only
    // a hang-up, and the POLLIN test ends the loop then.
    while (poll(&request, 1, 0) > 0 && (request.revents & POLLIN) != 0) {
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got <= 0)
            break;
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    return bytes;
}

// A pseudo-terminal whose slave side the console uses. Output processing
// and echo are off, so the master reads exactly the bytes the console wrote.
class Pty {
  public:
    // O_NOCTTY keeps the test process from taking the new terminal as its controlling one, here
    // and for the slave below.
    Pty(unsigned short rows, unsigned short columns) : master_(posix_openpt(O_RDWR | O_NOCTTY)) {
        // On failure slave_ stays null and ok() returns false, which is why tests assert ok()
        // before they use the terminal.
        if (master_.get() < 0 || grantpt(master_.get()) != 0 || unlockpt(master_.get()) != 0)
            return;
        // The slave can be opened only after grantpt and unlockpt have succeeded on the master.
        slave_ = std::make_unique<Fd>(open(ptsname(master_.get()), O_RDWR | O_NOCTTY));
        termios mode{};
        tcgetattr(slave(), &mode);
        // With output processing on, the terminal driver could turn each "\n" into "\r\n" and the
        // expected strings would not match.
        mode.c_oflag &= ~static_cast<tcflag_t>(OPOST);
        // With echo on, keys sent by Type would come back among the console's output.
        mode.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        tcsetattr(slave(), TCSANOW, &mode);
        winsize size{};
        size.ws_row = rows;
        size.ws_col = columns;
        // Gives the terminal the size that the console reports and uses for wrapping and cursor
        // limits.
        ioctl(slave(), TIOCSWINSZ, &size);
    }

    bool ok() const { return slave_ && slave_->get() >= 0; }
    // Requires ok(), as slave_ is dereferenced without a check.
    int slave() const { return slave_->get(); }

    // Output so far: a marker written after it shows where it ends.
    std::string Output() {
        constexpr char kMarker = '\x01';  // never reaches a terminal from the console
        // Written through the same slave as the console's bytes, so it arrives after everything
        // the console has already sent.
        EXPECT_EQ(write(slave(), &kMarker, 1), 1);
        std::string bytes;
        char buffer[512];
        pollfd request{master_.get(), POLLIN, 0};
        // A read may return only part of the output, so reading goes on until the last byte is the
        // marker.
        while (bytes.empty() || bytes.back() != kMarker) {
            // Waits at most 5 seconds for each piece, so that a missing marker fails the test and
            // does not hang it.
            if (poll(&request, 1, 5000) <= 0) {
                ADD_FAILURE() << "no output marker";
                return bytes;
            }
            const ssize_t got = read(master_.get(), buffer, sizeof buffer);
            if (got <= 0)
                return bytes;
            bytes.append(buffer, static_cast<std::size_t>(got));
        }
        // Takes the marker off. The bytes have been consumed, so the next call returns only what
        // is written after this one.
        bytes.pop_back();
        return bytes;
    }

    void Type(std::string_view keys) {
        // What is written to the master arrives at the slave as typed input.
        EXPECT_EQ(write(master_.get(), keys.data(), keys.size()),
                  static_cast<ssize_t>(keys.size()));
    }
    void HangUp() { master_.Close(); }

  private:
    Fd master_;
    // A pointer because the slave is opened in the constructor's body and an Fd can be neither
    // copied nor assigned.
    std::unique_ptr<Fd> slave_;
};

std::string Extended(char scan) {
    // An extended key is a string of two characters, the KEY_EXTENDED mark and the scan code.
    return std::string{KEY_EXTENDED, scan};
}

// --- Output on a terminal ---

struct ColorCase {
    int index;
    // Empty when the index must not send anything.
    std::string sequence;
};

class TerminalColors : public testing::TestWithParam<ColorCase> {};

TEST_P(TerminalColors, ForegroundOnBlackThenResetAtTheEnd) {
    Pty pty(24, 80);
    ASSERT_TRUE(pty.ok());
    {
        // The inner block ends the console's life before the output is read, since the closing
        // reset is sent on destruction.
        TerminalConsole console(pty.slave(), pty.slave());
        console.SetTextColor(GetParam().index);
        console.Write("A");
    }
    const std::string& sequence = GetParam().sequence;
    // The reset follows only where a colour was set; with index 16 or -1 the output is the bare
    // "A".
    EXPECT_EQ(pty.Output(), sequence.empty() ? "A" : sequence + "A\x1b[0m");
}

// Indices from 8 up use the bright codes from 90, so 8 gives 90 and 15 gives 97. The background is
// set to 40 each time.
INSTANTIATE_TEST_SUITE_P(Indices, TerminalColors,
                         testing::Values(ColorCase{0, "\x1b[30m\x1b[40m"},
                                         ColorCase{7, "\x1b[37m\x1b[40m"},
                                         ColorCase{8, "\x1b[90m\x1b[40m"},
                                         ColorCase{15, "\x1b[97m\x1b[40m"},
                                         // Not palette indices: nothing is sent.
                                         ColorCase{16, ""}, ColorCase{-1, ""}));

TEST(TerminalOutput, ControlCharactersInTextAreShownAsQuestionMarks) {
    Pty pty(24, 80);
    ASSERT_TRUE(pty.ok());
    TerminalConsole console(pty.slave(), pty.slave());
    console.Write("evil\x1b[2J\x1b]0;title\x07.tga");
    // Each control character takes one cell as its "?", so the text fills 22 cells and the cursor
    // stands in column 23.
    EXPECT_EQ(console.CursorColumn(), 23);
    console.Flush();
    EXPECT_EQ(pty.Output(), "evil?[2J?]0;title?.tga");
}

TEST(TerminalOutput, WidthIsTheWindowSize) {
    Pty pty(30, 100);
    ASSERT_TRUE(pty.ok());
    TerminalConsole console(pty.slave(), pty.slave());
    // The size lists columns first, the reverse of the order in which Pty takes them.
    EXPECT_EQ(console.Size(), (common::ConsoleSize{100, 30}));
}

TEST(TerminalOutput, CursorWrapsOnlyBeforeTheNextCharacter) {
    Pty pty(5, 10);
    ASSERT_TRUE(pty.ok());
    TerminalConsole console(pty.slave(), pty.slave());
    struct Step {
        std::string_view text;  // written, then a line end when "\n"
        int row;
        int column;
    };
    // The tenth character fills column 10 and the cursor stays there, so the line end leads to row
    // 2 and not row 3. After the next full row, "x" wraps first and leaves the cursor at row 3,
    // column 2. The two line characters take three bytes each but one cell each, which gives
    // column 4.
    for (const Step& step :
         {Step{"012345678", 1, 10}, Step{"9", 1, 10}, Step{"\n", 2, 1}, Step{"0123456789", 2, 10},
          Step{"x", 3, 2}, Step{"\u2500\u2500", 3, 4}}) {
        if (step.text == "\n") {
            console.LineEnd();
        } else {
            console.Write(step.text);
        }
        EXPECT_EQ(console.CursorRow(), step.row) << step.text;
        EXPECT_EQ(console.CursorColumn(), step.column) << step.text;
    }
    console.Flush();
    // The wrap before "x" sends no line end: the terminal makes it by itself, and the console only
    // follows it in its own count.
    EXPECT_EQ(pty.Output(), "0123456789\n0123456789x\u2500\u2500");
}

TEST(TerminalOutput, ColumnMovesDoNotWriteOverCells) {
    Pty pty(5, 10);
    ASSERT_TRUE(pty.ok());
    TerminalConsole console(pty.slave(), pty.slave());
    console.Write("ab");
    // Sends a cursor move and no blanks, so cells 3 to 6 keep what they show.
    console.MoveToColumn(7);
    EXPECT_EQ(console.CursorColumn(), 7);
    console.Write("c");
    console.MoveToColumn(15);  // beyond the window: the last column
    EXPECT_EQ(console.CursorColumn(), 10);
    console.Flush();
    EXPECT_EQ(pty.Output(), "ab\x1b[7Gc\x1b[10G");
}

TEST(TerminalOutput, CursorMovesAreRelativeToTheTrackedRow) {
    Pty pty(24, 80);
    ASSERT_TRUE(pty.ok());
    TerminalConsole console(pty.slave(), pty.slave());
    console.Write("one");
    console.LineEnd();
    console.Write("two");
    console.LineEnd();
    console.Write("three");
    console.Flush();
    // Throws away the set-up output. The cursor is now at row 3, column 6, where the moves begin.
    pty.Output();

    struct Move {
        // A 0 for the row or the column keeps the current one: {0, 5} stays in row 1 and {3, 0}
        // stays in column 5.
        int row;
        int column;
        std::string sent;
        int row_after;
        int column_after;
    };
    // Each move starts where the one before ended. From row 3 to row 1 goes up by two, and a move
    // to the present position sends nothing. A target outside the window changes neither the
    // cursor nor the output.
    for (const Move& move : {Move{1, 2, "\x1b[2A\x1b[2G", 1, 2}, Move{0, 5, "\x1b[5G", 1, 5},
                             Move{3, 0, "\x1b[2B\x1b[5G", 3, 5}, Move{3, 5, "", 3, 5},
                             // Outside the window: below the last row, beyond
                             // the last column, before the first.
                             Move{4, 1, "", 3, 5}, Move{1, 81, "", 3, 5}, Move{-1, 1, "", 3, 5},
                             Move{1, -2, "", 3, 5}}) {
        console.MoveCursor(move.row, move.column);
        console.Flush();
        EXPECT_EQ(pty.Output(), move.sent) << move.row << "," << move.column;
        EXPECT_EQ(console.CursorRow(), move.row_after) << move.row << "," << move.column;
        EXPECT_EQ(console.CursorColumn(), move.column_after) << move.row << "," << move.column;
    }
}

TEST(TerminalOutput, RowsScrolledOutOfTheWindowCannotBeReached) {
    Pty pty(3, 80);
    ASSERT_TRUE(pty.ok());
    TerminalConsole console(pty.slave(), pty.slave());
    for (int i = 0; i < 4; ++i)
        console.LineEnd();  // rows 3 to 5 are in view
    pty.Output();

    // Row 2 has scrolled out of view, so the call is ignored and the cursor stays in row 5.
    console.MoveCursor(2, 1);
    EXPECT_EQ(console.CursorRow(), 5);
    console.MoveCursor(3, 1);
    EXPECT_EQ(console.CursorRow(), 3);
    console.Flush();
    // Only the second move was sent: from row 5 up two rows to row 3.
    EXPECT_EQ(pty.Output(), "\x1b[2A\x1b[1G");
}

// --- Output to a pipe ---

TEST(PipeOutput, PlainBytesAndNoCursorControl) {
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    Fd read_end(ends[0]);
    Fd write_end(ends[1]);
    // An input that is no terminal and is at its end at once, so keys play no part in this test.
    Fd no_input(open("/dev/null", O_RDONLY));
    {
        TerminalConsole console(no_input.get(), write_end.get());
        // A pipe has no window, so the size is the default one.
        EXPECT_EQ(console.Size(), common::ConsoleSize{});
        console.SetTextColor(15);
        console.Write("name:\x1b[1m");  // passed through raw
        // The text before it is 9 raw bytes, each counted as a column although four belong to an
        // escape sequence. The cursor is in column 10, and four blanks lead to 14.
        console.MoveToColumn(14);       // blanks up to the column
        console.Write("x");
        console.MoveCursor(0, 3);  // nothing to be done in a file
        console.MoveCursor(0, 1);  // back to column 1: a carriage return
        // The cursor is already in column 1 of row 1, so no second carriage return follows.
        console.MoveCursor(1, 1);
        EXPECT_EQ(console.CursorColumn(), 1);
        console.Write(std::string(100, '-'));  // no width, no wrap
        EXPECT_EQ(console.CursorColumn(), 101);
        EXPECT_EQ(console.CursorRow(), 1);
    }
    // Read after the block, because destroying the console sends what was still gathered.
    EXPECT_EQ(ReadyBytes(read_end.get()), "name:\x1b[1m    x\r" + std::string(100, '-'));
}

TEST(PipeOutput, SentAtLineEndAndBeforeKeysAreRead) {
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    Fd read_end(ends[0]);
    Fd write_end(ends[1]);
    Fd no_input(open("/dev/null", O_RDONLY));
    TerminalConsole console(no_input.get(), write_end.get());

    console.Write("Loading");
    EXPECT_EQ(ReadyBytes(read_end.get()), "");  // gathered, not yet sent
    console.LineEnd();
    EXPECT_EQ(ReadyBytes(read_end.get()), "Loading\n");
    console.Write("Replace? [Yes/No]");
    // There is no key to get, but asking for one sends the question first, so a user sees it
    // before having to answer.
    console.ReadKey();
    EXPECT_EQ(ReadyBytes(read_end.get()), "Replace? [Yes/No]");
    console.Write("again");
    console.WaitKey();
    EXPECT_EQ(ReadyBytes(read_end.get()), "again");
}

// --- Keys from a terminal ---

TEST(TerminalKeys, EscapeSequencesArriveAsExtendedKeys) {
    Pty pty(24, 80);
    ASSERT_TRUE(pty.ok());
    termios before{};
    ASSERT_EQ(tcgetattr(pty.slave(), &before), 0);
    // Output goes elsewhere, so the pseudo-terminal carries only the typed keys.
    Fd no_output(open("/dev/null", O_WRONLY));
    TerminalConsole console(pty.slave(), no_output.get());

    // Five keys arrive in one burst, and the decoder must split them: three forms of escape
    // sequence with a plain "y" in between.
    pty.Type("\x1b[A\x1bOP\x1b[15~y\x1b[24~");
    std::vector<std::string> keys;
    // The count keeps the loop from waiting for a sixth key that will not come.
    for (int i = 0; i < 5 && console.WaitKey(); ++i)
        keys.push_back(console.ReadKey());
    EXPECT_EQ(keys, (std::vector<std::string>{Extended(SCAN_UP), Extended(SCAN_F1), Extended(0x3F),
                                              "y", Extended(SCAN_F12)}));
    // With the queue empty ReadKey returns at once, and that alone does not count as the end of
    // input.
    EXPECT_EQ(console.ReadKey(), "");
    EXPECT_FALSE(console.InputEnded());

    // The terminal's own mode is back once the keys are in.
    termios after{};
    ASSERT_EQ(tcgetattr(pty.slave(), &after), 0);
    EXPECT_EQ(after.c_lflag, before.c_lflag);
    EXPECT_EQ(after.c_cc[VMIN], before.c_cc[VMIN]);
    EXPECT_EQ(after.c_cc[VTIME], before.c_cc[VTIME]);
}

TEST(TerminalKeys, LoneEscapeIsAKeyOfItsOwn) {
    Pty pty(24, 80);
    ASSERT_TRUE(pty.ok());
    Fd no_output(open("/dev/null", O_WRONLY));
    TerminalConsole console(pty.slave(), no_output.get());

    pty.Type("\x1b");
    // An escape byte may also begin a sequence, so the console has to settle on a single key once
    // nothing follows it.
    ASSERT_TRUE(console.WaitKey());
    EXPECT_EQ(console.ReadKey(), "\x1b");
    // Typed only after the escape was read, so the two cannot be taken for one sequence.
    pty.Type("n");
    ASSERT_TRUE(console.WaitKey());
    EXPECT_EQ(console.ReadKey(), "n");
}

TEST(TerminalKeys, HangUpEndsInput) {
    Pty pty(24, 80);
    ASSERT_TRUE(pty.ok());
    Fd no_output(open("/dev/null", O_WRONLY));
    TerminalConsole console(pty.slave(), no_output.get());
    // Closing the master is the hang-up for the slave: the wait must end without a key and must
    // not block.
    pty.HangUp();
    EXPECT_FALSE(console.WaitKey());
    EXPECT_TRUE(console.InputEnded());
    EXPECT_EQ(console.ReadKey(), "");
}

// --- Keys from anything else ---

TEST(PipeKeys, EachByteIsAKeyUntilTheEnd) {
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    Fd read_end(ends[0]);
    Fd write_end(ends[1]);
    Fd no_output(open("/dev/null", O_WRONLY));
    TerminalConsole console(read_end.get(), no_output.get());

    // On a terminal the first three bytes would be the up key; from a pipe they remain three
    // separate keys.
    ASSERT_EQ(write(write_end.get(), "\x1b[Ay", 4), 4);
    std::string keys;
    for (int i = 0; i < 4 && console.WaitKey(); ++i)
        keys += console.ReadKey() + "|";
    EXPECT_EQ(keys, "\x1b|[|A|y|");
    EXPECT_EQ(console.ReadKey(), "");  // the pipe is open: no key yet, no wait
    EXPECT_FALSE(console.InputEnded());

    // Closes the only writing end, which is what makes the reader see the end of input.
    write_end.Close();
    EXPECT_FALSE(console.WaitKey());
    EXPECT_TRUE(console.InputEnded());
}

TEST(PipeKeys, KeysReadBeforeTheEndStayQueued) {
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    Fd read_end(ends[0]);
    Fd write_end(ends[1]);
    Fd no_output(open("/dev/null", O_WRONLY));
    TerminalConsole console(read_end.get(), no_output.get());

    ASSERT_EQ(write(write_end.get(), "ab", 2), 2);
    // Both bytes are still in the pipe when the writer goes, so the end is reached only behind
    // them.
    write_end.Close();
    ASSERT_TRUE(console.WaitKey());
    ASSERT_TRUE(console.WaitKey());  // waiting again does not take the key
    EXPECT_EQ(console.ReadKey(), "a");
    // The end is not reported while "b" is still queued, or a caller that stops at InputEnded
    // would lose it.
    EXPECT_FALSE(console.InputEnded());
    EXPECT_EQ(console.ReadKey(), "b");
    EXPECT_FALSE(console.WaitKey());
    EXPECT_TRUE(console.InputEnded());
}

TEST(PipeKeys, NoUsableInputNeverWaits) {
    Fd null_input(open("/dev/null", O_RDONLY));
    Fd closed(open("/dev/null", O_RDONLY));
    const int closed_number = closed.get();
    closed.Close();
    Fd no_output(open("/dev/null", O_WRONLY));
    for (int input : {null_input.get(), closed_number, -1}) {
        TerminalConsole console(input, no_output.get());
        // /dev/null is at its end at once and -1 names no descriptor, so WaitKey must return false
        // here and not block.
        EXPECT_FALSE(console.WaitKey()) << input;
        EXPECT_EQ(console.ReadKey(), "") << input;
        EXPECT_TRUE(console.InputEnded()) << input;
    }
}

}  // namespace
}  // namespace common
