/*
 * Keeps the console's original input mode and text colours in globals, which the normal paths
 * share with the control handler's thread. A non-null handle means there is something to put back,
 * so each saved value is written before its handle is stored. The handler restores what it finds
 * and passes the event on.
 */
#include "common/platform/win32/console_state.h"

#include <atomic>

namespace common {
namespace {

// Read by the control handler, which the system runs on a thread of its own.
std::atomic<HANDLE> g_mode_input{nullptr};
DWORD g_saved_mode = 0;
std::atomic<HANDLE> g_color_output{nullptr};
WORD g_saved_colors = 0;

BOOL WINAPI RestoreOnControl(DWORD) {
    if (const HANDLE input = g_mode_input.load())
        SetConsoleMode(input, g_saved_mode);
    if (const HANDLE output = g_color_output.load())
        SetConsoleTextAttribute(output, g_saved_colors);
    // Not handled: the system's own handler ends the process.
    return FALSE;
}

void InstallControlHandler() {
    static bool installed = false;
    if (!installed)
        installed = SetConsoleCtrlHandler(RestoreOnControl, TRUE) != 0;
}

}  // namespace

RawConsoleInput::RawConsoleInput(HANDLE input) {
    DWORD mode = 0;
    // A guard made while another is active stays inactive, or it would save the raw mode as the
    // original.
    if (g_mode_input.load() != nullptr || !GetConsoleMode(input, &mode))
        return;
    InstallControlHandler();
    g_saved_mode = mode;
    // Stored before the mode changes, so that a Ctrl-C in between still restores it.
    g_mode_input.store(input);
    const DWORD raw = (mode & ~static_cast<DWORD>(ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT)) |
                      ENABLE_PROCESSED_INPUT;
    if (!SetConsoleMode(input, raw)) {
        g_mode_input.store(nullptr);
        return;
    }
    active_ = true;
}

RawConsoleInput::~RawConsoleInput() {
    if (!active_)
        return;
    SetConsoleMode(g_mode_input.load(), g_saved_mode);
    g_mode_input.store(nullptr);
}

void u_NoteConsoleColors(HANDLE output, WORD original) {
    // Until a restore clears the handle, later calls must not overwrite the first colours.
    if (g_color_output.load() != nullptr)
        return;
    InstallControlHandler();
    g_saved_colors = original;
    g_color_output.store(output);
}

void u_RestoreConsoleColors() {
    // The exchange makes a repeated call do nothing.
    if (const HANDLE output = g_color_output.exchange(nullptr))
        SetConsoleTextAttribute(output, g_saved_colors);
}

}  // namespace common
