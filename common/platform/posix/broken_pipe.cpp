/*
 * Lets a write to a closed pipe fail with EPIPE.
 */
#include "common/platform/broken_pipe.h"

#include <csignal>

namespace platform {

void IgnoreBrokenPipe() {
    std::signal(SIGPIPE, SIG_IGN);
}

}  // namespace platform
