#include "common/platform/broken_pipe.h"

namespace platform {

void IgnoreBrokenPipe() {
    // Windows has no such signal: a write to a closed pipe fails, and only
    // the write.
}

}  // namespace platform
