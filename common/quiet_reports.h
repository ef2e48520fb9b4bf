#pragma once
// Lines that only tell how the work goes ("Wrote 'x'", one line per member
// of an archive) and that -Quiet leaves out, so that only problems,
// questions and summaries remain. Problems and questions are printed with
// u_PrintLine as ever; the banner always stays.

#include <string_view>

namespace common {

// A line of the running report: printed unless reports are quiet.
void u_PrintReportLine(std::string_view text);

// Keeps the report lines out while it lives, when `quiet` is set; the main
// routine holds one for the run.
class QuietReports {
  public:
    explicit QuietReports(bool quiet);
    ~QuietReports();
    QuietReports(const QuietReports&) = delete;
    QuietReports& operator=(const QuietReports&) = delete;

  private:
    bool was_quiet_;
};

}  // namespace common
