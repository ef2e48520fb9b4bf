// twinfold's fold of a whole archive, side by side with copying the archive
// and making the copy durable (cp a.pak b.pak && sync b.pak: the same
// reading, writing and syncing). Every command is the real program run in a
// child process, so that its peak memory can be read from the kernel.
//
// usage: bench_fold --data=FOLDER [benchmark flags]
// FOLDER holds a.pak and b.pak from tools/make_bench_pak.py; the benchmark
// writes its working copies next to them and removes them afterwards.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "bench/child_process.h"

namespace {

namespace fs = std::filesystem;

fs::path g_data;

// What the summary after the runs compares, per archive: the seconds per
// iteration of every repetition of each benchmark, and the peaks.
struct Figures {
    std::vector<double> fold, copy, copy_over;
    double fold_peak_mib = 0;
    double copy_peak_mib = 0;
    double archive_mib = 0;
    std::uint32_t members = 0;
};
std::map<std::string, Figures> g_figures;

using bench::Median;

double MiB(double bytes) {
    return bytes / (1024.0 * 1024.0);
}

std::string Joined(std::string_view a, std::string_view b) {
    std::string joined(a);
    joined += b;
    return joined;
}

// The peak memory allowed for folding an archive of `members` members.
double PeakLimitMiB(std::uint32_t members) {
    return 64 + 128.0 * members / (1024 * 1024);
}

// cp SOURCE TARGET && sync TARGET; the time both took and the larger peak.
bench::ChildRun CopyAndSync(const fs::path& source, const fs::path& target) {
    bench::ChildRun copy = bench::RunProgram({"cp", source.string(), target.string()}, "");
    if (copy.status != 0)
        return copy;
    const bench::ChildRun sync = bench::RunProgram({"sync", target.string()}, "");
    copy.status = sync.status;
    copy.seconds += sync.seconds;
    copy.peak_mib = std::max(copy.peak_mib, sync.peak_mib);
    return copy;
}

// The number of members, from the directory's length in the header.
std::uint32_t MemberCount(const fs::path& archive) {
    std::FILE* file = std::fopen(archive.c_str(), "rb");
    unsigned char header[12] = {};
    const bool read = file && std::fread(header, 1, sizeof header, file) == sizeof header;
    if (file)
        std::fclose(file);
    if (!read)
        return 0;
    const std::uint32_t length = header[8] | header[9] << 8 | header[10] << 16 |
                                 static_cast<std::uint32_t>(header[11]) << 24;
    return length / 64;
}

fs::path ProgramBeside(const char* name) {
    return fs::read_symlink("/proc/self/exe").parent_path() / name;
}

void BM_Fold(benchmark::State& state, const std::string& archive) {
    const fs::path source = g_data / archive;
    const std::string work = Joined("fold-", archive);
    const std::string twinfold = ProgramBeside("twinfold").string();
    double peak = 0;
    for (auto _ : state) {
        // A fresh archive each time, durable so that no write-back of the
        // copy is left to slow the fold.
        if (CopyAndSync(source, g_data / work).status != 0) {
            state.SkipWithError("cannot copy the source archive");
            break;
        }
        const bench::ChildRun fold =
            bench::RunProgram({twinfold, "-Source", work}, g_data.string());
        if (fold.status != 0) {
            state.SkipWithError("the fold failed");
            break;
        }
        state.SetIterationTime(fold.seconds);
        peak = std::max(peak, fold.peak_mib);
    }
    Figures& figures = g_figures[archive];
    figures.archive_mib = MiB(static_cast<double>(fs::file_size(source)));
    figures.members = MemberCount(source);
    figures.fold_peak_mib = std::max(figures.fold_peak_mib, peak);
    state.counters["archive_MiB"] = figures.archive_mib;
    state.counters["peak_MiB"] = peak;
    state.counters["peak_limit_MiB"] = PeakLimitMiB(figures.members);
    fs::remove(g_data / work);
}

// `over`: the copy replaces an earlier copy, whose blocks cp releases as it
// truncates it, as the fold releases the old archive's.
void BM_CopyAndSync(benchmark::State& state, const std::string& archive, bool over) {
    const fs::path source = g_data / archive;
    const fs::path copy = g_data / Joined("copy-", archive);
    double peak = 0;
    for (auto _ : state) {
        fs::remove(copy);
        if (over && CopyAndSync(source, copy).status != 0) {
            state.SkipWithError("cannot make the earlier copy");
            break;
        }
        const bench::ChildRun run = CopyAndSync(source, copy);
        if (run.status != 0) {
            state.SkipWithError("cp or sync failed");
            break;
        }
        state.SetIterationTime(run.seconds);
        peak = std::max(peak, run.peak_mib);
    }
    state.counters["peak_MiB"] = peak;
    g_figures[archive].copy_peak_mib = std::max(g_figures[archive].copy_peak_mib, peak);
    fs::remove(copy);
}

// Keeps each run's time per iteration for the summary.
class SummaryReporter : public benchmark::ConsoleReporter {
  public:
    SummaryReporter() : ConsoleReporter(::isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            // Only the medians come when the aggregates alone are reported.
            const bool kept = run.run_type == Run::RT_Iteration || run.aggregate_name == "median";
            if (run.error_occurred || !kept || run.iterations == 0)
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

std::string Goal(double target) {
    if (target <= 0)
        return "no goal";
    char text[32];
    std::snprintf(text, sizeof text, "target <= %.1f", target);
    return text;
}

// Medians over the repetitions, so that one disturbed run does not decide.
void PrintSummary() {
    // c.pak is there for its memory; its time has no goal (0).
    const std::pair<const char*, double> targets[] = {{"a.pak", 1.0}, {"b.pak", 1.2}, {"c.pak", 0}};
    for (const auto& [archive, target] : targets) {
        const Figures& f = g_figures[archive];
        const double fold = Median(f.fold), copy = Median(f.copy), over = Median(f.copy_over);
        if (fold <= 0 || copy <= 0 || over <= 0)
            continue;
        std::printf(
            "%s (medians): fold %.3f s; cp+sync %.3f s, ratio %.2f (%s); "
            "cp+sync over a copy %.3f s, ratio %.2f; peak: fold %.0f MiB (limit %.0f MiB), cp "
            "and sync %.0f MiB\n",
            archive, fold, copy, fold / copy, Goal(target).c_str(), over, fold / over,
            f.fold_peak_mib, PeakLimitMiB(f.members), f.copy_peak_mib);
    }
}

void Register(const char* archive, int iterations) {
    benchmark::RegisterBenchmark(Joined("BM_CopyAndSync/", archive).c_str(), BM_CopyAndSync,
                                 std::string(archive), false)
        ->Iterations(iterations)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(Joined("BM_CopyOverAndSync/", archive).c_str(), BM_CopyAndSync,
                                 std::string(archive), true)
        ->Iterations(iterations)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(Joined("BM_Fold/", archive).c_str(), BM_Fold, std::string(archive))
        ->Iterations(iterations)
        ->UseManualTime()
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
    if (g_data.empty() || !fs::exists(g_data / "a.pak") || !fs::exists(g_data / "b.pak") ||
        !fs::exists(g_data / "c.pak")) {
        std::fprintf(stderr,
                     "usage: bench_fold --data=FOLDER [benchmark flags]\n"
                     "FOLDER must hold a.pak, b.pak and c.pak: python3 tools/make_bench_pak.py "
                     "FOLDER\n");
        return 2;
    }
    g_data = fs::absolute(g_data);
    Register("a.pak", 3);
    Register("b.pak", 5);
    Register("c.pak", 3);
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintSummary();
    benchmark::Shutdown();
    return 0;
}
