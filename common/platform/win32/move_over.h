#pragma once
// The one way a file takes another's name on Windows, for both the name
// calls and the folder's.

#include <string>

#include "common/platform/system_error.h"

namespace platform {

// Puts the file `from` in the place of `to`, replacing it, the move itself
// on the disk before it returns. A target that another program has open is
// not replaced, and the failure is IN_USE, not the system's ACCESS.
SystemError MoveOver(const std::wstring& from, const std::wstring& to);

}  // namespace platform
