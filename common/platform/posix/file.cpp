#include "common/platform/file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <string_view>
#include <vector>

#include "common/platform/posix/file_handle.h"
#include "common/platform/posix/temporary_list.h"

namespace platform {
namespace {

// One read or write call moves at most this much (Linux stops a little
// below 2 GiB); longer pieces are split.
constexpr std::size_t MAX_CALL = std::size_t{1} << 30;
// Pieces per writev call; POSIX guarantees at least this many (IOV_MAX).
constexpr std::size_t PIECES_PER_CALL = 1024;

SystemError ErrnoOrIo() {
    return ErrorFromNative(errno != 0 ? errno : EIO);
}

// Drops `done` bytes from the front of the pieces, as a partial write left
// them; the index of the first piece with bytes left.
std::size_t SkipWritten(std::span<iovec> pieces, std::size_t done) {
    std::size_t first = 0;
    while (first < pieces.size() && done >= pieces[first].iov_len)
        done -= pieces[first++].iov_len;
    if (first < pieces.size()) {
        pieces[first].iov_base = static_cast<char*>(pieces[first].iov_base) + done;
        pieces[first].iov_len -= done;
    }
    return first;
}

SystemError WriteVector(int fd, std::span<iovec> pieces) {
    while (!pieces.empty()) {
        const int count = static_cast<int>(std::min(pieces.size(), PIECES_PER_CALL));
        const ssize_t written = ::writev(fd, pieces.data(), count);
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            return ErrnoOrIo();
        // A regular file that accepts nothing and reports no error: give up
        // rather than spin.
        if (written == 0)
            return ErrorOfKind(ErrorKind::NO_SPACE);
        pieces = pieces.subspan(SkipWritten(pieces, static_cast<std::size_t>(written)));
    }
    return {};
}

// Gives the file `fd` the owner and permission bits in `info`, as far as
// the user may.
SystemError CopyAttributes(int fd, const struct stat& info) {
    // Only root may give a file away; for anyone else a refusal leaves the
    // new file theirs, as the old one was. A user who may not keep the
    // owner may still keep the group.
    if (::fchown(fd, info.st_uid, info.st_gid) != 0) {
        [[maybe_unused]] const int group_kept = ::fchown(fd, static_cast<uid_t>(-1), info.st_gid);
    }
    return ::fchmod(fd, info.st_mode & 07777) == 0 ? SystemError{} : ErrnoOrIo();
}

}  // namespace

File::File(std::unique_ptr<Handle> handle) : handle_(std::move(handle)) {}
File::File(File&&) noexcept = default;
File& File::operator=(File&&) noexcept = default;
File::~File() = default;

SystemError File::OpenForRead(const std::string& path, std::optional<File>& file) {
    // O_NONBLOCK: should the name have turned into a FIFO since it was
    // found, the open must not wait for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return ErrnoOrIo();
    file.emplace(File(std::make_unique<Handle>(Handle{common::UniqueFd(fd)})));
    return {};
}

SystemError File::CreateTemporaryBeside(const std::string& target, const std::string& tag,
                                        std::optional<File>& file, std::string& path) {
    const std::size_t slash = target.find_last_of('/');
    std::string name = target.substr(0, slash + 1);
    name += '.';
    // The temporary name is longer than the target's; a name near the file
    // system's limit is shortened so that it still fits.
    const std::string suffix = tag + "XXXXXX";
    const std::size_t room = NAME_MAX - 1 - std::min<std::size_t>(suffix.size(), NAME_MAX - 1);
    name += target.substr(slash + 1, room);
    name += suffix;
    std::vector<char> pattern(name.begin(), name.end());
    pattern.push_back('\0');
    const TemporaryCreation creation;
    if (creation.Refused())
        return ErrorOfKind(ErrorKind::OTHER);
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0)
        return ErrnoOrIo();
    path = pattern.data();
    ListTemporary(AT_FDCWD, path);
    file.emplace(File(std::make_unique<Handle>(Handle{common::UniqueFd(fd)})));
    return {};
}

bool File::IsOrdinary() const {
    struct stat info {};
    return ::fstat(handle_->fd.Get(), &info) == 0 && S_ISREG(info.st_mode);
}

std::uint64_t File::Length() const {
    struct stat info {};
    if (::fstat(handle_->fd.Get(), &info) != 0)
        return 0;
    return static_cast<std::uint64_t>(info.st_size);
}

FileIdentity File::Identity() const {
    struct stat info {};
    if (::fstat(handle_->fd.Get(), &info) != 0)
        return {};
    return {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
}

std::uint64_t File::NameCount() const {
    struct stat info {};
    if (::fstat(handle_->fd.Get(), &info) != 0 || info.st_nlink == 0)
        return 1;
    return static_cast<std::uint64_t>(info.st_nlink);
}

FileVersion File::Version() const {
    struct stat info {};
    if (::fstat(handle_->fd.Get(), &info) != 0)
        return {};
    return {static_cast<std::uint64_t>(info.st_size),
            std::int64_t{info.st_mtim.tv_sec} * 1'000'000'000 + info.st_mtim.tv_nsec};
}

ReadResult File::ReadAt(std::uint64_t offset, std::span<std::uint8_t> destination) const {
    ReadResult result;
    while (result.Bytes < destination.size()) {
        const std::size_t want = std::min(destination.size() - result.Bytes, MAX_CALL);
        const ssize_t got = ::pread(handle_->fd.Get(), destination.data() + result.Bytes, want,
                                    static_cast<off_t>(offset + result.Bytes));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            result.Error = ErrnoOrIo();
            return result;
        }
        if (got == 0)
            break;  // the end of the file
        result.Bytes += static_cast<std::size_t>(got);
    }
    return result;
}

SystemError File::Write(std::span<const std::uint8_t> bytes) {
    const std::span<const std::uint8_t> pieces[] = {bytes};
    return WriteGathered(pieces);
}

SystemError File::WriteGathered(std::span<const std::span<const std::uint8_t>> pieces) {
    std::vector<iovec> vector;
    vector.reserve(std::min(pieces.size(), PIECES_PER_CALL));
    for (const std::span<const std::uint8_t> piece : pieces) {
        for (std::size_t at = 0; at < piece.size(); at += MAX_CALL) {
            // writev only reads the pieces; its interface is not const-correct.
            vector.push_back(iovec{const_cast<std::uint8_t*>(piece.data() + at),
                                   std::min(MAX_CALL, piece.size() - at)});
            if (vector.size() == PIECES_PER_CALL) {
                if (const SystemError error = WriteVector(handle_->fd.Get(), vector))
                    return error;
                vector.clear();
            }
        }
    }
    return WriteVector(handle_->fd.Get(), vector);
}

namespace {

// The part of a copy the kernel could not make between the two files: the
// bytes go through a buffer instead.
SystemError CopyThroughBuffer(int from, int to, std::uint64_t offset, std::uint64_t length,
                              std::uint64_t& copied) {
    std::vector<std::uint8_t> buffer(
        static_cast<std::size_t>(std::min<std::uint64_t>(length - copied, std::uint64_t{1} << 20)));
    while (copied < length) {
        const std::size_t want =
            static_cast<std::size_t>(std::min<std::uint64_t>(buffer.size(), length - copied));
        const ssize_t got = ::pread(from, buffer.data(), want, static_cast<off_t>(offset + copied));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return ErrnoOrIo();
        if (got == 0)
            return {};
        const std::span<const std::uint8_t> piece(buffer.data(), static_cast<std::size_t>(got));
        iovec vector{const_cast<std::uint8_t*>(piece.data()), piece.size()};
        if (const SystemError error = WriteVector(to, std::span(&vector, 1)))
            return error;
        copied += static_cast<std::uint64_t>(got);
    }
    return {};
}

// Errors that mean only that these two files cannot be copied in the kernel.
bool NoKernelCopy(int error) {
    return error == EXDEV || error == ENOSYS || error == EOPNOTSUPP || error == EINVAL;
}

}  // namespace

SystemError File::CopyFrom(const File& source, std::uint64_t offset, std::uint64_t length,
                           std::uint64_t& copied) {
    copied = 0;
    const int from = source.handle_->fd.Get();
    const int to = handle_->fd.Get();
    while (copied < length) {
        auto at = static_cast<off64_t>(offset + copied);
        const std::size_t want =
            static_cast<std::size_t>(std::min<std::uint64_t>(length - copied, MAX_CALL));
        const ssize_t done = ::copy_file_range(from, &at, to, nullptr, want, 0);
        if (done < 0 && errno == EINTR)
            continue;
        if (done < 0 && NoKernelCopy(errno))
            return CopyThroughBuffer(from, to, offset, length, copied);
        if (done < 0)
            return ErrnoOrIo();
        if (done == 0)
            return {};
        copied += static_cast<std::uint64_t>(done);
    }
    return {};
}

void File::StartWriteBack(std::uint64_t offset, std::uint64_t length) {
    ::sync_file_range(handle_->fd.Get(), static_cast<off_t>(offset), static_cast<off_t>(length),
                      SYNC_FILE_RANGE_WRITE);
}

SystemError File::Sync() {
    return ::fsync(handle_->fd.Get()) == 0 ? SystemError{} : ErrnoOrIo();
}

SystemError File::CopyAttributesFrom(const File& original) {
    struct stat info {};
    if (::fstat(original.handle_->fd.Get(), &info) != 0)
        return ErrnoOrIo();
    return CopyAttributes(handle_->fd.Get(), info);
}

SystemError File::SetDefaultPermissions() {
    // The umask can only be read by setting it; it is put back at once.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    const mode_t mode = static_cast<mode_t>(0666 & ~mask);
    return ::fchmod(handle_->fd.Get(), mode) == 0 ? SystemError{} : ErrnoOrIo();
}

namespace {

SystemError Flock(int fd, int operation) {
    int result;
    do {
        result = ::flock(fd, operation | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    return result == 0 ? SystemError{} : ErrnoOrIo();
}

}  // namespace

SystemError File::TryLock() {
    return Flock(handle_->fd.Get(), LOCK_EX);
}

SystemError File::TryLockShared() {
    return Flock(handle_->fd.Get(), LOCK_SH);
}

void File::ReadyForReplace() {
    // A name is given to another file whether or not this one is open.
}

SystemError File::Close() {
    return handle_ ? ErrorFromNative(handle_->fd.Close()) : SystemError{};
}

}  // namespace platform
