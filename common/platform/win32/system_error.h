#pragma once
// Win32 error codes as the seam's failures: the native code of a failure on
// Windows is always a Win32 code.

#include <windows.h>

#include "common/platform/system_error.h"

namespace platform {

// The calling thread's last Win32 error; a failure that left no code is
// still a failure.
SystemError LastError();

}  // namespace platform
