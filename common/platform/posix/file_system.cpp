/*
 * Answers questions about paths and removes or renames the files they name. Removing and renaming
 * also take the path off the list of temporaries that a stopping signal deletes, so a path must be
 * spelled here as it was when listed. Failures come back as a SystemError, or as a default, empty
 * or false result.
 */
#include "common/platform/file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

#include "common/platform/posix/temporary_list.h"
#include "common/platform/posix/unique_fd.h"

namespace platform {
namespace {

struct DirCloser {
    void operator()(DIR* dir) const { closedir(dir); }
};

}  // namespace

FileStatus StatusOf(const std::string& path) {
    FileStatus status;
    struct stat info {};
    // stat follows links, so a link reports the kind of its target.
    if (path.empty() || ::stat(path.c_str(), &info) != 0)
        return status;
    status.Kind = S_ISREG(info.st_mode)   ? FileKind::ORDINARY
                  : S_ISDIR(info.st_mode) ? FileKind::FOLDER
                                          : FileKind::OTHER;
    // The mode bits count even for root, who passes every access check, so
    // that a file made read-only with chmod stays protected whoever runs us.
    const bool no_write_bit = (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
    // access adds what the bits do not show, such as a file system mounted read-only.
    status.WriteProtected = no_write_bit || ::access(path.c_str(), W_OK) != 0;
    return status;
}

bool RemoveFile(const std::string& path) {
    const bool removed = ::unlink(path.c_str()) == 0;
    // Unlisted after the unlink, so that a signal arriving between the two still finds the name
    // listed.
    UnlistTemporary(AT_FDCWD, path);
    return removed;
}

// The new name is already in place, so a failure here changes nothing that
// could be undone and is not reported.
void SyncFolderOf(const std::string& path) {
    // "out/a.txt" gives "out/"; for "a.txt" npos + 1 wraps to 0 and the empty result means the
    // current folder.
    const std::string folder = path.substr(0, path.find_last_of('/') + 1);
    const common::UniqueFd fd(
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd)
        ::fsync(fd.Get());
}

SystemError RenameOver(const std::string& from, const std::string& to) {
    if (::rename(from.c_str(), to.c_str()) != 0)
        return ErrorFromNative(errno);
    // Reached only after a successful rename: when it fails, the temporary file keeps its name and
    // stays listed.
    UnlistTemporary(AT_FDCWD, from);
    return {};
}

SystemError ReplaceFile(const std::string& from, const std::string& to) {
    if (const SystemError error = RenameOver(from, to))
        return error;
    // The rename is an entry in the folder, so it is the folder that must be synced for the new
    // name to survive a crash.
    SyncFolderOf(to);
    return {};
}

std::optional<FileIdentity> IdentityOf(const std::string& path) {
    struct stat info {};
    if (path.empty() || ::stat(path.c_str(), &info) != 0)
        return std::nullopt;
    return FileIdentity{static_cast<std::uint64_t>(info.st_dev),
                        static_cast<std::uint64_t>(info.st_ino)};
}

std::optional<std::string> ResolveLinks(const std::string& path, SystemError& error) {
    char resolved[PATH_MAX];
    // realpath needs the whole path to exist; a missing part ends here with an error.
    if (::realpath(path.c_str(), resolved) == nullptr) {
        error = ErrorFromNative(errno);
        return std::nullopt;
    }
    error = {};
    return std::string(resolved);
}

std::vector<std::string> ListFolder(const std::string& folder) {
    std::vector<std::string> names;
    std::unique_ptr<DIR, DirCloser> handle(::opendir(folder.empty() ? "." : folder.c_str()));
    if (!handle)
        return names;
    while (const dirent* entry = ::readdir(handle.get())) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    return names;
}

std::string StoredSpelling(const std::string&, const std::string& name) {
    // An entry is found only under its own spelling.
    return name;
}

std::string CurrentFolder() {
    std::string buffer(256, '\0');
    // ERANGE means the buffer is too small: 256 bytes become 512, then 1024, until the path and
    // its terminator fit.
    while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
        if (errno != ERANGE)
            return "";
        buffer.resize(buffer.size() * 2);
    }
    buffer.resize(buffer.find('\0'));
    return buffer;
}

std::string ExecutablePath() {
    std::string buffer(256, '\0');
    for (;;) {
        const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length < 0)
            return "";
        // readlink cuts a long path silently and adds no terminator. A length equal to the
        // buffer's may be a cut path, so 256 bytes in a buffer of 256 are read again with 512.
        if (static_cast<std::size_t>(length) < buffer.size()) {
            buffer.resize(static_cast<std::size_t>(length));
            return buffer;
        }
        buffer.resize(buffer.size() * 2);
    }
}

}  // namespace platform
