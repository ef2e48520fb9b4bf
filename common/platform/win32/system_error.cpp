/*
 * Turns Win32 codes into failures that carry a kind beside the native code, and turns them back
 * into text. LastError takes the thread's code and passes it to ErrorFromNative, which looks up
 * the kind in one table; ErrorOfKind searches the same table from kind to code, so the order of
 * its rows matters. ErrorText works from the native code alone.
 */
#include "common/platform/system_error.h"

#include "common/platform/win32/system_error.h"

#include "common/platform/win32/wide_text.h"

namespace platform {
namespace {

std::string Win32Text(DWORD code) {
    wchar_t* buffer = nullptr;
    // The system allocates the buffer and stores its address, hence the cast of a pointer to a
    // pointer. Inserts such as %1 stay as they are, because no arguments are passed for them.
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
    // A code the system has no text for still gives a readable result: 99999 would become "Windows
    // error 99999".
    if (text.empty())
        text = "Windows error " + std::to_string(code);
    return text;
}

// Each code with its kind; the first code of a kind is the one the system
// gives a failure of that kind found above it.
struct KindOfCode {
    DWORD Native;
    ErrorKind Kind;
};
constexpr KindOfCode KINDS[] = {
    {ERROR_NOT_ENOUGH_MEMORY, ErrorKind::NO_MEMORY},
    {ERROR_OUTOFMEMORY, ErrorKind::NO_MEMORY},
    {ERROR_FILE_NOT_FOUND, ErrorKind::NOT_FOUND},
    {ERROR_PATH_NOT_FOUND, ErrorKind::NOT_FOUND},
    {ERROR_ACCESS_DENIED, ErrorKind::ACCESS},
    {ERROR_WRITE_PROTECT, ErrorKind::ACCESS},
    {ERROR_LOCK_VIOLATION, ErrorKind::IN_USE},
    {ERROR_SHARING_VIOLATION, ErrorKind::IN_USE},
    {ERROR_USER_MAPPED_FILE, ErrorKind::IN_USE},
    {ERROR_READ_FAULT, ErrorKind::LOST_PAGES},
    {ERROR_DISK_FULL, ErrorKind::NO_SPACE},
    {ERROR_HANDLE_DISK_FULL, ErrorKind::NO_SPACE},
    {ERROR_FILE_TOO_LARGE, ErrorKind::TOO_LARGE},
    {ERROR_TOO_MANY_OPEN_FILES, ErrorKind::NO_HANDLE},
    {ERROR_DIRECTORY, ErrorKind::IS_FOLDER},
    {ERROR_BROKEN_PIPE, ErrorKind::BROKEN_PIPE},
    {ERROR_NO_DATA, ErrorKind::BROKEN_PIPE},
    {ERROR_GEN_FAILURE, ErrorKind::OTHER},
};

}  // namespace

SystemError LastError() {
    const DWORD code = GetLastError();
    // Code 0 would come out of ErrorFromNative as no error at all, so it is swapped for a general
    // failure first.
    return ErrorFromNative(static_cast<int>(code == ERROR_SUCCESS ? ERROR_GEN_FAILURE : code));
}

SystemError ErrorFromNative(int native) {
    if (native == 0)
        return {};
    for (const KindOfCode& entry : KINDS)
        if (entry.Native == static_cast<DWORD>(native))
            return {entry.Kind, native};
    return {ErrorKind::OTHER, native};
}

SystemError ErrorOfKind(ErrorKind kind) {
    for (const KindOfCode& entry : KINDS)
        if (entry.Kind == kind)
            return {kind, static_cast<int>(entry.Native)};
    return {};
}

std::string ErrorText(const SystemError& error) {
    return Win32Text(static_cast<DWORD>(error.Native()));
}

}  // namespace platform
