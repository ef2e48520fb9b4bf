#include "common/platform/stop_signals.h"

#include <signal.h>

#include "common/platform/posix/temporary_list.h"
#include "common/platform/posix/terminal_mode.h"

namespace platform {
namespace {

constexpr int STOPPING_SIGNALS[] = {SIGINT, SIGTERM, SIGHUP};

extern "C" void RemoveTemporariesAndStop(int signal_number) {
    // The user's terminal first: it is theirs again whatever follows.
    common::u_RestoreTerminalNow();
    RemoveListedTemporaries();
    // SA_RESETHAND has put the default action back: once the handler
    // returns, the signal, held back until then, ends the process as it
    // would have without us.
    ::raise(signal_number);
}

}  // namespace

void RemoveTemporariesOnStop() {
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    struct sigaction action {};
    action.sa_handler = RemoveTemporariesAndStop;
    action.sa_flags = SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (const int signal_number : STOPPING_SIGNALS)
        sigaddset(&action.sa_mask, signal_number);
    for (const int signal_number : STOPPING_SIGNALS) {
        struct sigaction previous {};
        if (::sigaction(signal_number, nullptr, &previous) != 0)
            continue;
        if ((previous.sa_flags & SA_SIGINFO) == 0 && previous.sa_handler == SIG_DFL)
            ::sigaction(signal_number, &action, nullptr);
    }
}

}  // namespace platform
