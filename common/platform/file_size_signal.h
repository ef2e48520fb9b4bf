#pragma once
// While an output file is written, a file-size limit (ulimit -f) must show up
// as a failed write ("File too large") rather than kill the process with
// SIGXFSZ.

#include <memory>

namespace platform {

// Ignores SIGXFSZ for the guard's lifetime, then puts back what was there.
class FileSizeSignalIgnored {
  public:
    FileSizeSignalIgnored();
    ~FileSizeSignalIgnored();
    FileSizeSignalIgnored(const FileSizeSignalIgnored&) = delete;
    FileSizeSignalIgnored& operator=(const FileSizeSignalIgnored&) = delete;

  private:
    // What was there before, as the system keeps it.
    struct Saved;
    std::unique_ptr<Saved> saved_;
};

}  // namespace platform
