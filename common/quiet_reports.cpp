#include "common/quiet_reports.h"

#include <atomic>

#include "common/console.h"

namespace common {
namespace {

// Process-wide, as the console itself is; set and read by the main thread.
std::atomic<bool> g_quiet{false};

}  // namespace

void u_PrintReportLine(std::string_view text) {
    if (!g_quiet.load(std::memory_order_relaxed))
        u_PrintLine(text);
}

QuietReports::QuietReports(bool quiet) : was_quiet_(g_quiet.exchange(quiet)) {}

QuietReports::~QuietReports() {
    g_quiet.store(was_quiet_);
}

}  // namespace common
