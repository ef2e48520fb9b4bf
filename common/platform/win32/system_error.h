#pragma once
// Win32 error codes in the seam's one int: moved above every errno value, so
// that the portable errno names keep their meaning beside them.

#include <windows.h>

namespace platform {

inline constexpr int WIN32_ERROR_BASE = 0x10000;

// The calling thread's last Win32 error as a seam code; running out of
// memory is ENOMEM, as the layers above look for it.
int LastError();

}  // namespace platform
