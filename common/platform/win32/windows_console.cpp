/*
 * Gathers output in one UTF-8 buffer and keys in one queue, each with a console path and a path
 * for pipes and files. Write and LineEnd append to the buffer, and Flush sends it out as UTF-16 or
 * as raw bytes. The calls that ask for or move the cursor, change the colour or read keys flush
 * first, so the screen matches what was written before them. ReadKey and WaitKey refill the queue
 * through ReadInput when it is empty; once input closes, the keys still queued are handed out
 * before InputEnded reports the end.
 */
#include "common/platform/win32/windows_console.h"

#include <algorithm>

#include "common/platform/win32/console_state.h"
#include "common/platform/win32/wide_text.h"
#include "common/terminal_text.h"

namespace common {
namespace {

// Gathered lines go out once this many bytes are waiting.
constexpr std::size_t GATHERED_BYTES = 64 * 1024;

// Scan codes of the POSIX backend's table where the console's differ: the
// PC BIOS gives F11 and F12 codes of their own, the keyboard 0x57 and 0x58.
constexpr char SCAN_F11 = static_cast<char>(0x85);
constexpr char SCAN_F12 = static_cast<char>(0x86);

bool IsConsole(HANDLE handle) {
    DWORD mode = 0;
    return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode);
}

// Keys that give no key of their own when pressed alone; QueueKeyEvent drops them, so that holding
// Shift does not count as an answer.
bool IsModifierKey(WORD key) {
    switch (key) {
        case VK_SHIFT:
        case VK_CONTROL:
        case VK_MENU:
        case VK_CAPITAL:
        case VK_NUMLOCK:
        case VK_SCROLL:
        case VK_LWIN:
        case VK_RWIN:
        case VK_APPS:
            return true;
        default:
            return false;
    }
}

char ScanCode(const KEY_EVENT_RECORD& event) {
    if (event.wVirtualKeyCode == VK_F11)
        return SCAN_F11;
    if (event.wVirtualKeyCode == VK_F12)
        return SCAN_F12;
    return static_cast<char>(event.wVirtualScanCode & 0xFF);
}

}  // namespace

// The handles and their nature are settled once, here; a standard handle replaced later is not
// noticed.
WindowsConsole::WindowsConsole()
    : input_(GetStdHandle(STD_INPUT_HANDLE)),
      output_(GetStdHandle(STD_OUTPUT_HANDLE)),
      output_is_console_(IsConsole(output_)),
      input_is_console_(IsConsole(input_)) {}

WindowsConsole::~WindowsConsole() {
    // Waiting text goes out before the colours are put back, so that it still appears in the
    // colour it was written under.
    Flush();
    u_RestoreConsoleColors();
}

bool WindowsConsole::ScreenInfo(CONSOLE_SCREEN_BUFFER_INFO& info) {
    return output_is_console_ && GetConsoleScreenBufferInfo(output_, &info);
}

// --- Output ---

void WindowsConsole::SetTextColor(int index) {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (index < 0 || index > 15 || !ScreenInfo(info))
        return;
    // A console attribute applies to text written after it is set, so text gathered under the old
    // colour must leave first. The attributes handed on below are those from before the change.
    Flush();
    u_NoteConsoleColors(output_, info.wAttributes);
    // The console's attribute is the palette index, the background black.
    SetConsoleTextAttribute(output_, static_cast<WORD>(index));
}

ConsoleSize WindowsConsole::Size() {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!ScreenInfo(info))
        return {};
    // The window's edges are both inclusive: Top 0 and Bottom 24 make 25 rows.
    return {info.dwSize.X, info.srWindow.Bottom - info.srWindow.Top + 1};
}

void WindowsConsole::Write(std::string_view text) {
    if (text.empty())
        return;
    if (output_is_console_) {
        pending_ += u_MaskControlChars(text);
        return;
    }
    pending_ += text;
    // The software cursor moves one column per UTF-8 sequence, not per byte, so a two-byte "é"
    // counts once. The step is capped at the bytes left, so a sequence cut short at the end cannot
    // carry the index past the text.
    for (std::size_t i = 0; i < text.size(); cursor_.PutCharacter(0))
        i += std::min(u_Utf8SequenceLength(static_cast<unsigned char>(text[i])), text.size() - i);
}

void WindowsConsole::LineEnd() {
    pending_ += "\r\n";
    cursor_.LineEnd();
    // A console shows each line at once. Elsewhere lines wait only while gathering is on, and then
    // until 65536 bytes have built up.
    if (output_is_console_ || !gather_lines_ || pending_.size() >= GATHERED_BYTES)
        Flush();
}

void WindowsConsole::GatherLines(bool gather) {
    gather_lines_ = gather;
    if (!gather)
        Flush();
}

void WindowsConsole::MoveToColumn(int column) {
    column = std::max(column, 1);
    if (!output_is_console_) {
        // From column 4, a move to column 10 writes six blanks; a move to the same or an earlier
        // column writes nothing.
        if (column > cursor_.Column())
            Write(std::string(static_cast<std::size_t>(column - cursor_.Column()), ' '));
        return;
    }
    MoveCursor(0, std::min(column, Size().Columns));
}

int WindowsConsole::CursorColumn() {
    // The console's own position does not count text still waiting here, so that text is sent
    // before asking. Console coordinates start at 0, those of this class at 1.
    Flush();
    CONSOLE_SCREEN_BUFFER_INFO info{};
    return ScreenInfo(info) ? info.dwCursorPosition.X + 1 : cursor_.Column();
}

int WindowsConsole::CursorRow() {
    // A row of the screen buffer, not of the window: a text that scrolls the
    // window keeps its row, so a question can be found again to be wiped.
    Flush();
    CONSOLE_SCREEN_BUFFER_INFO info{};
    return ScreenInfo(info) ? info.dwCursorPosition.Y + 1 : cursor_.Row();
}

// Row or column 0 means "stay in the present one". A target outside the visible rows or the
// buffer's width is ignored, not clamped.
void WindowsConsole::MoveCursor(int row, int column) {
    Flush();
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!ScreenInfo(info)) {
        // Without a console, the one move possible is back to the start of the current line, and
        // it is skipped when the cursor is there already.
        const bool back_to_line_start =
            (row == 0 || row == cursor_.Row()) && column == 1 && cursor_.Column() > 1;
        if (back_to_line_start) {
            pending_ += '\r';
            cursor_.MoveTo(cursor_.Row(), 1);
        }
        return;
    }
    // Rows of the screen buffer; one scrolled out of the window is left.
    const int new_row = row == 0 ? info.dwCursorPosition.Y + 1 : row;
    const int new_column = column == 0 ? info.dwCursorPosition.X + 1 : column;
    // The window's edges count from 0 and the rows here from 1: with Top 100 and Bottom 124, rows
    // 101 to 125 are accepted.
    if (new_row <= info.srWindow.Top || new_row > info.srWindow.Bottom + 1 || new_column < 1 ||
        new_column > info.dwSize.X)
        return;
    SetConsoleCursorPosition(output_, COORD{static_cast<SHORT>(new_column - 1),
                                            static_cast<SHORT>(new_row - 1)});
}

void WindowsConsole::Flush() {
    if (pending_.empty())
        return;
    if (output_is_console_) {
        const std::wstring wide = platform::WideFromUtf8(pending_);
        DWORD written = 0;
        // A call may take less than it was offered, so the loop advances by what was written.
        // Stopping at zero keeps a call that succeeds without progress from looping for ever.
        for (std::size_t done = 0; done < wide.size(); done += written) {
            const auto want = static_cast<DWORD>(std::min<std::size_t>(wide.size() - done, 8192));
            if (!WriteConsoleW(output_, wide.data() + done, want, &written, nullptr) ||
                written == 0)
                break;  // the console is gone; there is nowhere left to say so
        }
    } else {
        DWORD written = 0;
        for (std::size_t done = 0; done < pending_.size(); done += written) {
            const auto want = static_cast<DWORD>(pending_.size() - done);
            if (!WriteFile(output_, pending_.data() + done, want, &written, nullptr) ||
                written == 0)
                break;
        }
    }
    // The buffer is emptied even after a failed write, so unsent text is dropped and not tried
    // again at the next flush.
    pending_.clear();
}

// --- Keys ---

std::string WindowsConsole::ReadKey() {
    Flush();
    // This read does not wait for a console or an empty pipe, so an empty string means that no key
    // is there yet or that input has ended; InputEnded tells the two apart.
    if (keys_.empty() && !input_closed_)
        ReadInput(false);
    if (keys_.empty())
        return "";
    std::string key = std::move(keys_.front());
    keys_.pop_front();
    return key;
}

bool WindowsConsole::WaitKey() {
    Flush();
    // One read may bring no key, so it is repeated until a key is queued or input closes. The key
    // stays in the queue for ReadKey.
    while (keys_.empty() && !input_closed_)
        ReadInput(true);
    return !keys_.empty();
}

bool WindowsConsole::InputEnded() {
    return input_closed_ && keys_.empty();
}

void WindowsConsole::ReadInput(bool wait) {
    if (input_ == nullptr || input_ == INVALID_HANDLE_VALUE) {
        input_closed_ = true;
        return;
    }
    if (input_is_console_)
        ReadConsoleKeys(wait);
    else
        ReadBytes(wait);
}

void WindowsConsole::ReadConsoleKeys(bool wait) {
    const RawConsoleInput raw(input_);
    for (;;) {
        DWORD waiting = 0;
        if (!GetNumberOfConsoleInputEvents(input_, &waiting)) {
            input_closed_ = true;
            return;
        }
        // ReadConsoleInputW blocks when no event is waiting, so the count is checked first; a
        // caller that does not wait leaves here.
        if (waiting == 0) {
            if (!wait || !keys_.empty())
                return;
            WaitForSingleObject(input_, INFINITE);
            continue;
        }
        INPUT_RECORD records[64];
        DWORD got = 0;
        if (!ReadConsoleInputW(input_, records, 64, &got)) {
            input_closed_ = true;
            return;
        }
        // Key releases, mouse and window events are taken out and dropped. When a batch holds
        // nothing else, the outer loop looks again.
        for (DWORD i = 0; i < got; ++i)
            if (records[i].EventType == KEY_EVENT && records[i].Event.KeyEvent.bKeyDown)
                QueueKeyEvent(records[i].Event.KeyEvent);
        if (!keys_.empty())
            return;
    }
}

void WindowsConsole::QueueKeyEvent(const KEY_EVENT_RECORD& event) {
    const wchar_t typed = event.uChar.UnicodeChar;
    if (typed == 0 && IsModifierKey(event.wVirtualKeyCode))
        return;
    // Windows may fold a held key into one event with a count. An "é" with a count of 2 queues
    // four entries, its two bytes twice over.
    for (WORD repeat = 0; repeat < std::max<WORD>(event.wRepeatCount, 1); ++repeat) {
        if (typed == 0) {
            // The marker and the scan code share one entry, so a single ReadKey returns both.
            keys_.push_back(std::string{KEY_EXTENDED, ScanCode(event)});
            continue;
        }
        for (const char byte : platform::Utf8FromWide(std::wstring_view(&typed, 1)))
            keys_.emplace_back(1, byte);
    }
}

void WindowsConsole::ReadBytes(bool wait) {
    // Reading an empty pipe blocks, so a caller that does not wait peeks first. Other input, such
    // as a file, is read directly.
    if (!wait && GetFileType(input_) == FILE_TYPE_PIPE) {
        DWORD available = 0;
        if (!PeekNamedPipe(input_, nullptr, 0, nullptr, &available, nullptr)) {
            // Only a broken pipe is the end of input; a pipe that cannot be
            // peeked (some pipes of other systems) is read when a key is
            // awaited, which blocks until one comes.
            if (GetLastError() == ERROR_BROKEN_PIPE)
                input_closed_ = true;
            return;
        }
        if (available == 0)
            return;
    }
    // A read returns with the bytes at hand, up to 256, without waiting to fill the buffer; the
    // surplus stays queued for later keys.
    char buffer[256];
    DWORD got = 0;
    if (!ReadFile(input_, buffer, sizeof buffer, &got, nullptr) || got == 0) {
        input_closed_ = true;  // end of file, a closed pipe or an unusable handle
        return;
    }
    for (DWORD i = 0; i < got; ++i)
        keys_.emplace_back(1, buffer[i]);
}

}  // namespace common
