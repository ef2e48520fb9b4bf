#include "common/broken_pipe.h"

#include <csignal>

namespace common {

void u_IgnoreBrokenPipe() {
#ifdef SIGPIPE  // systems without the signal have nothing to turn off
    std::signal(SIGPIPE, SIG_IGN);
#endif
}

}  // namespace common
