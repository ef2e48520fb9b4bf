#include "common/platform/system_error.h"

#include "common/platform/win32/system_error.h"

#include <cerrno>
#include <cstring>

#include "common/platform/win32/wide_text.h"

namespace platform {
namespace {

std::string Win32Text(DWORD code) {
    wchar_t* buffer = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::string text;
    if (length != 0 && buffer != nullptr)
        text = Utf8FromWide(std::wstring_view(buffer, length));
    LocalFree(buffer);
    // The system's texts end with a line end; ours never do.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
        text.pop_back();
    if (text.empty())
        text = "Windows error " + std::to_string(code);
    return text;
}

}  // namespace

int LastError() {
    const DWORD code = GetLastError();
    if (code == ERROR_NOT_ENOUGH_MEMORY || code == ERROR_OUTOFMEMORY)
        return ENOMEM;
    // A failure that left no code is still a failure.
    return WIN32_ERROR_BASE + static_cast<int>(code == ERROR_SUCCESS ? ERROR_GEN_FAILURE : code);
}

std::string ErrorText(int error) {
    if (error >= WIN32_ERROR_BASE)
        return Win32Text(static_cast<DWORD>(error - WIN32_ERROR_BASE));
    return std::strerror(error);
}

bool IsOutOfHandles(int error) {
    return error == WIN32_ERROR_BASE + ERROR_TOO_MANY_OPEN_FILES || error == EMFILE ||
           error == ENFILE;
}

bool IsLockedByAnother(int error) {
    return error == WIN32_ERROR_BASE + ERROR_LOCK_VIOLATION;
}

}  // namespace platform
