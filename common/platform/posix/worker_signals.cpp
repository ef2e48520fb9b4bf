/*
 * Blocks signals in the calling thread while the guard lives, so that threads started meanwhile
 * inherit the blocked mask, then restores the earlier one.
 */
#include "common/platform/worker_signals.h"

#include <pthread.h>

#include <csignal>

namespace platform {

struct SignalsKeptFromNewThreads::Saved {
    sigset_t previous{};
};

SignalsKeptFromNewThreads::SignalsKeptFromNewThreads() : saved_(std::make_unique<Saved>()) {
    sigset_t all;
    sigfillset(&all);
    if (pthread_sigmask(SIG_BLOCK, &all, &saved_->previous) != 0)
        saved_.reset();
}

SignalsKeptFromNewThreads::~SignalsKeptFromNewThreads() {
    if (saved_)
        pthread_sigmask(SIG_SETMASK, &saved_->previous, nullptr);
}

}  // namespace platform
