#include "common/platform/read_only_mapping.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>

#include "common/platform/posix/file_handle.h"

namespace platform {
namespace {

// What the SIGBUS handler needs; a handler can reach nothing else.
std::uintptr_t g_begin = 0;
std::uintptr_t g_end = 0;
std::uintptr_t g_page = 4096;
volatile sig_atomic_t g_lost = 0;
struct sigaction g_previous {};

void OnBusError(int, siginfo_t* info, void*) {
    const auto address = reinterpret_cast<std::uintptr_t>(info->si_addr);
    if (address >= g_begin && address < g_end) {
        void* page = reinterpret_cast<void*>(address & ~(g_page - 1));
        // The faulting access runs again on return and reads the zeros.
        if (::mmap(page, g_page, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) !=
            MAP_FAILED) {
            g_lost = 1;
            return;
        }
    }
    // Not a page of the archive: the access runs again and meets whatever
    // handled SIGBUS before.
    ::sigaction(SIGBUS, &g_previous, nullptr);
}

bool InstallHandler() {
    struct sigaction action {};
    action.sa_sigaction = OnBusError;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    return ::sigaction(SIGBUS, &action, &g_previous) == 0;
}

}  // namespace

struct ReadOnlyMapping::Storage {};

ReadOnlyMapping::ReadOnlyMapping(Key, const std::uint8_t* base, std::size_t length,
                                 std::unique_ptr<Storage> storage)
    : base_(base), length_(length), storage_(std::move(storage)) {}

std::unique_ptr<ReadOnlyMapping> ReadOnlyMapping::Map(const File& file, std::uint64_t length,
                                                      SystemError& error) {
    error = {};
    const int fd = file.Native().fd.Get();
    if (g_end != 0) {
        error = ErrorOfKind(ErrorKind::IN_USE);
        return nullptr;
    }
    const auto size = static_cast<std::size_t>(length);
    // Pages are mapped as they are touched, not all at once, so that they
    // can be given back; the system is asked to read the whole file ahead
    // meanwhile, so that touching a page seldom waits for the disk.
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_WILLNEED);
    void* base = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    if (base == MAP_FAILED) {
        error = ErrorFromNative(errno);
        return nullptr;
    }
    g_page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    g_begin = reinterpret_cast<std::uintptr_t>(base);
    g_end = g_begin + size;
    g_lost = 0;
    if (!InstallHandler()) {
        error = ErrorFromNative(errno);
        ::munmap(base, size);
        g_begin = g_end = 0;
        return nullptr;
    }
    return std::make_unique<ReadOnlyMapping>(Key{}, static_cast<std::uint8_t*>(base), size,
                                             std::make_unique<Storage>());
}

ReadOnlyMapping::~ReadOnlyMapping() {
    ::munmap(const_cast<std::uint8_t*>(base_), length_);
    ::sigaction(SIGBUS, &g_previous, nullptr);
    g_begin = g_end = 0;
}

void ReadOnlyMapping::Release() const {
    // The pages are the file's, never written: dropping them loses nothing,
    // and the next touch reads them again from the page cache (or, for a
    // page lost to a truncation, as zeros, recorded again).
    ::madvise(const_cast<std::uint8_t*>(base_), length_, MADV_DONTNEED);
}

bool ReadOnlyMapping::LostPages() const {
    return g_lost != 0;
}

}  // namespace platform
