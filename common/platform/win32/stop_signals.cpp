#include "common/platform/stop_signals.h"

namespace platform {

void RemoveTemporariesOnStop() {
    // Windows has none of these signals. A console's Ctrl-C ends the process
    // from a thread of its own while the file may still be open, and an
    // open temporary file cannot be removed: it is left, as after a crash.
}

}  // namespace platform
