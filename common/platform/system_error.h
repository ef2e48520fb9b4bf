#pragma once
// A failure of the system, as the seam hands it up: what kind of failure it
// is, which the layers above branch on, and the system's own code, which
// only ErrorText reads (for the system's wording in a message). Nothing
// above the seam looks at the code itself.

#include <cstdint>
#include <string>

namespace platform {

enum class ErrorKind : std::uint8_t {
    NONE,         // no failure
    NO_MEMORY,    // the process or the system has no memory left to give
    NOT_FOUND,    // no such file or folder
    ACCESS,       // the user may not do this to the file or its folder
    IN_USE,       // another process holds the file or its lock
    LOST_PAGES,   // a page of a mapped file could not be read
    NO_SPACE,     // the disk (or the user's quota on it) is full
    TOO_LARGE,    // the file would pass the largest size allowed
    NO_HANDLE,    // the process or the system has no file handle left
    IS_FOLDER,    // a file was asked for and the name is a folder
    BROKEN_PIPE,  // nobody reads the other end any more
    OTHER,        // anything else; only its wording tells more
};

class SystemError {
  public:
    // No failure.
    constexpr SystemError() = default;
    // Made by the seam from the system's own code.
    constexpr SystemError(ErrorKind kind, int native) : kind_(kind), native_(native) {}

    constexpr ErrorKind Kind() const { return kind_; }
    // The system's own code, for the seam's ErrorText.
    constexpr int Native() const { return native_; }
    // True for a failure.
    constexpr explicit operator bool() const { return kind_ != ErrorKind::NONE; }
    constexpr bool operator==(ErrorKind kind) const { return kind_ == kind; }
    constexpr bool operator==(const SystemError&) const = default;

  private:
    ErrorKind kind_ = ErrorKind::NONE;
    int native_ = 0;
};

// The failure the system's own code stands for (an errno value on POSIX),
// for the seam's own parts; 0 is no failure.
SystemError ErrorFromNative(int native);

// A failure of `kind` found above the system (memory that ran out in the
// program, a page of a mapping that was lost), with the code the system
// itself gives such a failure, so that it reads as the system's own.
SystemError ErrorOfKind(ErrorKind kind);

// The system's own wording of the failure, as one line without a line end.
std::string ErrorText(const SystemError& error);

}  // namespace platform
