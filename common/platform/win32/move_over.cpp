#include "common/platform/win32/move_over.h"

#include <windows.h>

#include "common/platform/win32/system_error.h"

namespace platform {
namespace {

// True when some program has the file open: an open that shares nothing is
// then refused as a sharing violation.
bool IsOpenElsewhere(const std::wstring& name) {
    const HANDLE handle = CreateFileW(name.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle != INVALID_HANDLE_VALUE) {
        CloseHandle(handle);
        return false;
    }
    return GetLastError() == ERROR_SHARING_VIOLATION;
}

}  // namespace

SystemError MoveOver(const std::wstring& from, const std::wstring& to) {
    // Not ReplaceFileW: when it fails half-way it can leave neither file
    // under the target's name.
    if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return {};
    const SystemError error = LastError();
    // Windows says "Access denied" for a target that is open, as for one
    // the user may not replace; only the first is a program in the way.
    if (error == ErrorKind::ACCESS && IsOpenElsewhere(to))
        return ErrorFromNative(ERROR_SHARING_VIOLATION);
    return error;
}

}  // namespace platform
