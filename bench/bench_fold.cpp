// twinfold's fold of a whole archive, side by side with a minimal reference
// fold (bench/reference_fold.cpp, the same bytes and the same durability)
// and with replacing the archive by a durable copy of itself (cp, sync, mv
// over it: the same reading, writing, syncing and freeing of the old
// blocks). Every command is the real program run in a child process, so that
// its peak memory can be read from the kernel.
//
// usage: bench_fold --data=FOLDER [benchmark flags]
// FOLDER holds a.pak, b.pak and d.pak from tools/make_bench_pak.py; the
// benchmark writes its working copies next to them and removes them
// afterwards.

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
    std::vector<double> fold, reference, copy_over;
    double fold_peak_mib = 0;
    double reference_peak_mib = 0;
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

// A fresh durable copy of the archive `archive` under the name `work`, so
// that no write-back of the copy is left to slow what follows.
bool FreshCopy(benchmark::State& state, const std::string& archive, const std::string& work) {
    if (CopyAndSync(g_data / archive, g_data / work).status == 0)
        return true;
    state.SkipWithError("cannot copy the source archive");
    return false;
}

// `twinfold -Source <copy>`, or with `reference` the reference fold of it.
void BM_Fold(benchmark::State& state, const std::string& archive, bool reference) {
    const std::string work = Joined(reference ? "reference-" : "fold-", archive);
    const std::vector<std::string> command =
        reference ? std::vector<std::string>{ProgramBeside("reference_fold").string(), work}
                  : std::vector<std::string>{ProgramBeside("twinfold").string(), "-Source", work};
    double peak = 0;
    for (auto _ : state) {
        if (!FreshCopy(state, archive, work))
            break;
        const bench::ChildRun fold = bench::RunProgram(command, g_data.string());
        if (fold.status != 0) {
            state.SkipWithError("the fold failed");
            break;
        }
        state.SetIterationTime(fold.seconds);
        peak = std::max(peak, fold.peak_mib);
    }
    Figures& figures = g_figures[archive];
    figures.archive_mib = MiB(static_cast<double>(fs::file_size(g_data / archive)));
    figures.members = MemberCount(g_data / archive);
    double& kept = reference ? figures.reference_peak_mib : figures.fold_peak_mib;
    kept = std::max(kept, peak);
    state.counters["archive_MiB"] = figures.archive_mib;
    state.counters["peak_MiB"] = peak;
    if (!reference)
        state.counters["peak_limit_MiB"] = PeakLimitMiB(figures.members);
    fs::remove(g_data / work);
}

// cp ARCHIVE .tmp && sync .tmp && mv .tmp COPY over a durable copy: what a
// fold that saves nothing costs at the least, freeing the old blocks at the
// rename included.
void BM_CopySyncRenameOver(benchmark::State& state, const std::string& archive) {
    const std::string work = Joined("over-", archive);
    const fs::path temporary = g_data / Joined(".over-", archive);
    for (auto _ : state) {
        if (!FreshCopy(state, archive, work))
            break;
        bench::ChildRun run = CopyAndSync(g_data / archive, temporary);
        const bench::ChildRun rename =
            bench::RunProgram({"mv", temporary.string(), (g_data / work).string()}, "");
        if (run.status != 0 || rename.status != 0) {
            state.SkipWithError("cp, sync or mv failed");
            break;
        }
        state.SetIterationTime(run.seconds + rename.seconds);
    }
    fs::remove(temporary);
    fs::remove(g_data / work);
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
            if (name.starts_with("BM_ReferenceFold/"))
                figures.reference.push_back(seconds);
            if (name.starts_with("BM_CopySyncRenameOver/"))
                figures.copy_over.push_back(seconds);
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

// Medians over the repetitions, so that one disturbed run does not decide.
// The goals: every fold within 1.2 times the reference fold; a.pak's also
// within 1.0 times replacing it by a copy of itself.
void PrintSummary() {
    for (const char* archive : {"a.pak", "b.pak", "d.pak"}) {
        const Figures& f = g_figures[archive];
        const double fold = Median(f.fold), reference = Median(f.reference),
                     over = Median(f.copy_over);
        if (fold <= 0 || reference <= 0 || over <= 0)
            continue;
        std::printf(
            "%s (medians): fold %.3f s; reference fold %.3f s, ratio %.2f (target <= 1.2); "
            "cp+sync+mv over %.3f s, ratio %.2f%s; peak: fold %.0f MiB (limit %.0f MiB), "
            "reference %.0f MiB\n",
            archive, fold, reference, fold / reference, over, fold / over,
            std::string_view(archive) == "a.pak" ? " (target <= 1.0)" : "", f.fold_peak_mib,
            PeakLimitMiB(f.members), f.reference_peak_mib);
    }
}

void Register(const char* archive, int iterations) {
    const auto set_up = [iterations](benchmark::internal::Benchmark* b) {
        b->Iterations(iterations)->UseManualTime()->Unit(benchmark::kMillisecond);
    };
    set_up(benchmark::RegisterBenchmark(Joined("BM_CopySyncRenameOver/", archive).c_str(),
                                        BM_CopySyncRenameOver, std::string(archive)));
    set_up(benchmark::RegisterBenchmark(Joined("BM_ReferenceFold/", archive).c_str(), BM_Fold,
                                        std::string(archive), true));
    set_up(benchmark::RegisterBenchmark(Joined("BM_Fold/", archive).c_str(), BM_Fold,
                                        std::string(archive), false));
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
        !fs::exists(g_data / "d.pak")) {
        std::fprintf(stderr,
                     "usage: bench_fold --data=FOLDER [benchmark flags]\n"
                     "FOLDER must hold a.pak, b.pak and d.pak: python3 tools/make_bench_pak.py "
                     "FOLDER\n");
        return 2;
    }
    g_data = fs::absolute(g_data);
    Register("a.pak", 3);
    Register("b.pak", 3);
    Register("d.pak", 3);
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintSummary();
    benchmark::Shutdown();
    return 0;
}
