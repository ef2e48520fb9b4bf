#pragma once
// Measuring a whole program as a user runs it: started in a child process
// with no input and its output discarded, timed from start to exit, and its
// peak resident size read from the kernel. The small spawn_measured program
// beside the benchmarks does the starting, so that the peak is the
// program's own. Also the medians the benchmark programs print at the end.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace bench {

struct ChildRun {
    int status = -1;      // exit status, 128 + signal when killed; -1 if not run
    double seconds = 0;   // wall time from start to exit
    double peak_mib = 0;  // the program's peak resident size
};

// Runs the program `argv[0]` (searched on PATH) in the folder `folder`.
inline ChildRun RunProgram(const std::vector<std::string>& argv, const std::string& folder) {
    const std::string runner =
        (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "spawn_measured").string();
    std::vector<std::string> words = {runner, folder.empty() ? "." : folder};
    words.insert(words.end(), argv.begin(), argv.end());
    std::vector<char*> args;
    for (std::string& word : words)
        args.push_back(word.data());
    args.push_back(nullptr);

    int report[2];
    if (::pipe(report) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    ::posix_spawn_file_actions_adddup2(&actions, report[1], STDOUT_FILENO);
    ::posix_spawn_file_actions_addclose(&actions, report[0]);
    pid_t child = 0;
    const int failed = ::posix_spawn(&child, args[0], &actions, nullptr, args.data(), environ);
    ::posix_spawn_file_actions_destroy(&actions);
    ::close(report[1]);
    std::string line;
    char chunk[256];
    for (ssize_t got; (got = ::read(report[0], chunk, sizeof chunk)) > 0;)
        line.append(chunk, static_cast<std::size_t>(got));
    ::close(report[0]);
    if (failed != 0)
        return {};
    int status = 0;
    ::waitpid(child, &status, 0);
    ChildRun run;
    long peak_kib = 0;
    if (std::sscanf(line.c_str(), "%d %lf %ld", &run.status, &run.seconds, &peak_kib) != 3)
        return {};
    run.peak_mib = static_cast<double>(peak_kib) / 1024.0;
    return run;
}

inline double Median(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

}  // namespace bench
