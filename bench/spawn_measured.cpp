// Runs one program for a benchmark and reports what it cost:
//
//     spawn_measured FOLDER PROGRAM [ARGUMENTS...]
//
// starts PROGRAM (searched on PATH) in FOLDER with its standard streams on
// /dev/null, waits for it and prints one line: its exit status (128 + the
// signal when killed), its wall time in seconds and its peak resident size
// in KiB. The benchmark programs start this small process instead of the
// program itself because a child's peak, as the kernel counts it, includes
// the memory of the process it was started from.

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <initializer_list>

namespace {

double Now() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: spawn_measured FOLDER PROGRAM [ARGUMENTS...]\n");
        return 2;
    }
    if (::chdir(argv[1]) != 0)
        return 2;
    const double started = Now();
    const pid_t child = ::fork();
    if (child == 0) {
        const int null = ::open("/dev/null", O_RDWR);
        for (const int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
            ::dup2(null, stream);
        ::execvp(argv[2], argv + 2);
        ::_exit(127);
    }
    if (child < 0)
        return 2;
    int status = 0;
    rusage usage{};
    if (::wait4(child, &status, 0, &usage) != child)
        return 2;
    const double seconds = Now() - started;
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::printf("%d %.6f %ld\n", code, seconds, usage.ru_maxrss);
    return 0;
}
