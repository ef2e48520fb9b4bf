#pragma once
// Runs a piece of a test with the process's address space capped a little
// above what it already uses, so that a large allocation really fails. Meant
// for the child process of a death test; the sanitizers reserve address space
// of their own, so such tests are skipped under them.

#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>

namespace imaging_test {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer)
inline constexpr bool kSanitized = true;
#else
inline constexpr bool kSanitized = false;
#endif
#else
inline constexpr bool kSanitized = false;
#endif

// Leaves `headroom` bytes of address space beyond the current size.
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

}  // namespace imaging_test
