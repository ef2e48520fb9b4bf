#pragma once
// The cursor of a text window as an xterm moves it, for the console backends
// that keep track of it: one column per character (two for a wide one), and
// the deferred wrap: a character written in the last column leaves the
// cursor there, and the wrap to the next row happens before the next
// character (a line end in that state goes just to the next row). A wide
// character that finds one column left wraps first.

namespace common {

struct CellPosition {
    int Row = 1;
    int Column = 1;
};

class TextCursor {
  public:
    int Row() const { return row_; }
    int Column() const { return column_; }
    bool WrapPending() const { return wrap_pending_; }

    // Steps over one character `width` columns wide (1 or 2) written at the
    // cursor in a window `columns` wide (0: lines never wrap); returns the
    // cell the character went to (its first, for a wide one).
    CellPosition PutCharacter(int columns, int width = 1) {
        if (width == 2 && columns > 1 && column_ == columns)
            wrap_pending_ = true;
        const CellPosition written = PutCell(columns);
        if (width == 2)
            PutCell(columns);
        return written;
    }

    void LineEnd() {
        wrap_pending_ = false;
        ++row_;
        column_ = 1;
    }

    void MoveTo(int row, int column) {
        wrap_pending_ = false;
        row_ = row;
        column_ = column;
    }

  private:
    CellPosition PutCell(int columns) {
        if (wrap_pending_) {
            wrap_pending_ = false;
            ++row_;
            column_ = 1;
        }
        const CellPosition written{row_, column_};
        if (columns > 0 && column_ >= columns)
            wrap_pending_ = true;
        else
            ++column_;
        return written;
    }

    int row_ = 1;
    int column_ = 1;
    bool wrap_pending_ = false;
};

}  // namespace common
