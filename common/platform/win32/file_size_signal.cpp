#include "common/platform/file_size_signal.h"

namespace platform {

// Windows has no file-size signal: a write past a limit simply fails.
struct FileSizeSignalIgnored::Saved {};

FileSizeSignalIgnored::FileSizeSignalIgnored() = default;
FileSizeSignalIgnored::~FileSizeSignalIgnored() = default;

}  // namespace platform
