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

// Read by the signal handlers; the fds are -1 when there is nothing to undo.
termios g_saved_mode{};
termios g_key_mode{};
volatile std::sig_atomic_t g_mode_fd = -1;
volatile std::sig_atomic_t g_color_fd = -1;
// Set when the process runs again after a stop while a key was awaited;
// taken by u_TakeContinued.
volatile std::sig_atomic_t g_continued = 0;

extern "C" void RestoreTerminalOnSignal(int signal_number) {
    u_RestoreTerminalNow();
    // SA_RESETHAND has put the default action back: the signal ends the
    // process as it would have without us.
    std::raise(signal_number);
}

// The key mode is only taken back while the process owns the terminal: a
// job continued in the background would be stopped again by the attempt.
void TakeKeyModeBack() {
    const int mode_fd = g_mode_fd;
    if (mode_fd >= 0 && tcgetpgrp(mode_fd) == getpgrp())
        tcsetattr(mode_fd, TCSANOW, &g_key_mode);
}

extern "C" void TakeKeyModeBackOnContinue(int) {
    const int saved_errno = errno;
    TakeKeyModeBack();
    if (g_mode_fd >= 0)
        g_continued = 1;
    errno = saved_errno;
}

void CatchStop();

// Ctrl-Z at a prompt: the shell gets its terminal back as it was, then the
// process stops as it would have; once it runs again the prompt is in key
// mode again. (Where the stop cannot happen, in an orphaned process group,
// the key mode comes back at once.)
extern "C" void StopWithTerminalRestored(int signal_number) {
    const int saved_errno = errno;
    const int mode_fd = g_mode_fd;
    if (mode_fd >= 0)
        tcsetattr(mode_fd, TCSANOW, &g_saved_mode);
    // The shell's prompt comes back in the terminal's own colours; the next
    // coloured text after "fg" sends its colours again.
    const int color_fd = g_color_fd;
    if (color_fd >= 0 && write(color_fd, kResetAttributes, sizeof kResetAttributes - 1) < 0) {
        // Nothing more can be done about a terminal that takes no output.
    }
    std::signal(signal_number, SIG_DFL);
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, signal_number);
    sigprocmask(SIG_UNBLOCK, &stop, nullptr);
    std::raise(signal_number);
    // Running again.
    CatchStop();
    TakeKeyModeBack();
    if (mode_fd >= 0)
        g_continued = 1;
    errno = saved_errno;
}

void CatchStop() {
    struct sigaction action {};
    action.sa_handler = StopWithTerminalRestored;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTSTP, &action, nullptr);
}

bool IsDefaultAction(int signal_number) {
    struct sigaction previous {};
    return sigaction(signal_number, nullptr, &previous) == 0 &&
           (previous.sa_flags & SA_SIGINFO) == 0 && previous.sa_handler == SIG_DFL;
}

// SIGTSTP is caught only where it would stop the process; SIGCONT's default
// does nothing visible, so catching it changes nothing else.
void InstallStopHandlers() {
    if (IsDefaultAction(SIGTSTP))
        CatchStop();
    if (IsDefaultAction(SIGCONT)) {
        struct sigaction action {};
        action.sa_handler = TakeKeyModeBackOnContinue;
        action.sa_flags = SA_RESTART;
        sigemptyset(&action.sa_mask);
        sigaction(SIGCONT, &action, nullptr);
    }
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

void u_RestoreTerminalNow() {
    const int mode_fd = g_mode_fd;
    if (mode_fd >= 0)
        tcsetattr(mode_fd, TCSANOW, &g_saved_mode);
    const int color_fd = g_color_fd;
    if (color_fd >= 0 && write(color_fd, kResetAttributes, sizeof kResetAttributes - 1) < 0) {
        // Nothing more can be done on the way out.
    }
}

RawInputMode::RawInputMode(int fd) {
    if (g_mode_fd >= 0)
        return;
    termios saved{};
    if (tcgetattr(fd, &saved) != 0)
        return;
    InstallRestoreHandlers();
    static const bool stop_handlers = (InstallStopHandlers(), true);
    (void)stop_handlers;

    termios raw = saved;
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    raw.c_lflag |= ISIG;
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    g_saved_mode = saved;
    g_key_mode = raw;
    // The saved mode must be complete before the handler may look at it.
    std::atomic_signal_fence(std::memory_order_seq_cst);
    g_mode_fd = fd;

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

bool u_TakeContinued() {
    if (g_continued == 0)
        return false;
    g_continued = 0;
    return true;
}

void u_NoteColorsSent(int fd) {
    InstallRestoreHandlers();
    g_color_fd = fd;
}

void u_ForgetColorsSent() {
    g_color_fd = -1;
}

}  // namespace common
