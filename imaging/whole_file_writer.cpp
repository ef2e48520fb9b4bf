#include "imaging/whole_file_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "common/unique_fd.h"

namespace imaging {
namespace {

int ErrnoOrIo() {
    return errno != 0 ? errno : EIO;
}

// Loops over short writes and interrupted calls; 0 or the errno value.
int WriteAll(int fd, std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            return ErrnoOrIo();
        // A regular file that takes nothing is as good as full.
        if (written == 0)
            return ENOSPC;
        bytes = bytes.subspan(static_cast<std::size_t>(written));
    }
    return 0;
}

bool IsOrdinaryFile(int fd) {
    struct stat info {};
    return ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
}

int Fail(int error, std::string* reason) {
    if (reason)
        *reason = std::generic_category().message(error);
    return error;
}

}  // namespace

int WriteWholeFile(const std::string& name, std::span<const std::uint8_t> bytes,
                   std::string* reason) {
    // O_NONBLOCK keeps a FIFO of that name with nobody reading it from
    // hanging the run (the open fails with ENXIO instead); the writes
    // themselves block as usual.
    common::UniqueFd file(
        ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NONBLOCK, 0666));
    if (!file)
        return Fail(ErrnoOrIo(), reason);
    const int flags = ::fcntl(file.Get(), F_GETFL);
    if (flags == -1 || ::fcntl(file.Get(), F_SETFL, flags & ~O_NONBLOCK) == -1)
        return Fail(ErrnoOrIo(), reason);
    // Devices such as /dev/full are written to but never removed.
    const bool ordinary = IsOrdinaryFile(file.Get());
    int error = WriteAll(file.Get(), bytes);
    const int closed = file.Close();
    if (error == 0)
        error = closed;
    if (error == 0)
        return 0;
    if (ordinary)
        ::unlink(name.c_str());
    return Fail(error, reason);
}

}  // namespace imaging
