/*
 * Turns console calls into a grid of cells that can be read back by row and column. Write splits
 * the text into glyphs, the cursor decides which cell each one takes, and the grid grows to reach
 * that cell, while two transcripts record the output in order. Keys come from a queue; when it is
 * empty, the idle hook gets one chance to refill it before a read or a wait gives up. Rows and
 * columns count from 1, the vectors behind them from 0.
 */
#include "common/screen_console.h"

#include "common/terminal_text.h"

namespace common {
namespace {

const ScreenConsole::Cell kBlank{};

}  // namespace

ScreenConsole::ScreenConsole(int width, int height) : width_(width), height_(height) {
    // Row 1 exists from the start, because the cursor begins there and MoveCursor accepts only
    // existing rows.
    cells_.emplace_back();
}

void ScreenConsole::SetTextColor(int index) {
    color_ = index;
    colored_ += '{';
    colored_ += std::to_string(index);
    colored_ += '}';
}

ConsoleSize ScreenConsole::Size() {
    if (width_ <= 0)
        return {};
    return {width_, height_};
}

std::vector<ScreenConsole::Cell>& ScreenConsole::RowCells(int row) {
    while (static_cast<int>(cells_.size()) < row)
        cells_.emplace_back();
    return cells_[static_cast<std::size_t>(row - 1)];
}

void ScreenConsole::PutGlyph(std::string glyph) {
    // At width 3, "abcd" puts 'c' in row 1, column 3 and 'd' in row 2, column 1. After a move to
    // the right the cell may lie past the row's end; the resize fills the gap with blanks.
    const CellPosition at = cursor_.PutCharacter(width_);
    std::vector<Cell>& line = RowCells(at.Row);
    if (static_cast<int>(line.size()) < at.Column)
        line.resize(static_cast<std::size_t>(at.Column));
    line[static_cast<std::size_t>(at.Column - 1)] = Cell{std::move(glyph), color_};
}

void ScreenConsole::Write(std::string_view text) {
    transcript_ += text;
    colored_ += text;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t n = u_Utf8SequenceLength(static_cast<unsigned char>(text[i]));
        // A character cut off by the end of the text is stored byte by byte: E4 B8 alone becomes
        // two glyphs. The rest is not joined from the next Write.
        if (i + n > text.size())
            n = 1;
        PutGlyph(std::string(text.substr(i, n)));
        i += n;
    }
}

void ScreenConsole::LineEnd() {
    transcript_ += '\n';
    colored_ += '\n';
    cursor_.LineEnd();
    // Creates the new row even if nothing is written there, so that Rows() counts it.
    RowCells(cursor_.Row());
}

void ScreenConsole::MoveToColumn(int column) {
    cursor_.MoveTo(cursor_.Row(), column);
}

int ScreenConsole::CursorColumn() {
    return cursor_.Column();
}
int ScreenConsole::CursorRow() {
    return cursor_.Row();
}

void ScreenConsole::MoveCursor(int row, int column) {
    // A zero keeps the present row or column. A target outside the grid's rows or the width
    // changes nothing, and a pending wrap stays pending.
    const int new_row = row == 0 ? cursor_.Row() : row;
    const int new_column = column == 0 ? cursor_.Column() : column;
    if (new_row < 1 || new_row > Rows() || new_column < 1)
        return;
    if (width_ > 0 && new_column > width_)
        return;
    cursor_.MoveTo(new_row, new_column);
}

void ScreenConsole::FetchIdle() {
    if (keys_.empty() && on_idle_)
        on_idle_(*this);
}

std::string ScreenConsole::ReadKey() {
    FetchIdle();
    if (keys_.empty())
        return "";
    std::string key = std::move(keys_.front());
    keys_.pop_front();
    return key;
}

bool ScreenConsole::WaitKey() {
    ++wait_count_;
    FetchIdle();
    return !keys_.empty();
}

bool ScreenConsole::InputEnded() {
    return keys_.empty() && closed_when_empty_;
}

void ScreenConsole::PushKey(std::string key) {
    keys_.push_back(std::move(key));
}

void ScreenConsole::PushKeys(std::string_view keys) {
    for (char c : keys)
        keys_.emplace_back(1, c);
}

std::string ScreenConsole::RawLine(int row) const {
    std::string text;
    if (row < 1 || row > Rows())
        return text;
    for (const Cell& cell : cells_[static_cast<std::size_t>(row - 1)])
        text += cell.Glyph;
    return text;
}

std::string ScreenConsole::Line(int row) const {
    std::string text = RawLine(row);
    const std::size_t end = text.find_last_not_of(' ');
    return end == std::string::npos ? "" : text.substr(0, end + 1);
}

const ScreenConsole::Cell& ScreenConsole::At(int row, int column) const {
    if (row < 1 || row > Rows() || column < 1)
        return kBlank;
    const auto& line = cells_[static_cast<std::size_t>(row - 1)];
    if (column > static_cast<int>(line.size()))
        return kBlank;
    return line[static_cast<std::size_t>(column - 1)];
}

}  // namespace common
