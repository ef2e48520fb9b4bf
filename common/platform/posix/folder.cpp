#include "common/platform/folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <memory>
#include <random>
#include <string_view>

#include "common/platform/posix/file_handle.h"
#include "common/platform/posix/temporary_list.h"

namespace platform {
namespace {

// Names tried before a temporary file is given up: each is taken only when
// another process holds a file of that name already.
constexpr int TEMPORARY_TRIES = 100;
constexpr std::string_view NAME_LETTERS =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

SystemError ErrnoOrIo() {
    return ErrorFromNative(errno != 0 ? errno : EIO);
}

constexpr std::size_t RANDOM_LETTERS = 6;

// "." + target + tag, the target's name shortened when the whole, with the
// random letters after it, would pass the file system's limit.
std::string TemporaryStem(const std::string& target, const std::string& tag) {
    const std::size_t fixed = 1 + tag.size() + RANDOM_LETTERS;
    std::string stem = ".";
    stem += target.substr(0, fixed < NAME_MAX ? NAME_MAX - fixed : 0);
    stem += tag;
    return stem;
}

// The stem and six random letters.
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

struct DirCloser {
    void operator()(DIR* dir) const { ::closedir(dir); }
};

// Opens `name` in the folder `folder` for reading without moving its access
// time where the system lets us (the file's owner, or a process that may act
// as any owner); elsewhere reading it moves the time as any read does.
int OpenKeepingAccessTime(int folder, const std::string& name, int flags) {
#ifdef O_NOATIME
    const int fd = ::openat(folder, name.c_str(), flags | O_NOATIME);
    if (fd >= 0 || errno != EPERM)
        return fd;
#endif
    return ::openat(folder, name.c_str(), flags);
}

}  // namespace

Folder::Folder(std::unique_ptr<Handle> handle) : handle_(std::move(handle)) {}
Folder::Folder(Folder&&) noexcept = default;
Folder& Folder::operator=(Folder&&) noexcept = default;
Folder::~Folder() = default;

SystemError Folder::Open(const std::string& path, std::optional<Folder>& folder) {
    const int fd = ::open(path.empty() ? "." : path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return ErrnoOrIo();
    folder.emplace(Folder(std::make_unique<Handle>(Handle{common::UniqueFd(fd)})));
    return {};
}

SystemError Folder::OpenForRead(const std::string& name, std::optional<File>& file) const {
    // O_NONBLOCK: should the name have turned into a FIFO since it was
    // found, the open must not wait for a writer.
    const int fd = OpenKeepingAccessTime(handle_->fd.Get(), name,
                                         O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
    if (fd < 0)
        return ErrnoOrIo();
    file.emplace(File(std::make_unique<File::Handle>(File::Handle{common::UniqueFd(fd)})));
    return {};
}

SystemError Folder::OpenToReplace(const std::string& name, std::optional<File>& file) const {
    // A file another process has open is replaced all the same here: its
    // holders keep the old file.
    return OpenForRead(name, file);
}

SystemError Folder::CreateTemporary(const std::string& target, const std::string& tag,
                                    std::optional<File>& file, std::string& name) const {
    std::random_device seed;
    std::mt19937_64 random((std::uint64_t{seed()} << 32) ^ seed() ^ std::uint64_t(::getpid()));
    SystemError error = ErrorFromNative(EEXIST);
    for (int attempt = 0; attempt < TEMPORARY_TRIES && error.Native() == EEXIST; ++attempt) {
        const std::string candidate = TemporaryName(target, tag, random);
        const TemporaryCreation creation;
        if (creation.Refused())
            return ErrorOfKind(ErrorKind::OTHER);
        const int fd = ::openat(handle_->fd.Get(), candidate.c_str(),
                                O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd >= 0) {
            ListTemporary(handle_->fd.Get(), candidate);
            name = candidate;
            file.emplace(File(std::make_unique<File::Handle>(File::Handle{common::UniqueFd(fd)})));
            return {};
        }
        error = ErrnoOrIo();
    }
    return error;
}

std::optional<FileIdentity> Folder::IdentityOf(const std::string& name) const {
    struct stat info {};
    if (::fstatat(handle_->fd.Get(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
        return std::nullopt;
    return FileIdentity{static_cast<std::uint64_t>(info.st_dev),
                        static_cast<std::uint64_t>(info.st_ino)};
}

SystemError Folder::Replace(const std::string& from, const std::string& to) const {
    if (::renameat(handle_->fd.Get(), from.c_str(), handle_->fd.Get(), to.c_str()) != 0)
        return ErrnoOrIo();
    UnlistTemporary(handle_->fd.Get(), from);
    // The new name is already in place, so a failed sync changes nothing
    // that could be undone and is not reported.
    ::fsync(handle_->fd.Get());
    return {};
}

int Folder::RemoveTemporaries(const std::string& target, const std::string& tag) const {
    // A descriptor of our own for the walk, which closedir closes.
    const int walked = ::fcntl(handle_->fd.Get(), F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    if (walked < 0)
        return 0;
    const std::unique_ptr<DIR, DirCloser> dir(::fdopendir(walked));
    if (!dir) {
        ::close(walked);
        return 0;
    }
    ::rewinddir(dir.get());
    const std::string stem = TemporaryStem(target, tag);
    int removed = 0;
    while (const dirent* entry = ::readdir(dir.get())) {
        struct stat info {};
        // Only ordinary files: a link or a folder of that name is no
        // temporary file of ours.
        if (IsTemporaryName(entry->d_name, stem) &&
            ::fstatat(handle_->fd.Get(), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(info.st_mode) && ::unlinkat(handle_->fd.Get(), entry->d_name, 0) == 0)
            ++removed;
    }
    return removed;
}

bool Folder::Remove(const std::string& name) const {
    const bool removed = ::unlinkat(handle_->fd.Get(), name.c_str(), 0) == 0;
    UnlistTemporary(handle_->fd.Get(), name);
    return removed;
}

}  // namespace platform
