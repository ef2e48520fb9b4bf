#include "twinfold/gather_writer.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>

namespace twinfold {
namespace {

// Pieces per writev call; POSIX guarantees at least this many (IOV_MAX).
constexpr std::size_t PIECES_PER_CALL = 1024;
// Longer pieces are split, so that no piece comes near what one iovec may
// describe; the kernel itself moves at most about 2 GiB per call.
constexpr std::size_t MAX_PIECE = std::size_t{1} << 30;

// Bytes written between two starts of the disk's write-back.
constexpr std::uint64_t WRITE_BACK_STEP = 16 << 20;

constexpr std::size_t ZERO_BLOCK = 64 * 1024;
const std::array<std::uint8_t, ZERO_BLOCK> ZEROS{};

// Drops `done` bytes from the front of the pieces, as a partial write left them.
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

}  // namespace

void GatherWriter::Append(std::span<const std::uint8_t> bytes) {
    for (std::size_t at = 0; at < bytes.size(); at += MAX_PIECE)
        Push(bytes.data() + at, std::min(MAX_PIECE, bytes.size() - at));
}

void GatherWriter::AppendZeros(std::uint64_t count) {
    for (; count > 0; count -= std::min<std::uint64_t>(count, ZERO_BLOCK))
        Push(ZEROS.data(), static_cast<std::size_t>(std::min<std::uint64_t>(count, ZERO_BLOCK)));
}

bool GatherWriter::Flush() {
    WritePending();
    return error_ == 0;
}

void GatherWriter::StartWriteBack() {
    if (error_ != 0 || written_ - sent_to_disk_ < WRITE_BACK_STEP)
        return;
    // Does not wait for the disk; a failure shows at the sync that follows.
    ::sync_file_range(fd_, static_cast<off_t>(sent_to_disk_),
                      static_cast<off_t>(written_ - sent_to_disk_), SYNC_FILE_RANGE_WRITE);
    sent_to_disk_ = written_;
}

void GatherWriter::Push(const std::uint8_t* data, std::size_t size) {
    if (error_ != 0 || size == 0)
        return;
    // writev only reads the pieces; its interface is not const-correct.
    pending_.push_back(iovec{const_cast<std::uint8_t*>(data), size});
    if (pending_.size() == PIECES_PER_CALL)
        WritePending();
}

void GatherWriter::WritePending() {
    std::span<iovec> pieces(pending_);
    while (error_ == 0 && !pieces.empty()) {
        const int count = static_cast<int>(std::min(pieces.size(), PIECES_PER_CALL));
        const ssize_t written = ::writev(fd_, pieces.data(), count);
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            error_ = errno;
        // A regular file that accepts nothing and reports no error: give up
        // rather than spin.
        else if (written == 0)
            error_ = EIO;
        else {
            pieces = pieces.subspan(SkipWritten(pieces, static_cast<std::size_t>(written)));
            written_ += static_cast<std::uint64_t>(written);
        }
    }
    pending_.clear();
    StartWriteBack();
}

}  // namespace twinfold
