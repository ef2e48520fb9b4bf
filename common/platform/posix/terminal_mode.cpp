#include "common/platform/posix/terminal_mode.h"

#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>

namespace common {
namespace {

constexpr int kRestoringSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr char kResetAttributes[] = "\x1b[0m";

// Read by the signal handler; the fds are -1 when there is nothing to undo.
termios g_saved_mode{};
volatile std::sig_atomic_t g_mode_fd = -1;
volatile std::sig_atomic_t g_color_fd = -1;

extern "C" void RestoreTerminalOnSignal(int signal_number) {
    const int mode_fd = g_mode_fd;
    if (mode_fd >= 0)
        tcsetattr(mode_fd, TCSANOW, &g_saved_mode);
    const int color_fd = g_color_fd;
    if (color_fd >= 0 && write(color_fd, kResetAttributes, sizeof kResetAttributes - 1) < 0) {
        // Nothing more can be done on the way out.
    }
    // SA_RESETHAND has put the default action back: the signal ends the
    // process as it would have without us.
    std::raise(signal_number);
}

void InstallRestoreHandlers() {
    static bool installed = false;
    if (installed)
        return;
    installed = true;

    struct sigaction action {};
    action.sa_handler = RestoreTerminalOnSignal;
    action.sa_flags = SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (int signal_number : kRestoringSignals)
        sigaddset(&action.sa_mask, signal_number);

    for (int signal_number : kRestoringSignals) {
        struct sigaction previous {};
        if (sigaction(signal_number, nullptr, &previous) != 0)
            continue;
        const bool is_default =
            (previous.sa_flags & SA_SIGINFO) == 0 && previous.sa_handler == SIG_DFL;
        if (is_default)
            sigaction(signal_number, &action, nullptr);
    }
}

int SetMode(int fd, const termios& mode) {
    int result;
    do {
        result = tcsetattr(fd, TCSANOW, &mode);
    } while (result != 0 && errno == EINTR);
    return result;
}

}  // namespace

RawInputMode::RawInputMode(int fd) {
    if (g_mode_fd >= 0)
        return;
    termios saved{};
    if (tcgetattr(fd, &saved) != 0)
        return;
    InstallRestoreHandlers();

    g_saved_mode = saved;
    // The saved mode must be complete before the handler may look at it.
    std::atomic_signal_fence(std::memory_order_seq_cst);
    g_mode_fd = fd;

    termios raw = saved;
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    raw.c_lflag |= ISIG;
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    if (SetMode(fd, raw) != 0) {
        g_mode_fd = -1;
        return;
    }
    fd_ = fd;
    active_ = true;
}

RawInputMode::~RawInputMode() {
    if (!active_)
        return;
    SetMode(fd_, g_saved_mode);
    g_mode_fd = -1;
}

void u_NoteColorsSent(int fd) {
    InstallRestoreHandlers();
    g_color_fd = fd;
}

void u_ForgetColorsSent() {
    g_color_fd = -1;
}

}  // namespace common
