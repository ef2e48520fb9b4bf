// A preloadable library (LD_PRELOAD) that makes file writes, syncs and
// renames fail on demand, so that tests can show what the tools do when the
// disk fills up or the device reports an error in the middle of a run.
//
// Selected by environment variables, read only here:
//   SKINTOOLS_FAULT_CALLS  the calls to fail: "write" (write, pwrite,
//                          writev, copy_file_range), "fsync" (fsync, fdatasync) or "rename"
//                          (rename, renameat, renameat2)
//   SKINTOOLS_FAULT_AT     n: the n-th such call (from 1) and every later one
//                          fail, as on a disk that stays full; 0 or unset: none
//   SKINTOOLS_FAULT_ERRNO  ENOSPC (the default), EIO, EFBIG or a number
//   SKINTOOLS_FAULT_SHORT  "1": the n-th write stores only the first half of
//                          its bytes and reports that, as a filling disk
//                          does; the calls after it fail
//   SKINTOOLS_FAULT_KILL   "1": instead of failing, the n-th call kills the
//                          process with SIGKILL before it takes effect (a
//                          short write first stores its half), as a crash
//                          or a kill -9 at that instant would
//   SKINTOOLS_FAULT_SIGNAL INT, TERM, HUP or a number: instead of failing,
//                          the n-th call first sends that signal to the
//                          process, as Ctrl-C or a kill at that instant
//                          would; should the process live on, the call
//                          and the later ones go on as usual
//   SKINTOOLS_FAULT_LOG    a file that receives, at exit, how many calls of
//                          each kind were seen ("write 3", ...), and how
//                          many opens asked for writing or creation
//                          ("open-write 1"; such opens never fail)
// Or it lets another program act at a chosen moment, as a concurrent one
// might (replace the file, write into it), without any timing:
//   SKINTOOLS_HOOK_CALLS   "write", "fsync" or "rename", counted as above
//   SKINTOOLS_HOOK_AT      n: just before the n-th such call goes on
//   SKINTOOLS_HOOK_RUN     a shell command, run with /bin/sh -c in the
//                          program's current folder, without this library,
//                          and waited for
// Or it takes threads away:
//   SKINTOOLS_FAULT_THREADS       "none": no thread can be started
//                                 (pthread_create fails with EAGAIN), as
//                                 when the system has none left
//   SKINTOOLS_FAULT_WORKER_READS  a file name: every pread of the file of
//                                 that name (its last component) by a
//                                 thread other than the process's first
//                                 fails with EIO, so that what other
//                                 threads read shows
// Writes and syncs count only on ordinary files other than standard input,
// output and error, so console output (even redirected to a file) and the
// sync of a folder never use up the count or fail.

#include <dlfcn.h>
#include <fcntl.h>
#include <pthread.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace faults {
namespace {

enum Kind { WRITE, SYNC, RENAME, KIND_COUNT };
constexpr const char* KIND_NAMES[KIND_COUNT] = {"write", "fsync", "rename"};

struct Plan {
    int kind = -1;  // none
    long at = 0;
    int error = ENOSPC;
    bool short_write = false;
    bool kill = false;
    int signal = 0;  // none
};

enum class Verdict { PASS, SHORTEN, FAIL };

struct Hook {
    int kind = -1;  // none
    long at = 0;
    const char* command = nullptr;
};

std::atomic<long> g_seen[KIND_COUNT];
std::atomic<long> g_opens_for_writing;

int ParseErrno(const char* text) {
    if (text == nullptr || *text == '\0' || std::strcmp(text, "ENOSPC") == 0)
        return ENOSPC;
    if (std::strcmp(text, "EIO") == 0)
        return EIO;
    if (std::strcmp(text, "EFBIG") == 0)
        return EFBIG;
    const int number = std::atoi(text);
    return number > 0 ? number : ENOSPC;
}

int ParseSignal(const char* text) {
    if (text == nullptr)
        return 0;
    if (std::strcmp(text, "INT") == 0)
        return SIGINT;
    if (std::strcmp(text, "TERM") == 0)
        return SIGTERM;
    if (std::strcmp(text, "HUP") == 0)
        return SIGHUP;
    return std::atoi(text);
}

Plan ReadPlan() {
    Plan plan;
    if (const char* calls = std::getenv("SKINTOOLS_FAULT_CALLS")) {
        for (int kind = 0; kind < KIND_COUNT; ++kind)
            if (std::strcmp(calls, KIND_NAMES[kind]) == 0)
                plan.kind = kind;
    }
    if (const char* at = std::getenv("SKINTOOLS_FAULT_AT"))
        plan.at = std::atol(at);
    plan.error = ParseErrno(std::getenv("SKINTOOLS_FAULT_ERRNO"));
    const char* short_write = std::getenv("SKINTOOLS_FAULT_SHORT");
    plan.short_write = short_write != nullptr && std::strcmp(short_write, "1") == 0;
    const char* kill = std::getenv("SKINTOOLS_FAULT_KILL");
    plan.kill = kill != nullptr && std::strcmp(kill, "1") == 0;
    plan.signal = ParseSignal(std::getenv("SKINTOOLS_FAULT_SIGNAL"));
    return plan;
}

const Plan& ThePlan() {
    static const Plan plan = ReadPlan();
    return plan;
}

int KindNamed(const char* name) {
    for (int kind = 0; name != nullptr && kind < KIND_COUNT; ++kind)
        if (std::strcmp(name, KIND_NAMES[kind]) == 0)
            return kind;
    return -1;
}

const Hook& TheHook() {
    static const Hook hook = [] {
        Hook read;
        read.kind = KindNamed(std::getenv("SKINTOOLS_HOOK_CALLS"));
        if (const char* at = std::getenv("SKINTOOLS_HOOK_AT"))
            read.at = std::atol(at);
        read.command = std::getenv("SKINTOOLS_HOOK_RUN");
        return read;
    }();
    return hook;
}

// The environment of the hook's command: this one without the library, so
// that the command's own calls are neither counted nor failed.
std::vector<char*> EnvironmentWithoutLibrary() {
    std::vector<char*> kept;
    for (char** variable = environ; *variable != nullptr; ++variable)
        if (std::strncmp(*variable, "LD_PRELOAD=", 11) != 0)
            kept.push_back(*variable);
    kept.push_back(nullptr);
    return kept;
}

void RunHook(const char* command) {
    const int saved_errno = errno;
    char shell[] = "/bin/sh";
    char flag[] = "-c";
    char* arguments[] = {shell, flag, const_cast<char*>(command), nullptr};
    std::vector<char*> environment = EnvironmentWithoutLibrary();
    pid_t child = 0;
    if (::posix_spawn(&child, shell, nullptr, nullptr, arguments, environment.data()) == 0) {
        int status = 0;
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }
    errno = saved_errno;
}

void RunHookAt(int kind, long number) {
    const Hook& hook = TheHook();
    if (hook.kind == kind && hook.at == number && hook.command != nullptr)
        RunHook(hook.command);
}

// The next definition of a symbol after this library: libc's, or the
// sanitizer's interceptor when the program carries one.
template <typename Function>
Function Next(Function& cache, const char* name) {
    if (cache == nullptr)
        cache = reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
    return cache;
}

bool IsOrdinaryFile(int fd) {
    struct stat info {};
    return ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
}

void Die() {
    ::kill(::getpid(), SIGKILL);
}

// After a shortened write: the process dies there when the plan says so.
void AfterShortWrite() {
    if (ThePlan().kill)
        Die();
}

// Counts the call and says what becomes of it; errno is set for a failure.
Verdict Judge(Kind kind) {
    const long number = ++g_seen[kind];
    RunHookAt(kind, number);
    const Plan& plan = ThePlan();
    if (plan.kind != kind || plan.at <= 0 || number < plan.at)
        return Verdict::PASS;
    if (plan.signal != 0) {
        if (number == plan.at)
            ::kill(::getpid(), plan.signal);
        return Verdict::PASS;
    }
    if (number == plan.at && plan.short_write && kind == WRITE)
        return Verdict::SHORTEN;
    if (plan.kill)
        Die();
    errno = plan.error;
    return Verdict::FAIL;
}

bool Fails(Kind kind) {
    return Judge(kind) == Verdict::FAIL;
}

Verdict JudgeFileCall(Kind kind, int fd) {
    return fd > STDERR_FILENO && IsOrdinaryFile(fd) ? Judge(kind) : Verdict::PASS;
}

bool FileCallFails(Kind kind, int fd) {
    return JudgeFileCall(kind, fd) == Verdict::FAIL;
}

// Half of a write, at least one byte of a write that has any.
size_t Shortened(size_t size) {
    return size > 1 ? size / 2 : size;
}

// False when the write must fail; otherwise `size` is what it may store,
// and `shortened` says whether that is less than asked.
bool AdmitWrite(int fd, size_t& size, bool& shortened) {
    shortened = false;
    switch (JudgeFileCall(WRITE, fd)) {
        case Verdict::FAIL:
            return false;
        case Verdict::SHORTEN:
            size = Shortened(size);
            shortened = true;
            return true;
        case Verdict::PASS:
            return true;
    }
    return true;
}

ssize_t Finished(ssize_t result, bool shortened) {
    if (shortened)
        AfterShortWrite();
    return result;
}

bool EnvironmentSays(const char* name, const char* value) {
    const char* set = std::getenv(name);
    return set != nullptr && std::strcmp(set, value) == 0;
}

bool NoThreads() {
    static const bool none = EnvironmentSays("SKINTOOLS_FAULT_THREADS", "none");
    return none;
}

// A read of the chosen file off the process's first thread.
bool WorkerReadFails(int fd) {
    static const char* const name = std::getenv("SKINTOOLS_FAULT_WORKER_READS");
    if (name == nullptr || ::gettid() == ::getpid())
        return false;
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char path[4096];
    const ssize_t length = ::readlink(link, path, sizeof path - 1);
    if (length <= 0)
        return false;
    path[length] = '\0';
    const char* slash = std::strrchr(path, '/');
    return std::strcmp(slash ? slash + 1 : path, name) == 0;
}

using WriteFn = ssize_t (*)(int, const void*, size_t);
using PreadFn = ssize_t (*)(int, void*, size_t, off_t);
using ThreadFn = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
using PwriteFn = ssize_t (*)(int, const void*, size_t, off_t);
using WritevFn = ssize_t (*)(int, const iovec*, int);
using CopyFileRangeFn = ssize_t (*)(int, off64_t*, int, off64_t*, size_t, unsigned);
using SyncFn = int (*)(int);
using OpenFn = int (*)(const char*, int, ...);
using OpenatFn = int (*)(int, const char*, int, ...);
using RenameFn = int (*)(const char*, const char*);
using RenameatFn = int (*)(int, const char*, int, const char*);
using Renameat2Fn = int (*)(int, const char*, int, const char*, unsigned);

WriteFn g_write;
PreadFn g_pread;
PreadFn g_pread64;
ThreadFn g_pthread_create;
PwriteFn g_pwrite;
PwriteFn g_pwrite64;
WritevFn g_writev;
CopyFileRangeFn g_copy_file_range;
SyncFn g_fsync;
SyncFn g_fdatasync;
OpenFn g_open;
OpenFn g_open64;
OpenatFn g_openat;
OpenatFn g_openat64;
RenameFn g_rename;
RenameatFn g_renameat;
Renameat2Fn g_renameat2;

// At exit: the counts, for tests that first measure a clean run.
void WriteLog() {
    const char* path = std::getenv("SKINTOOLS_FAULT_LOG");
    if (path == nullptr || *path == '\0')
        return;
    // The log's own open is not one of the program's.
    const int fd = Next(g_open, "open")(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    char text[160];
    const int length =
        std::snprintf(text, sizeof text, "write %ld\nfsync %ld\nrename %ld\nopen-write %ld\n",
                      g_seen[WRITE].load(), g_seen[SYNC].load(), g_seen[RENAME].load(),
                      g_opens_for_writing.load());
    if (length > 0) {
        // Nothing useful can be done when the log cannot be written.
        [[maybe_unused]] const ssize_t ignored =
            Next(g_write, "write")(fd, text, static_cast<size_t>(length));
    }
    ::close(fd);
}

// The mode argument is there only when the flags ask for one.
mode_t ModeOf(int flags, va_list rest) {
    const bool needed = (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE;
    return needed ? va_arg(rest, mode_t) : 0;
}

void CountOpen(int flags) {
    if ((flags & (O_WRONLY | O_RDWR | O_CREAT | O_TRUNC)) != 0)
        ++g_opens_for_writing;
}

struct LogAtExit {
    ~LogAtExit() { WriteLog(); }
} g_log_at_exit;

}  // namespace
}  // namespace faults

using namespace faults;

extern "C" {

ssize_t write(int fd, const void* data, size_t size) {
    bool shortened;
    if (!AdmitWrite(fd, size, shortened))
        return -1;
    return Finished(Next(g_write, "write")(fd, data, size), shortened);
}

// A copy between files writes to the second one.
ssize_t copy_file_range(int from, off64_t* from_at, int to, off64_t* to_at, size_t size,
                        unsigned flags) {
    bool shortened;
    if (!AdmitWrite(to, size, shortened))
        return -1;
    return Finished(
        Next(g_copy_file_range, "copy_file_range")(from, from_at, to, to_at, size, flags),
        shortened);
}

ssize_t pwrite(int fd, const void* data, size_t size, off_t offset) {
    bool shortened;
    if (!AdmitWrite(fd, size, shortened))
        return -1;
    return Finished(Next(g_pwrite, "pwrite")(fd, data, size, offset), shortened);
}

ssize_t pwrite64(int fd, const void* data, size_t size, off_t offset) {
    bool shortened;
    if (!AdmitWrite(fd, size, shortened))
        return -1;
    return Finished(Next(g_pwrite64, "pwrite64")(fd, data, size, offset), shortened);
}

// A shortened gathered write stores half of its first piece.
ssize_t writev(int fd, const iovec* pieces, int count) {
    switch (JudgeFileCall(WRITE, fd)) {
        case Verdict::FAIL:
            return -1;
        case Verdict::SHORTEN:
            if (count > 0)
                return Finished(
                    Next(g_write, "write")(fd, pieces[0].iov_base, Shortened(pieces[0].iov_len)),
                    true);
            break;
        case Verdict::PASS:
            break;
    }
    return Next(g_writev, "writev")(fd, pieces, count);
}

ssize_t pread(int fd, void* data, size_t size, off_t offset) {
    if (WorkerReadFails(fd)) {
        errno = EIO;
        return -1;
    }
    return Next(g_pread, "pread")(fd, data, size, offset);
}

ssize_t pread64(int fd, void* data, size_t size, off_t offset) {
    if (WorkerReadFails(fd)) {
        errno = EIO;
        return -1;
    }
    return Next(g_pread64, "pread64")(fd, data, size, offset);
}

int pthread_create(pthread_t* thread, const pthread_attr_t* attributes, void* (*start)(void*),
                   void* argument) {
    if (NoThreads())
        return EAGAIN;
    return Next(g_pthread_create, "pthread_create")(thread, attributes, start, argument);
}

int fsync(int fd) {
    if (FileCallFails(SYNC, fd))
        return -1;
    return Next(g_fsync, "fsync")(fd);
}

int fdatasync(int fd) {
    if (FileCallFails(SYNC, fd))
        return -1;
    return Next(g_fdatasync, "fdatasync")(fd);
}

int open(const char* path, int flags, ...) {
    va_list rest;
    va_start(rest, flags);
    const mode_t mode = ModeOf(flags, rest);
    va_end(rest);
    CountOpen(flags);
    return Next(g_open, "open")(path, flags, mode);
}

int open64(const char* path, int flags, ...) {
    va_list rest;
    va_start(rest, flags);
    const mode_t mode = ModeOf(flags, rest);
    va_end(rest);
    CountOpen(flags);
    return Next(g_open64, "open64")(path, flags, mode);
}

int openat(int folder, const char* path, int flags, ...) {
    va_list rest;
    va_start(rest, flags);
    const mode_t mode = ModeOf(flags, rest);
    va_end(rest);
    CountOpen(flags);
    return Next(g_openat, "openat")(folder, path, flags, mode);
}

int openat64(int folder, const char* path, int flags, ...) {
    va_list rest;
    va_start(rest, flags);
    const mode_t mode = ModeOf(flags, rest);
    va_end(rest);
    CountOpen(flags);
    return Next(g_openat64, "openat64")(folder, path, flags, mode);
}

int rename(const char* from, const char* to) {
    if (Fails(RENAME))
        return -1;
    return Next(g_rename, "rename")(from, to);
}

int renameat(int from_dir, const char* from, int to_dir, const char* to) {
    if (Fails(RENAME))
        return -1;
    return Next(g_renameat, "renameat")(from_dir, from, to_dir, to);
}

int renameat2(int from_dir, const char* from, int to_dir, const char* to, unsigned flags) {
    if (Fails(RENAME))
        return -1;
    return Next(g_renameat2, "renameat2")(from_dir, from, to_dir, to, flags);
}

}  // extern "C"
