/*
 * Ignores SIGXFSZ while the object lives, so that writing past the size limit fails instead of
 * ending the process.
 */
#include "common/file_size_signal.h"

namespace common {

FileSizeSignalIgnored::FileSizeSignalIgnored() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    saved_ = sigaction(SIGXFSZ, &ignore, &previous_) == 0;
}

FileSizeSignalIgnored::~FileSizeSignalIgnored() {
    if (saved_)
        sigaction(SIGXFSZ, &previous_, nullptr);
}

}  // namespace common
