#pragma once
// An ordinary file opened for reading raw bytes, closed when the object goes.
// Reads are bounded by the file's length: a range that passes the end yields
// only the bytes the file holds.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "common/unique_fd.h"

namespace pak {

struct ReadResult {
    std::size_t bytes = 0;  // bytes placed at the front of the destination
    int error = 0;          // errno of a failed read, 0 when it succeeded
};

class ReadOnlyFile {
  public:
    enum class OpenStatus {
        OPENED,
        NO_HANDLE,   // the process or the system has no descriptor left
        UNOPENABLE,  // found but not readable (permissions, vanished, not ordinary)
    };

    // Opens `path`; `file` is set only when the result is OPENED.
    static OpenStatus Open(const std::string& path, std::optional<ReadOnlyFile>& file);

    std::uint64_t Length() const { return length_; }
    // For mapping the file; the descriptor stays owned by this object.
    int Descriptor() const { return fd_.Get(); }

    // Fills the front of `destination` with the file's bytes from `offset` on,
    // up to the end of the file; the rest of `destination` is not touched.
    ReadResult ReadAt(std::uint64_t offset, std::span<std::uint8_t> destination) const;

  private:
    ReadOnlyFile(common::UniqueFd fd, std::uint64_t length) : fd_(std::move(fd)), length_(length) {}

    common::UniqueFd fd_;
    std::uint64_t length_ = 0;
};

}  // namespace pak
