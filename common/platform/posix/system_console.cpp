/*
 * Gives every caller the same console, built on the first call.
 */
#include "common/platform/system_console.h"

#include "common/platform/posix/terminal_console.h"

namespace platform {

common::Console& SystemConsole() {
    static common::TerminalConsole terminal;
    return terminal;
}

}  // namespace platform
