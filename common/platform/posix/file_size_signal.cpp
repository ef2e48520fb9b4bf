/*
 * Ignores SIGXFSZ while the object lives, so that a write past the file size limit fails with
 * EFBIG; the destructor puts the saved action back.
 */
#include "common/platform/file_size_signal.h"

#include <csignal>

namespace platform {

struct FileSizeSignalIgnored::Saved {
    struct sigaction previous {};
};

FileSizeSignalIgnored::FileSizeSignalIgnored() : saved_(std::make_unique<Saved>()) {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    // With nothing saved, the destructor restores nothing.
    if (sigaction(SIGXFSZ, &ignore, &saved_->previous) != 0)
        saved_.reset();
}

FileSizeSignalIgnored::~FileSizeSignalIgnored() {
    if (saved_)
        sigaction(SIGXFSZ, &saved_->previous, nullptr);
}

}  // namespace platform
