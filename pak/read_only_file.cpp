#include "pak/read_only_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace pak {
namespace {

// One read call moves at most this much (Linux stops a little below 2 GiB).
constexpr std::size_t MAX_READ_CALL = std::size_t{1} << 30;

}  // namespace

ReadOnlyFile::OpenStatus ReadOnlyFile::Open(const std::string& path,
                                            std::optional<ReadOnlyFile>& file) {
    // O_NONBLOCK: should the name have turned into a FIFO since it was found,
    // the open must not wait for a writer.
    common::UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!fd)
        return errno == EMFILE || errno == ENFILE ? OpenStatus::NO_HANDLE : OpenStatus::UNOPENABLE;
    struct stat info {};
    if (::fstat(fd.Get(), &info) != 0 || !S_ISREG(info.st_mode))
        return OpenStatus::UNOPENABLE;
    file.emplace(ReadOnlyFile(std::move(fd), static_cast<std::uint64_t>(info.st_size)));
    return OpenStatus::OPENED;
}

ReadResult ReadOnlyFile::ReadAt(std::uint64_t offset, std::span<std::uint8_t> destination) const {
    ReadResult result;
    if (offset >= length_)
        return result;
    const std::uint64_t available = std::min<std::uint64_t>(destination.size(), length_ - offset);
    while (result.bytes < available) {
        const std::size_t want = static_cast<std::size_t>(
            std::min<std::uint64_t>(available - result.bytes, MAX_READ_CALL));
        const ssize_t got = ::pread(fd_.Get(), destination.data() + result.bytes, want,
                                    static_cast<off_t>(offset + result.bytes));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            result.error = errno;
            return result;
        }
        if (got == 0)
            break;  // the file shrank since it was opened
        result.bytes += static_cast<std::size_t>(got);
    }
    return result;
}

}  // namespace pak
