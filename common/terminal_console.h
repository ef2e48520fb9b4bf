#pragma once
// Console backend for a POSIX terminal (or for plain pipes and files when the
// standard streams are not terminals).

#include <string>

#include "console.h"

namespace common {

class TerminalConsole final : public Console {
public:
    TerminalConsole();
    ~TerminalConsole() override;
    TerminalConsole(const TerminalConsole&) = delete;
    TerminalConsole& operator=(const TerminalConsole&) = delete;

    void SetTextColor(int index) override;
    std::uint32_t Width() override;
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

private:
    bool output_is_terminal_ = false;
    std::string pending_;  // output gathered until the next flush
    int column_ = 1;
    int row_ = 1;
};

}  // namespace common
