#include "common/platform/file_system.h"

#include <windows.h>
// windows.h makes ReplaceFile a name for ReplaceFileW; ours is our own.
#undef ReplaceFile

#include <memory>

#include "common/platform/win32/move_over.h"
#include "common/platform/win32/system_error.h"
#include "common/platform/win32/wide_text.h"

namespace platform {
namespace {

struct HandleCloser {
    void operator()(HANDLE handle) const { CloseHandle(handle); }
};
using UniqueHandle = std::unique_ptr<void, HandleCloser>;

struct FindCloser {
    void operator()(HANDLE handle) const { FindClose(handle); }
};

// What the name leads to, links followed, opened only to be looked at:
// neither read nor written, and sharing everything, so that no other
// program's use of it stands in the way.
UniqueHandle OpenToInspect(const std::string& path) {
    // FILE_FLAG_BACKUP_SEMANTICS lets a folder be opened too.
    const HANDLE handle = CreateFileW(SystemPath(path).c_str(), 0,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return nullptr;
    return UniqueHandle(handle);
}

// "\\?\C:\x" to "C:\x", "\\?\UNC\server\x" to "\\server\x".
std::wstring WithoutLongPrefix(std::wstring path) {
    if (path.starts_with(L"\\\\?\\UNC\\"))
        return L"\\\\" + path.substr(8);
    if (path.starts_with(L"\\\\?\\"))
        return path.substr(4);
    return path;
}

}  // namespace

FileStatus StatusOf(const std::string& path) {
    FileStatus status;
    if (path.empty())
        return status;
    const UniqueHandle handle = OpenToInspect(path);
    BY_HANDLE_FILE_INFORMATION info{};
    if (!handle || !GetFileInformationByHandle(handle.get(), &info)) {
        // A device name (NUL, CON...) opens but tells nothing of itself.
        if (handle)
            status.Kind = FileKind::OTHER;
        return status;
    }
    const DWORD attributes = info.dwFileAttributes;
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        status.Kind = FileKind::FOLDER;
    else if (GetFileType(handle.get()) != FILE_TYPE_DISK)
        status.Kind = FileKind::OTHER;
    else
        status.Kind = FileKind::ORDINARY;
    status.System = (attributes & FILE_ATTRIBUTE_SYSTEM) != 0;
    status.WriteProtected = (attributes & FILE_ATTRIBUTE_READONLY) != 0;
    return status;
}

namespace {

// True when the name itself is a link (symbolic link, junction or other
// reparse point), whatever it leads to, even nothing.
bool IsLink(const std::string& path) {
    const DWORD attributes = GetFileAttributesW(SystemPath(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES &&
           (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

}  // namespace

bool RemoveFile(const std::string& path) {
    return DeleteFileW(SystemPath(path).c_str()) != 0;
}

SystemError ReplaceFile(const std::string& from, const std::string& to) {
    return MoveOver(SystemPath(from), SystemPath(to));
}

// The move itself is written through; a folder has no sync of its own.
SystemError RenameOver(const std::string& from, const std::string& to) {
    return ReplaceFile(from, to);
}

void SyncFolderOf(const std::string&) {}

namespace {

// The name the system keeps for an open file, links followed; empty when
// it will not say (some systems refuse names past the classic limit).
std::wstring FinalName(HANDLE handle) {
    std::wstring full(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetFinalPathNameByHandleW(
            handle, full.data(), static_cast<DWORD>(full.size()), FILE_NAME_NORMALIZED);
        if (length == 0)
            return {};
        if (length < full.size()) {
            full.resize(length);
            return full;
        }
        full.resize(length);
    }
}

}  // namespace

std::optional<FileIdentity> IdentityOf(const std::string& path) {
    if (path.empty())
        return std::nullopt;
    const UniqueHandle handle = OpenToInspect(path);
    BY_HANDLE_FILE_INFORMATION info{};
    if (!handle || !GetFileInformationByHandle(handle.get(), &info))
        return std::nullopt;
    return FileIdentity{info.dwVolumeSerialNumber,
                        std::uint64_t{info.nFileIndexHigh} << 32 | info.nFileIndexLow};
}

std::optional<std::string> ResolveLinks(const std::string& path, SystemError& error) {
    const UniqueHandle handle = OpenToInspect(path);
    if (!handle) {
        error = LastError();
        return std::nullopt;
    }
    std::wstring full = FinalName(handle.get());
    // A name that is no link needs no following: its absolute form will do.
    if (full.empty() && !IsLink(path))
        full = AbsoluteName(SystemPath(path));
    if (full.empty()) {
        error = LastError();
        return std::nullopt;
    }
    error = {};
    // With "/" separators, as the layers above split names.
    std::string resolved = Utf8FromWide(WithoutLongPrefix(full));
    for (char& c : resolved)
        if (c == '\\')
            c = '/';
    return resolved;
}

std::vector<std::string> ListFolder(const std::string& folder) {
    std::vector<std::string> names;
    std::string pattern = folder;
    if (!pattern.empty() && pattern.back() != '/' && pattern.back() != '\\')
        pattern += '\\';
    pattern += '*';
    WIN32_FIND_DATAW found{};
    const HANDLE first = FindFirstFileExW(SystemPath(pattern).c_str(), FindExInfoBasic, &found,
                                          FindExSearchNameMatch, nullptr, 0);
    if (first == INVALID_HANDLE_VALUE)
        return names;
    const std::unique_ptr<void, FindCloser> search(first);
    do {
        const std::wstring_view name = found.cFileName;
        if (name != L"." && name != L"..")
            names.push_back(Utf8FromWide(name));
    } while (FindNextFileW(search.get(), &found));
    return names;
}

std::string StoredSpelling(const std::string& folder, const std::string& name) {
    WIN32_FIND_DATAW found{};
    const HANDLE search = FindFirstFileExW(SystemPath(folder + name).c_str(), FindExInfoBasic,
                                           &found, FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE)
        return name;
    FindClose(search);
    // The search answers with the last part of the name only.
    const std::size_t last_part = name.find_last_of("/\\:") + 1;
    return name.substr(0, last_part) + Utf8FromWide(found.cFileName);
}

std::string CurrentFolder() {
    const DWORD length = GetCurrentDirectoryW(0, nullptr);
    if (length == 0)
        return "";
    std::wstring folder(length, L'\0');
    const DWORD written = GetCurrentDirectoryW(length, folder.data());
    if (written == 0 || written >= length)
        return "";
    folder.resize(written);
    std::string text = Utf8FromWide(WithoutLongPrefix(folder));
    for (char& c : text)
        if (c == '\\')
            c = '/';
    return text;
}

std::string ExecutablePath() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0)
            return "";
        if (length < path.size()) {
            path.resize(length);
            return Utf8FromWide(WithoutLongPrefix(path));
        }
        path.resize(path.size() * 2);
    }
}

}  // namespace platform
