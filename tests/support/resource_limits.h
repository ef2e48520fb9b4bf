#pragma once
// Process limits that make failures real in tests: no file handle left, a
// cap on the size of written files, a cap on the address space (so that a
// large allocation fails although the system overcommits memory).

#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>

namespace test_support {

// The sanitizers reserve address space and open files of their own, so the
// tests that take those away are skipped under them.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool SANITIZED = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer)
inline constexpr bool SANITIZED = true;
#else
inline constexpr bool SANITIZED = false;
#endif
#else
inline constexpr bool SANITIZED = false;
#endif

// Sets the soft limit of `resource` for the guard's lifetime.
class SoftLimit {
  public:
    SoftLimit(int resource, rlim_t value) : resource_(resource) {
        ::getrlimit(resource_, &saved_);
        const rlimit lowered{value, saved_.rlim_max};
        ::setrlimit(resource_, &lowered);
    }
    ~SoftLimit() { ::setrlimit(resource_, &saved_); }
    SoftLimit(const SoftLimit&) = delete;
    SoftLimit& operator=(const SoftLimit&) = delete;

  private:
    int resource_;
    rlimit saved_{};
};

// No new file descriptor can be had.
class NoFileHandles : public SoftLimit {
  public:
    NoFileHandles() : SoftLimit(RLIMIT_NOFILE, 0) {}
};

// Files cannot grow past `bytes`.
class FileSizeLimit : public SoftLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) : SoftLimit(RLIMIT_FSIZE, bytes) {}
};

// For the child of a death test: caps the address space at what the process
// uses now plus `headroom`, for good. False when the cap could not be set.
inline bool LimitAddressSpace(std::uint64_t headroom) {
    std::ifstream statm("/proc/self/statm");
    std::uint64_t pages = 0;
    if (!(statm >> pages))
        return false;
    const std::uint64_t limit =
        pages * static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE)) + headroom;
    const rlimit capped{limit, limit};
    return ::setrlimit(RLIMIT_AS, &capped) == 0;
}

}  // namespace test_support
