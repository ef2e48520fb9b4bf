#pragma once
// An ordinary file opened for reading raw bytes, closed when the object goes.
// Reads are bounded by the file's length: a range that passes the end yields
// only the bytes the file holds.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "common/platform/file.h"

namespace pak {

using platform::ReadResult;

class ReadOnlyFile {
  public:
    enum class OpenStatus {
        OPENED,
        NO_HANDLE,   // the process or the system has no handle left
        UNOPENABLE,  // found but not readable (permissions, vanished, not ordinary)
    };

    // Opens `path`; `file` is set only when the result is OPENED. For
    // UNOPENABLE, `error` is the system's reason (none when the name no
    // longer leads to an ordinary file).
    static OpenStatus Open(const std::string& path, std::optional<ReadOnlyFile>& file,
                           platform::SystemError& error);

    std::uint64_t Length() const { return length_; }

    // Fills the front of `destination` with the file's bytes from `offset` on,
    // up to the end of the file; the rest of `destination` is not touched.
    ReadResult ReadAt(std::uint64_t offset, std::span<std::uint8_t> destination) const;

  private:
    ReadOnlyFile(platform::File file, std::uint64_t length)
        : file_(std::move(file)), length_(length) {}

    platform::File file_;
    std::uint64_t length_ = 0;
};

}  // namespace pak
