#pragma once
// Console backend for a Windows console, or for plain pipes and files when
// the standard handles are not consoles (GetConsoleMode tells).
//
// On a console, text goes out as UTF-16 through WriteConsoleW, so the rule
// character shows as the box-drawing line whatever the code page; colours
// are text attributes (the palette indices are the console's own); the
// width is the screen buffer's and the cursor is the console's, its rows
// counted in the screen buffer, which do not move when the window scrolls.
// Control characters inside written text are shown as '?'. Anything else gets the
// UTF-8 bytes as written, lines ending in CR LF, with the cursor tracked in
// software as the POSIX backend does for a pipe: a move to a later column
// writes blanks, a move back to column 1 of the current row writes "\r".
//
// Keys: on a console they are read with ReadConsoleInputW while line input
// and echo are off; a key that types a character gives its UTF-8 bytes, one
// key per byte, any other key (cursor, function keys) KEY_EXTENDED and its
// PC scan code as the POSIX backend's table has them. Other input is one key
// per byte. The console's input mode and colours are put back on every
// exit, Ctrl-C, Ctrl-Break and closing the window included.

#include <windows.h>

#include <deque>
#include <string>

#include "common/console.h"
#include "common/text_cursor.h"

namespace common {

class WindowsConsole final : public Console {
  public:
    WindowsConsole();
    ~WindowsConsole() override;
    WindowsConsole(const WindowsConsole&) = delete;
    WindowsConsole& operator=(const WindowsConsole&) = delete;

    void SetTextColor(int index) override;
    ConsoleSize Size() override;
    void Write(std::string_view text) override;
    void LineEnd() override;
    void MoveToColumn(int column) override;
    int CursorColumn() override;
    int CursorRow() override;
    void MoveCursor(int row, int column) override;
    std::string ReadKey() override;
    bool WaitKey() override;
    bool InputEnded() override;
    void Flush() override;
    void GatherLines(bool gather) override;

  private:
    bool ScreenInfo(CONSOLE_SCREEN_BUFFER_INFO& info);
    void ReadInput(bool wait);
    void ReadConsoleKeys(bool wait);
    void ReadBytes(bool wait);
    void QueueKeyEvent(const KEY_EVENT_RECORD& event);

    HANDLE input_;
    HANDLE output_;
    bool output_is_console_;
    bool input_is_console_;
    std::string pending_;        // output gathered until the next flush
    bool gather_lines_ = false;  // see GatherLines

    // Where output is not a console; lines never wrap there.
    TextCursor cursor_;

    std::deque<std::string> keys_;
    bool input_closed_ = false;
};

}  // namespace common
