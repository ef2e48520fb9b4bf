#include "common/platform/worker_signals.h"

namespace platform {

// Windows delivers console events on a thread of their own, never on a
// worker's: there is nothing to keep away.
struct SignalsKeptFromNewThreads::Saved {};

SignalsKeptFromNewThreads::SignalsKeptFromNewThreads() = default;
SignalsKeptFromNewThreads::~SignalsKeptFromNewThreads() = default;

}  // namespace platform
