#include "common/platform/folder.h"

#include <windows.h>

#include <memory>
#include <random>
#include <string_view>
#include <vector>

#include "common/platform/win32/file_handle.h"
#include "common/platform/win32/move_over.h"
#include "common/platform/win32/system_error.h"
#include "common/platform/win32/wide_text.h"

namespace platform {
namespace {

// Names tried before a temporary file is given up: each is taken only when
// another process holds a file of that name already.
constexpr int TEMPORARY_TRIES = 100;
constexpr std::string_view NAME_LETTERS = "abcdefghijklmnopqrstuvwxyz0123456789";
// A name component may hold 255 UTF-16 units; a UTF-8 text of 255 bytes
// never needs more.
constexpr std::size_t NAME_LIMIT = 255;

// Cuts a UTF-8 text to at most `bytes` bytes without splitting a character.
std::string CutUtf8(const std::string& text, std::size_t bytes) {
    if (text.size() <= bytes)
        return text;
    while (bytes > 0 && (static_cast<unsigned char>(text[bytes]) & 0xC0) == 0x80)
        --bytes;
    return text.substr(0, bytes);
}

constexpr std::size_t RANDOM_LETTERS = 6;

// "." + target + tag, the target's name shortened when the whole, with the
// random letters after it, would pass the file system's limit.
std::string TemporaryStem(const std::string& target, const std::string& tag) {
    const std::size_t fixed = 1 + tag.size() + RANDOM_LETTERS;
    std::string stem = ".";
    stem += CutUtf8(target, fixed < NAME_LIMIT ? NAME_LIMIT - fixed : 0);
    stem += tag;
    return stem;
}

// The stem and six random letters, of one case only: the names of a folder
// are told apart without regard to case.
std::string TemporaryName(const std::string& target, const std::string& tag,
                          std::mt19937_64& random) {
    std::string name = TemporaryStem(target, tag);
    for (std::size_t i = 0; i < RANDOM_LETTERS; ++i)
        name += NAME_LETTERS[random() % NAME_LETTERS.size()];
    return name;
}

// A name CreateTemporary could have given for the stem.
bool IsTemporaryName(std::string_view name, std::string_view stem) {
    return name.size() == stem.size() + RANDOM_LETTERS && name.starts_with(stem) &&
           name.find_first_not_of(NAME_LETTERS, stem.size()) == std::string_view::npos;
}

struct FindCloser {
    void operator()(HANDLE search) const { FindClose(search); }
};

// Opens a name without following it should it be a link.
HANDLE OpenName(const std::string& path, DWORD access, DWORD share, DWORD flags) {
    return CreateFileW(SystemPath(path).c_str(), access, share, nullptr, OPEN_EXISTING,
                       flags | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
}

bool IsReparsePoint(HANDLE handle) {
    FILE_BASIC_INFO basic{};
    return GetFileInformationByHandleEx(handle, FileBasicInfo, &basic, sizeof basic) &&
           (basic.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

// Opens an existing file of the folder, a link in its place refused, never
// followed; INVALID_HANDLE_VALUE, and `error` says why, when it cannot.
HANDLE OpenExisting(const std::string& path, DWORD access, DWORD share, SystemError& error) {
    const HANDLE handle = OpenName(path, access, share, FILE_ATTRIBUTE_NORMAL);
    if (handle == INVALID_HANDLE_VALUE) {
        error = LastError();
        return handle;
    }
    if (IsReparsePoint(handle)) {
        CloseHandle(handle);
        error = ErrorFromNative(ERROR_CANT_ACCESS_FILE);
        return INVALID_HANDLE_VALUE;
    }
    return handle;
}

}  // namespace

Folder::Folder(std::unique_ptr<Handle> handle) : handle_(std::move(handle)) {}
Folder::Folder(Folder&&) noexcept = default;
Folder& Folder::operator=(Folder&&) noexcept = default;
Folder::~Folder() = default;

SystemError Folder::Open(const std::string& path, std::optional<Folder>& folder) {
    // Others may look in the folder and change its files, but not rename or
    // remove the folder itself while it is held.
    const HANDLE handle = CreateFileW(SystemPath(path.empty() ? "." : path).c_str(),
                                      FILE_LIST_DIRECTORY, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return LastError();
    std::string prefix = path;
    if (!prefix.empty() && prefix.back() != '/' && prefix.back() != '\\')
        prefix += '/';
    folder.emplace(Folder(std::make_unique<Handle>(handle, std::move(prefix))));
    return {};
}

SystemError Folder::OpenForRead(const std::string& name, std::optional<File>& file) const {
    // Others may read the file while we do, as a game or a viewer holding
    // it may, but neither write, rename nor delete it.
    SystemError error;
    const HANDLE handle = OpenExisting(handle_->prefix + name, GENERIC_READ, FILE_SHARE_READ, error);
    if (handle != INVALID_HANDLE_VALUE)
        file.emplace(File(std::make_unique<File::Handle>(handle)));
    return error;
}

SystemError Folder::OpenToReplace(const std::string& name, std::optional<File>& file) const {
    // Shared with no one: the open fails at once, with a sharing violation,
    // when another program has the file open in any way, as that would
    // block its replacement at the end; and no program opens it until the
    // fold closes it. Leave to delete it is asked as well, except of a file
    // the user may not delete (read-only), which is opened without it.
    const std::string path = handle_->prefix + name;
    SystemError error;
    HANDLE handle = OpenExisting(path, GENERIC_READ | DELETE, 0, error);
    if (handle == INVALID_HANDLE_VALUE && error == ErrorKind::ACCESS) {
        error = {};
        handle = OpenExisting(path, GENERIC_READ, 0, error);
    }
    if (handle != INVALID_HANDLE_VALUE)
        file.emplace(File(std::make_unique<File::Handle>(handle)));
    return error;
}

SystemError Folder::CreateTemporary(const std::string& target, const std::string& tag,
                                    std::optional<File>& file, std::string& name) const {
    std::random_device seed;
    std::mt19937_64 random((std::uint64_t{seed()} << 32) ^ seed() ^
                           std::uint64_t{GetCurrentProcessId()});
    for (int attempt = 0; attempt < TEMPORARY_TRIES; ++attempt) {
        const std::string candidate = TemporaryName(target, tag, random);
        // CREATE_NEW fails when the name exists: the file is ours alone.
        // Hidden, as the leading "." hides it on POSIX, until the
        // attributes of the file it replaces are given to it.
        const HANDLE handle = CreateFileW(SystemPath(handle_->prefix + candidate).c_str(),
                                          GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                          FILE_ATTRIBUTE_HIDDEN, nullptr);
        if (handle != INVALID_HANDLE_VALUE) {
            name = candidate;
            file.emplace(File(std::make_unique<File::Handle>(handle)));
            return {};
        }
        if (GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS)
            return LastError();
    }
    return ErrorFromNative(ERROR_FILE_EXISTS);
}

std::optional<FileIdentity> Folder::IdentityOf(const std::string& name) const {
    const HANDLE handle =
        OpenName(handle_->prefix + name, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                 FILE_FLAG_BACKUP_SEMANTICS);
    if (handle == INVALID_HANDLE_VALUE)
        return std::nullopt;
    BY_HANDLE_FILE_INFORMATION info{};
    const bool ok = GetFileInformationByHandle(handle, &info) != 0;
    CloseHandle(handle);
    if (!ok)
        return std::nullopt;
    return FileIdentity{info.dwVolumeSerialNumber,
                        std::uint64_t{info.nFileIndexHigh} << 32 | info.nFileIndexLow};
}

SystemError Folder::Replace(const std::string& from, const std::string& to) const {
    return MoveOver(SystemPath(handle_->prefix + from), SystemPath(handle_->prefix + to));
}

int Folder::RemoveTemporaries(const std::string& target, const std::string& tag) const {
    const std::string stem = TemporaryStem(target, tag);
    WIN32_FIND_DATAW found{};
    const HANDLE first =
        FindFirstFileExW(SystemPath(handle_->prefix + stem + "*").c_str(), FindExInfoBasic, &found,
                         FindExSearchNameMatch, nullptr, 0);
    if (first == INVALID_HANDLE_VALUE)
        return 0;
    const std::unique_ptr<void, FindCloser> search(first);
    std::vector<std::string> names;
    do {
        // Only ordinary files: a link or a folder of that name is no
        // temporary file of ours.
        const std::string name = Utf8FromWide(found.cFileName);
        if ((found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) ==
                0 &&
            IsTemporaryName(name, stem))
            names.push_back(name);
    } while (FindNextFileW(search.get(), &found));
    int removed = 0;
    for (const std::string& name : names)
        removed += Remove(name) ? 1 : 0;
    return removed;
}

bool Folder::Remove(const std::string& name) const {
    return DeleteFileW(SystemPath(handle_->prefix + name).c_str()) != 0;
}

}  // namespace platform
