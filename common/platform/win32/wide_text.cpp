/*
 * Converts text between UTF-8 and UTF-16 and prepares file names for the wide calls. SystemPath
 * chains the steps: it converts the name, turns its slashes, measures its absolute form through
 * AbsoluteName, and adds a long-path prefix when that form reaches the limit. Otherwise the name
 * goes back as it was given, relative or not.
 */
#include "common/platform/win32/wide_text.h"

#include <windows.h>

namespace platform {
namespace {

// Room left for a file name the system adds to a folder (8.3 name, NUL).
constexpr std::size_t SHORT_PATH_LIMIT = MAX_PATH - 12;

}  // namespace

std::wstring AbsoluteName(const std::wstring& path) {
    std::wstring full(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
        if (length == 0)
            return {};
        // On success the length leaves out the closing NUL, but for a buffer too small it counts
        // it. A result of 300 characters first returns 301, the buffer grows to 301, and the
        // second call returns 300, which is below the size and ends the loop.
        if (length < full.size()) {
            full.resize(length);
            return full;
        }
        full.resize(length);
    }
}

std::wstring WideFromUtf8(std::string_view text) {
    if (text.empty())
        return {};
    const int size = static_cast<int>(text.size());
    // The first call measures and the second converts. With no flags set, malformed bytes become
    // replacement characters instead of failing the call.
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), length);
    return wide;
}

std::string Utf8FromWide(std::wstring_view text) {
    if (text.empty())
        return {};
    const int size = static_cast<int>(text.size());
    const int length =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), size, narrow.data(), length, nullptr, nullptr);
    return narrow;
}

std::wstring SystemPath(const std::string& path) {
    std::wstring wide = WideFromUtf8(path);
    for (wchar_t& c : wide)
        if (c == L'/')
            c = L'\\';
    if (wide.empty() || wide.starts_with(L"\\\\?\\"))
        return wide;
    // A short relative name may still be long once the system joins it to
    // the current folder, so the measure is the absolute name's.
    std::wstring full = AbsoluteName(wide);
    if (full.empty() && wide.size() < SHORT_PATH_LIMIT)
        return wide;
    if (full.empty())
        full = wide;
    if (full.size() < SHORT_PATH_LIMIT)
        return wide;
    // A network name needs its own prefix in place of its two backslashes: \\server\share becomes
    // \\?\UNC\server\share.
    if (full.starts_with(L"\\\\"))
        return L"\\\\?\\UNC\\" + full.substr(2);
    return L"\\\\?\\" + full;
}

std::string FolderOf(const std::string& path) {
    const std::size_t separator = path.find_last_of("/\\");
    return separator == std::string::npos ? "" : path.substr(0, separator + 1);
}

}  // namespace platform
