#include "common/file_size_signal.h"

namespace common {

// Windows has no file-size signal: a write past a limit simply fails.
struct FileSizeSignalIgnored::Saved {};

FileSizeSignalIgnored::FileSizeSignalIgnored() = default;
FileSizeSignalIgnored::~FileSizeSignalIgnored() = default;

}  // namespace common
