// twinfold's fold of a whole archive, side by side with copying the archive
// and making the copy durable (cp a.pak b.pak && sync b.pak: the same
// reading, writing and syncing). Each fold runs in a child process so that
// its peak memory can be read from the kernel.
//
// usage: bench_fold --data=FOLDER [benchmark flags]
// FOLDER holds a.pak and b.pak from tools/make_bench_pak.py; the benchmark
// writes its working copies next to them and removes them afterwards.

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "common/console.h"
#include "twinfold/shrink_pak.h"

namespace {

namespace fs = std::filesystem;

fs::path g_data;

// Discards everything: printing 20,000 report lines is not what is measured.
class NullConsole final : public common::Console {
  public:
    void SetTextColor(int) override {}
    std::uint32_t Width() override { return 0; }
    void Write(std::string_view) override {}
    void LineEnd() override {}
    void MoveToColumn(int) override {}
    int CursorColumn() override { return 1; }
    int CursorRow() override { return 1; }
    void MoveCursor(int, int) override {}
    std::string ReadKey() override { return ""; }
    bool WaitKey() override { return false; }
    bool InputEnded() override { return true; }
};

// What the summary after the runs compares, per archive: the seconds per
// iteration of every repetition of each benchmark, and the fold's peak.
struct Figures {
    std::vector<double> fold, copy, copy_over;
    double peak_mib = 0;
    double archive_mib = 0;
};
std::map<std::string, Figures> g_figures;

double Median(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

double MiB(double bytes) {
    return bytes / (1024.0 * 1024.0);
}

std::string Joined(std::string_view a, std::string_view b) {
    std::string joined(a);
    joined += b;
    return joined;
}

// cp SOURCE TARGET && sync TARGET
bool CopyAndSync(const fs::path& source, const fs::path& target) {
    std::string command = "cp '";
    command += source.string();
    command += "' '";
    command += target.string();
    command += "' && sync '";
    command += target.string();
    command += '\'';
    return std::system(command.c_str()) == 0;
}

// Folds `work` in a child process; returns its exit status and peak memory.
int FoldInChild(const fs::path& work, long& peak_kib) {
    const pid_t child = ::fork();
    if (child == 0) {
        NullConsole console;
        const common::ScopedConsole scoped(console);
        ::_exit(twinfold::p_ShrinkPAK(work.string()));
    }
    int status = 0;
    rusage usage{};
    ::wait4(child, &status, 0, &usage);
    peak_kib = usage.ru_maxrss;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

void BM_Fold(benchmark::State& state, const std::string& archive) {
    const fs::path source = g_data / archive;
    const fs::path work = g_data / Joined("fold-", archive);
    long peak_kib = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // A fresh archive each time, durable so that no write-back of the
        // copy is left to slow the fold.
        if (!CopyAndSync(source, work)) {
            state.SkipWithError("cannot copy the source archive");
            break;
        }
        state.ResumeTiming();
        long kib = 0;
        if (FoldInChild(work, kib) != 0) {
            state.SkipWithError("the fold failed");
            break;
        }
        peak_kib = std::max(peak_kib, kib);
    }
    const double size = static_cast<double>(fs::file_size(source));
    state.counters["archive_MiB"] = MiB(size);
    state.counters["peak_MiB"] = peak_kib / 1024.0;
    state.counters["peak_limit_MiB"] = 1.1 * MiB(size) + 16;
    g_figures[archive].peak_mib = std::max(g_figures[archive].peak_mib, peak_kib / 1024.0);
    g_figures[archive].archive_mib = MiB(size);
    fs::remove(work);
}

// `over`: the copy replaces an earlier copy, whose blocks cp releases as it
// truncates it, as the fold releases the old archive's.
void BM_CopyAndSync(benchmark::State& state, const std::string& archive, bool over) {
    const fs::path source = g_data / archive;
    const fs::path copy = g_data / Joined("copy-", archive);
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove(copy);
        if (over && !CopyAndSync(source, copy)) {
            state.SkipWithError("cannot make the earlier copy");
            break;
        }
        state.ResumeTiming();
        if (!CopyAndSync(source, copy)) {
            state.SkipWithError("cp or sync failed");
            break;
        }
    }
    fs::remove(copy);
}

// Keeps each run's time per iteration for the summary.
class SummaryReporter : public benchmark::ConsoleReporter {
  public:
    SummaryReporter() : ConsoleReporter(::isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.error_occurred || run.run_type != Run::RT_Iteration || run.iterations == 0)
                continue;
            const std::string name = run.benchmark_name();
            Figures& figures = g_figures[name.substr(name.find('/') + 1, 5)];
            const double seconds = run.real_accumulated_time / static_cast<double>(run.iterations);
            if (name.starts_with("BM_Fold/"))
                figures.fold.push_back(seconds);
            if (name.starts_with("BM_CopyAndSync/"))
                figures.copy.push_back(seconds);
            if (name.starts_with("BM_CopyOverAndSync/"))
                figures.copy_over.push_back(seconds);
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

// Medians over the repetitions, so that one disturbed run does not decide.
void PrintSummary() {
    const std::pair<const char*, double> targets[] = {{"a.pak", 1.2}, {"b.pak", 1.5}};
    for (const auto& [archive, target] : targets) {
        const Figures& f = g_figures[archive];
        const double fold = Median(f.fold), copy = Median(f.copy), over = Median(f.copy_over);
        if (fold <= 0 || copy <= 0 || over <= 0)
            continue;
        std::printf(
            "%s (medians of %zu): fold %.3f s; cp+sync %.3f s, ratio %.2f; cp+sync over a copy "
            "%.3f s, ratio %.2f (target <= %.1f); peak %.0f MiB (limit %.0f MiB)\n",
            archive, f.fold.size(), fold, copy, fold / copy, over, fold / over, target, f.peak_mib,
            1.1 * f.archive_mib + 16);
    }
}

void Register(const char* archive, int iterations) {
    benchmark::RegisterBenchmark(Joined("BM_CopyAndSync/", archive).c_str(), BM_CopyAndSync,
                                 std::string(archive), false)
        ->Iterations(iterations)
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(Joined("BM_CopyOverAndSync/", archive).c_str(), BM_CopyAndSync,
                                 std::string(archive), true)
        ->Iterations(iterations)
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(Joined("BM_Fold/", archive).c_str(), BM_Fold, std::string(archive))
        ->Iterations(iterations)
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg.starts_with("--data="))
            g_data = fs::path(arg.substr(7));
    }
    if (g_data.empty() || !fs::exists(g_data / "a.pak") || !fs::exists(g_data / "b.pak")) {
        std::fprintf(stderr,
                     "usage: bench_fold --data=FOLDER [benchmark flags]\n"
                     "FOLDER must hold a.pak and b.pak: python3 tools/make_bench_pak.py FOLDER\n");
        return 2;
    }
    g_data = fs::absolute(g_data);
    Register("a.pak", 3);
    Register("b.pak", 5);
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintSummary();
    benchmark::Shutdown();
    return 0;
}
