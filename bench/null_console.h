#pragma once
// A console that discards everything: printing tens of thousands of report
// lines is not what the benchmarks measure.

#include <cstdint>
#include <string>
#include <string_view>

#include "common/console.h"

namespace bench {

class NullConsole final : public common::Console {
  public:
    void SetTextColor(int) override {}
    common::ConsoleSize Size() override { return {}; }
    void Write(std::string_view) override {}
    void LineEnd() override {}
    void MoveToColumn(int) override {}
    int CursorColumn() override { return 1; }
    int CursorRow() override { return 1; }
    void MoveCursor(int, int) override {}
    std::string ReadKey() override { return ""; }
    bool WaitKey() override { return false; }
    bool InputEnded() override { return true; }
};

}  // namespace bench
