#include "common/broken_pipe.h"

#include <csignal>

namespace common {

void u_IgnoreBrokenPipe() {
    std::signal(SIGPIPE, SIG_IGN);
}

}  // namespace common
