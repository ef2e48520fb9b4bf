/*
 * Hands out one shared console, built when it is first asked for.
 */
#include "common/platform/system_console.h"

#include "common/platform/win32/windows_console.h"

namespace platform {

common::Console& SystemConsole() {
    static common::WindowsConsole console;
    return console;
}

}  // namespace platform
