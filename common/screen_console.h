#pragma once
// Console backend that emulates a screen, for tests: a grid of cells with a
// glyph and a colour each, a cursor, and a scripted key queue. Lines wrap at
// the width the way an xterm does (the wrap waits for the next character);
// a width of 0 behaves like output that is not a terminal: no wrapping and a
// width query of 0.

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "common/console.h"
#include "common/text_cursor.h"

namespace common {

class ScreenConsole final : public Console {
  public:
    struct Cell {
        std::string Glyph = " ";  // one UTF-8 character
        int Color = -1;           // -1: the console's own colour, never set
    };

    explicit ScreenConsole(int width = 80, int height = 25);

    // --- Console ---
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

    // --- Script ---
    // Queues one key (a character, or KEY_EXTENDED + scan code).
    void PushKey(std::string key);
    // Queues every character of the text as its own key.
    void PushKeys(std::string_view keys);
    // When false, an empty queue means "no key yet" rather than end of input.
    void SetInputClosedWhenEmpty(bool closed) { closed_when_empty_ = closed; }
    // Called whenever a key is looked for and the queue is empty; a test can
    // inspect the screen here and push the next key.
    void OnIdle(std::function<void(ScreenConsole&)> hook) { on_idle_ = std::move(hook); }
    int WaitCount() const { return wait_count_; }

    // --- Inspection ---
    int Rows() const { return static_cast<int>(cells_.size()); }
    // Row text (1-based), trailing blanks removed.
    std::string Line(int row) const;
    // Row text with trailing blanks kept, as wide as the row was written.
    std::string RawLine(int row) const;
    const Cell& At(int row, int column) const;
    int ColorAt(int row, int column) const { return At(row, column).Color; }
    // Every Write and LineEnd in order, line ends as '\n'.
    const std::string& Transcript() const { return transcript_; }
    // Colour changes interleaved with text: "{7}" marks SetTextColor(7).
    const std::string& ColoredTranscript() const { return colored_; }
    int CurrentColor() const { return color_; }

  private:
    void PutGlyph(std::string glyph);
    std::vector<Cell>& RowCells(int row);
    void FetchIdle();

    int width_;
    int height_;
    int color_ = -1;
    TextCursor cursor_;
    std::vector<std::vector<Cell>> cells_;
    std::string transcript_;
    std::string colored_;
    std::deque<std::string> keys_;
    bool closed_when_empty_ = true;
    std::function<void(ScreenConsole&)> on_idle_;
    int wait_count_ = 0;
};

}  // namespace common
