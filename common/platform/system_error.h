#pragma once
// Failures of the file layer come back as one int: 0 for none, otherwise a
// code of the system the tools run on. The portable errno names (ENOMEM,
// EFAULT, ENOSPC...) keep their meaning everywhere, so the layers above may
// compare against them; any other code is only ever shown, through ErrorText.

#include <string>

namespace platform {

// The system's own wording of the failure, as one line without a line end.
std::string ErrorText(int error);

// The process or the system has no file handle left to give.
bool IsOutOfHandles(int error);

// Another process holds the lock that File::TryLock asked for.
bool IsLockedByAnother(int error);

}  // namespace platform
