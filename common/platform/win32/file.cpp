#include "common/platform/file.h"

#include <windows.h>

#include <algorithm>
#include <vector>

#include "common/platform/win32/file_handle.h"
#include "common/platform/win32/system_error.h"
#include "common/platform/win32/wide_text.h"

namespace platform {
namespace {

// One ReadFile or WriteFile call moves at most this much (a DWORD count).
constexpr std::size_t MAX_CALL = std::size_t{1} << 30;
// Attributes a replacement keeps; read-only is left out, as a read-only
// file is never replaced, and the rest belongs to the file system.
constexpr DWORD KEPT_ATTRIBUTES = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                  FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

BY_HANDLE_FILE_INFORMATION InformationOf(HANDLE handle, bool& ok) {
    BY_HANDLE_FILE_INFORMATION info{};
    ok = GetFileInformationByHandle(handle, &info) != 0;
    return info;
}

// Gives the file the attributes of `attributes` that a replacement keeps.
// The ACL is the one the folder gives new files; it is not copied.
SystemError SetKeptAttributes(HANDLE file, DWORD attributes) {
    FILE_BASIC_INFO basic{};
    // Times of 0 leave the new file's own; attributes of 0 would too, so an
    // ordinary file is marked NORMAL.
    const DWORD kept = attributes & KEPT_ATTRIBUTES;
    basic.FileAttributes = kept != 0 ? kept : FILE_ATTRIBUTE_NORMAL;
    if (!SetFileInformationByHandle(file, FileBasicInfo, &basic, sizeof basic))
        return LastError();
    return {};
}

}  // namespace

SystemError File::Handle::Close() {
    if (handle == INVALID_HANDLE_VALUE)
        return {};
    const BOOL closed = CloseHandle(std::exchange(handle, INVALID_HANDLE_VALUE));
    return closed ? SystemError{} : LastError();
}

File::File(std::unique_ptr<Handle> handle) : handle_(std::move(handle)) {}
File::File(File&&) noexcept = default;
File& File::operator=(File&&) noexcept = default;
File::~File() = default;

SystemError File::OpenForRead(const std::string& path, std::optional<File>& file) {
    // Others may read the file while we do, but not change, rename or
    // delete it: a file another program is writing is refused at once.
    const HANDLE handle = CreateFileW(SystemPath(path).c_str(), GENERIC_READ, FILE_SHARE_READ,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return LastError();
    file.emplace(File(std::make_unique<Handle>(handle)));
    return {};
}

SystemError File::CreateTemporaryBeside(const std::string& target, const std::string& tag,
                                        std::optional<File>& file, std::string& path) {
    const std::string folder_name = FolderOf(target);
    std::optional<Folder> folder;
    if (const SystemError error = Folder::Open(folder_name, folder))
        return error;
    std::string name;
    if (const SystemError error =
            folder->CreateTemporary(target.substr(folder_name.size()), tag, file, name))
        return error;
    path = folder_name + name;
    return {};
}

bool File::IsOrdinary() const {
    if (GetFileType(handle_->handle) != FILE_TYPE_DISK)
        return false;
    bool ok = false;
    const BY_HANDLE_FILE_INFORMATION info = InformationOf(handle_->handle, ok);
    return ok && (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

std::uint64_t File::Length() const {
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(handle_->handle, &size))
        return {};
    return static_cast<std::uint64_t>(size.QuadPart);
}

FileVersion File::Version() const {
    bool ok = false;
    const BY_HANDLE_FILE_INFORMATION info = InformationOf(handle_->handle, ok);
    if (!ok)
        return {};
    const ULARGE_INTEGER written{
        {info.ftLastWriteTime.dwLowDateTime, info.ftLastWriteTime.dwHighDateTime}};
    return {std::uint64_t{info.nFileSizeHigh} << 32 | info.nFileSizeLow,
            static_cast<std::int64_t>(written.QuadPart)};
}

std::uint64_t File::NameCount() const {
    bool ok = false;
    const BY_HANDLE_FILE_INFORMATION info = InformationOf(handle_->handle, ok);
    return ok && info.nNumberOfLinks > 0 ? info.nNumberOfLinks : 1;
}

FileIdentity File::Identity() const {
    bool ok = false;
    const BY_HANDLE_FILE_INFORMATION info = InformationOf(handle_->handle, ok);
    if (!ok)
        return {};
    return {info.dwVolumeSerialNumber,
            std::uint64_t{info.nFileIndexHigh} << 32 | info.nFileIndexLow};
}

ReadResult File::ReadAt(std::uint64_t offset, std::span<std::uint8_t> destination) const {
    ReadResult result;
    while (result.Bytes < destination.size()) {
        const std::uint64_t at = offset + result.Bytes;
        OVERLAPPED position{};
        position.Offset = static_cast<DWORD>(at);
        position.OffsetHigh = static_cast<DWORD>(at >> 32);
        const auto want = static_cast<DWORD>(std::min(destination.size() - result.Bytes, MAX_CALL));
        DWORD got = 0;
        if (!ReadFile(handle_->handle, destination.data() + result.Bytes, want, &got, &position)) {
            if (GetLastError() == ERROR_HANDLE_EOF)
                break;
            result.Error = LastError();
            return result;
        }
        if (got == 0)
            break;  // the end of the file
        result.Bytes += got;
    }
    return result;
}

SystemError File::Write(std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        const auto want = static_cast<DWORD>(std::min(bytes.size(), MAX_CALL));
        DWORD written = 0;
        if (!WriteFile(handle_->handle, bytes.data(), want, &written, nullptr))
            return LastError();
        // A file that takes nothing and reports no error: give up rather
        // than spin.
        if (written == 0)
            return ErrorFromNative(ERROR_DISK_FULL);
        bytes = bytes.subspan(written);
    }
    return {};
}

SystemError File::WriteGathered(std::span<const std::span<const std::uint8_t>> pieces) {
    for (const std::span<const std::uint8_t> piece : pieces)
        if (const SystemError error = Write(piece))
            return error;
    return {};
}

SystemError File::CopyFrom(const File& source, std::uint64_t offset, std::uint64_t length,
                           std::uint64_t& copied) {
    // Windows copies between open files only as whole files, so the bytes
    // go through a buffer of this process.
    constexpr std::size_t BUFFER = 1 << 20;
    std::vector<std::uint8_t> buffer(
        static_cast<std::size_t>(std::min<std::uint64_t>(length, BUFFER)));
    copied = 0;
    while (copied < length) {
        const auto want =
            static_cast<std::size_t>(std::min<std::uint64_t>(length - copied, BUFFER));
        const ReadResult read = source.ReadAt(offset + copied, std::span(buffer).first(want));
        if (read.Bytes > 0)
            if (const SystemError error = Write(std::span(buffer).first(read.Bytes)))
                return error;
        copied += read.Bytes;
        if (read.Error)
            return read.Error;
        if (read.Bytes < want)
            return {};  // the source ended first
    }
    return {};
}

void File::StartWriteBack(std::uint64_t, std::uint64_t) {
    // Windows writes back on its own; FlushFileBuffers waits for the rest.
}

SystemError File::Sync() {
    return FlushFileBuffers(handle_->handle) ? SystemError{} : LastError();
}

SystemError File::CopyAttributesFrom(const File& original) {
    bool ok = false;
    const BY_HANDLE_FILE_INFORMATION info = InformationOf(original.handle_->handle, ok);
    if (!ok)
        return LastError();
    return SetKeptAttributes(handle_->handle, info.dwFileAttributes);
}

SystemError File::SetDefaultPermissions() {
    // A new file already has the permissions (the ACL) its folder gives new
    // files; what remains is to show it, as the temporary was hidden.
    return SetKeptAttributes(handle_->handle, 0);
}

namespace {

SystemError LockWhole(HANDLE file, DWORD flags) {
    OVERLAPPED whole{};
    if (!LockFileEx(file, flags | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD, MAXDWORD, &whole))
        return LastError();
    return {};
}

}  // namespace

SystemError File::TryLock() {
    // A lock on Windows also keeps other programs from reading the locked
    // bytes, not only from locking them.
    return LockWhole(handle_->handle, LOCKFILE_EXCLUSIVE_LOCK);
}

SystemError File::TryLockShared() {
    // Others may still read the bytes; no one may write them.
    return LockWhole(handle_->handle, 0);
}

void File::ReadyForReplace() {
    // MoveFileExW replaces no file that is still open.
    Close();
}

SystemError File::Close() {
    return handle_ ? handle_->Close() : SystemError{};
}

}  // namespace platform
