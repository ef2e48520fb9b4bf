#include "common/broken_pipe.h"

namespace common {

void u_IgnoreBrokenPipe() {
    // Windows has no such signal: a write to a closed pipe fails, and only
    // the write.
}

}  // namespace common
