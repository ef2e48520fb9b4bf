// A whole woundmap run: three 32-bit base images and six run-length
// templates of one size read from a folder, blended and written back as six
// damaged skins, the way a user runs it with -Replace over an earlier result.
// Beside it, per size:
// - the job's I/O floor: the same input files read whole and six files of the
//   outputs' sizes written, with no decoding, blending or encoding;
// - the built program itself, as a child process (its peak memory too);
// - bench/reference_woundmap, a minimal fused program doing the same job;
// - the same job written with Pillow (/usr/bin/python3), where it is there.
//
// usage: bench_woundmap [benchmark flags]; with
// --benchmark_repetitions=N --benchmark_enable_random_interleaving=true the
// program ends with one line per size: the medians and the ratios.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "bench/child_process.h"
#include "common/console.h"
#include "common/replace_flags.h"
#include "common/screen_console.h"
#include "support/pak_bytes.h"
#include "support/scratch_dir.h"
#include "support/tga_bytes.h"
#include "woundmap/generate.h"
#include "woundmap/options.h"
#include "woundmap/skin_names.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

constexpr const char* kPillowScript = SKINTOOLS_SOURCE_DIR "/bench/pillow_woundmap.py";
constexpr const char* kSystemPython = "/usr/bin/python3";

// An uncompressed 32-bit skin: smooth shading with fine texture, opaque.
Bytes BaseTga(std::uint32_t size, std::uint32_t seed) {
    tga_bytes::Pixels pixels;
    pixels.reserve(std::size_t{size} * size);
    for (std::uint32_t y = 0; y < size; ++y) {
        for (std::uint32_t x = 0; x < size; ++x) {
            const std::uint32_t v = (x * 2654435761u) ^ (y * 40503u) ^ seed;
            pixels.push_back(0xFF000000u | (v & 0x1F1F1F) | ((x + y + seed) & 0xC0) << 16 |
                             ((x * 3) & 0xC0) << 8 | ((y * 5) & 0xC0));
        }
    }
    const auto side = static_cast<std::uint16_t>(size);
    return tga_bytes::TrueColor(side, side, pixels, 32);
}

// A damage template's pixels, top row first: transparent in most 64 x 64
// cells (about 70 %), solid blood in stretches of eight in some (12 %), and
// partly covering, changing at every pixel, in the rest (18 %).
tga_bytes::Pixels TemplatePixels(std::uint32_t size, std::uint32_t seed) {
    tga_bytes::Pixels pixels;
    pixels.reserve(std::size_t{size} * size);
    for (std::uint32_t y = 0; y < size; ++y) {
        for (std::uint32_t x = 0; x < size; ++x) {
            const std::uint32_t cell = ((x / 64) * 7919u + (y / 64) * 104729u + seed) * 2654435761u;
            const std::uint32_t kind = (cell >> 16) % 100;
            const std::uint32_t v = (x * 2654435761u) ^ (y * 40503u) ^ seed;
            if (kind < 70)
                pixels.push_back(0);
            else if (kind < 82)
                pixels.push_back(0xFF800000u | ((x / 8 + y) & 0x1F) << 16);
            else
                pixels.push_back((v | 0x01000000u) & 0xFFFF3030u);
        }
    }
    return pixels;
}

void PutPixel(Bytes& out, std::uint32_t argb) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(argb >> (8 * i)));  // B, G, R, A
}

// A run-length 32-bit file, bottom row first, packed greedily: a run packet
// for every repeat of two or more, raw packets in between, at most 128
// pixels each, never across a row's end.
Bytes RunLengthTga(std::uint32_t size, const tga_bytes::Pixels& pixels) {
    const auto side = static_cast<std::uint16_t>(size);
    tga_bytes::Tga tga{.image_type = 10,
                       .x_origin = 0,
                       .y_origin = 0,
                       .width = side,
                       .height = side,
                       .descriptor = 8};
    for (std::uint32_t y = size; y-- > 0;)
        tga_bytes::AppendRunLength(tga.body, std::span(pixels.data() + std::size_t{y} * size, size),
                                   PutPixel);
    return tga.File();
}

// One folder per image size, made once and removed at exit.
class SkinFolder {
  public:
    explicit SkinFolder(std::uint32_t size)
        : size_(size), folder_(fs::temp_directory_path(), "bench-woundmap"), path_(folder_.Path()) {
        std::vector<pak_bytes::Member> templates;
        std::uint32_t seed = 1;
        for (const std::string_view prefix : woundmap::BODY_PART_PREFIXES) {
            const std::string base = woundmap::BaseImageName(prefix, "bench");
            test_support::WriteFile(path_ / base, BaseTga(size, seed++));
            inputs_.push_back(path_ / base);
            for (int level = woundmap::FIRST_DAMAGE_LEVEL; level <= woundmap::LAST_DAMAGE_LEVEL;
                 ++level) {
                templates.push_back(
                    {woundmap::TemplateName("thug", prefix, level),
                     pak_bytes::AsText(RunLengthTga(size, TemplatePixels(size, seed++)))});
                outputs_.push_back(path_ / woundmap::OutputName(prefix, "floor", level));
            }
        }
        test_support::WriteFile(path_ / std::string(woundmap::RESOURCE_ARCHIVE),
                                pak_bytes::MakePak(templates));
        inputs_.push_back(path_ / std::string(woundmap::RESOURCE_ARCHIVE));
    }
    const fs::path& Path() const { return path_; }
    std::uint32_t Size() const { return size_; }
    // What a run reads: the three bases and the archive.
    const std::vector<fs::path>& Inputs() const { return inputs_; }
    // Six names beside the real outputs, for the floor's writes.
    const std::vector<fs::path>& FloorOutputs() const { return outputs_; }
    std::size_t OutputBytes() const { return 18 + std::size_t{size_} * size_ * 3; }

  private:
    std::uint32_t size_;
    test_support::TempFolder folder_;
    fs::path path_;
    std::vector<fs::path> inputs_;
    std::vector<fs::path> outputs_;
};

const SkinFolder& FolderFor(std::uint32_t size) {
    static std::map<std::uint32_t, SkinFolder> folders;
    return folders.try_emplace(size, size).first->second;
}

// The seconds per iteration of every repetition, per benchmark name; and
// the largest peak memory seen per name.
std::map<std::string, std::vector<double>> g_seconds;
std::map<std::string, double> g_peak_mib;
std::map<std::string, double> g_medians;

void CountWork(benchmark::State& state, std::uint32_t size) {
    // Per run: 3 bases and 6 templates decoded, 6 skins written.
    const auto pixels = static_cast<std::int64_t>(size) * size;
    state.counters["pixels"] = benchmark::Counter(
        static_cast<double>(6 * pixels * state.iterations()), benchmark::Counter::kIsRate);
}

class InFolder {
  public:
    explicit InFolder(const fs::path& folder) : previous_(fs::current_path()) {
        fs::current_path(folder);
    }
    ~InFolder() { fs::current_path(previous_); }
    InFolder(const InFolder&) = delete;
    InFolder& operator=(const InFolder&) = delete;

  private:
    fs::path previous_;
};

void BM_WholeRun(benchmark::State& state) {
    const auto size = static_cast<std::uint32_t>(state.range(0));
    const SkinFolder& folder = FolderFor(size);
    const InFolder here(folder.Path());
    const std::vector<std::string> suffix = {"bench"};
    const std::vector<std::string> model = {"thug"};
    woundmap::SkinJob job;
    woundmap::s_SetSuffix(job, suffix);
    woundmap::s_SetModel(job, model);
    job.ReplaceFlags = common::REPLACE_ALWAYS;

    for (auto _ : state) {
        common::ScreenConsole screen(0, 0);
        common::ScopedConsole installed(screen);
        if (woundmap::s_GenerateSkins(job) != 0)
            state.SkipWithError("the run failed");
    }
    CountWork(state, size);
}

// Reads every input file whole into one buffer, then writes six files of
// the outputs' size the way woundmap replaces an output: each to a new file
// beside the name, one write, made durable, then renamed over the file of
// the previous iteration, and the rename made durable.
bool ReadAndWrite(const SkinFolder& folder, Bytes& in, const Bytes& out) {
    for (const fs::path& input : folder.Inputs()) {
        const int fd = ::open(input.c_str(), O_RDONLY);
        if (fd < 0)
            return false;
        for (std::size_t at = 0;;) {
            const ssize_t got = ::read(fd, in.data() + at, in.size() - at);
            if (got <= 0)
                break;
            at += static_cast<std::size_t>(got);
        }
        ::close(fd);
    }
    for (const fs::path& output : folder.FloorOutputs()) {
        std::string hidden = ".";
        hidden += output.filename().string();
        const fs::path temporary = output.parent_path() / hidden;
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        if (fd < 0)
            return false;
        const bool whole = ::write(fd, out.data(), out.size()) == static_cast<ssize_t>(out.size());
        const bool synced = ::fsync(fd) == 0;
        if (::close(fd) != 0 || !whole || !synced)
            return false;
        if (::rename(temporary.c_str(), output.c_str()) != 0)
            return false;
        const int folder_fd = ::open(folder.Path().c_str(), O_RDONLY | O_DIRECTORY);
        ::fsync(folder_fd);
        ::close(folder_fd);
    }
    return true;
}

void BM_IoFloor(benchmark::State& state) {
    const auto size = static_cast<std::uint32_t>(state.range(0));
    const SkinFolder& folder = FolderFor(size);
    std::uintmax_t largest = 0;
    for (const fs::path& input : folder.Inputs())
        largest = std::max(largest, fs::file_size(input));
    Bytes in(largest);
    const Bytes out(folder.OutputBytes(), 0x5A);
    for (auto _ : state) {
        if (!ReadAndWrite(folder, in, out))
            state.SkipWithError("cannot read or write the files");
    }
    CountWork(state, size);
}

fs::path ProgramBeside(const char* name) {
    return fs::read_symlink("/proc/self/exe").parent_path() / name;
}

// "BM_Program/2048": how the figures of one benchmark and size are kept.
std::string FigureKey(const std::string& function, const std::string& size) {
    std::string key = function;
    key += '/';
    key += size;
    return key;
}

void RunChildren(benchmark::State& state, const std::string& name,
                 const std::vector<std::string>& argv) {
    const auto size = static_cast<std::uint32_t>(state.range(0));
    const SkinFolder& folder = FolderFor(size);
    double peak = 0;
    for (auto _ : state) {
        const bench::ChildRun run = bench::RunProgram(argv, folder.Path().string());
        if (run.status != 0) {
            state.SkipWithError("the program failed");
            break;
        }
        state.SetIterationTime(run.seconds);
        peak = std::max(peak, run.peak_mib);
    }
    state.counters["peak_MiB"] = peak;
    const std::string key = FigureKey(name, std::to_string(size));
    g_peak_mib[key] = std::max(g_peak_mib[key], peak);
    CountWork(state, size);
}

void BM_Program(benchmark::State& state) {
    RunChildren(
        state, "BM_Program",
        {ProgramBeside("woundmap").string(), "-Suffix", "bench", "-Model", "thug", "-Replace"});
}

// bench/reference_woundmap.cpp: the same job in a minimal fused program.
void BM_Reference(benchmark::State& state) {
    RunChildren(state, "BM_Reference",
                {ProgramBeside("reference_woundmap").string(), "bench", "thug"});
}

bool HavePillow() {
    static const bool have = [] {
        const bench::ChildRun run =
            bench::RunProgram({kSystemPython, "-c", "import PIL.Image"}, "");
        return run.status == 0;
    }();
    return have;
}

void BM_Pillow(benchmark::State& state) {
    if (!HavePillow()) {
        state.SkipWithError("no Pillow for /usr/bin/python3");
        return;
    }
    RunChildren(state, "BM_Pillow", {kSystemPython, kPillowScript, "bench", "thug"});
}

// Keeps each repetition's time per iteration for the summary.
class SummaryReporter : public benchmark::ConsoleReporter {
  public:
    SummaryReporter() : ConsoleReporter(::isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.error_occurred || run.iterations == 0)
                continue;
            const double seconds = run.real_accumulated_time / static_cast<double>(run.iterations);
            // Only the aggregates come when they alone are reported.
            const std::string key = FigureKey(run.run_name.function_name, run.run_name.args);
            if (run.run_type == Run::RT_Iteration)
                g_seconds[key].push_back(seconds);
            else if (run.aggregate_name == "median")
                g_medians[key] = seconds;
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

double MedianMs(const std::string& name) {
    return 1000 * (g_seconds[name].empty() ? g_medians[name] : bench::Median(g_seconds[name]));
}

// One line per size: medians over the repetitions, so that one disturbed
// run does not decide.
void PrintSummary(const std::vector<int>& sizes) {
    for (const int size : sizes) {
        const std::string arg = std::to_string(size);
        const double whole = MedianMs(FigureKey("BM_WholeRun", arg)),
                     floor = MedianMs(FigureKey("BM_IoFloor", arg));
        const double program = MedianMs(FigureKey("BM_Program", arg)),
                     pillow = MedianMs(FigureKey("BM_Pillow", arg)),
                     reference = MedianMs(FigureKey("BM_Reference", arg));
        // Six decoded bases and 64 MiB.
        const double peak_goal = 6.0 * 4 * size * size / (1 << 20) + 64;
        if (whole <= 0 || floor <= 0)
            continue;
        std::printf(
            "%dx%d (medians): run %.1f ms, I/O floor %.1f ms, ratio %.2f%s; program %.1f ms, "
            "peak %.0f MiB",
            size, size, whole, floor, whole / floor, size >= 2048 ? " (target <= 1.3)" : "",
            program, g_peak_mib[FigureKey("BM_Program", arg)]);
        std::printf(" (goal <= %.0f)", peak_goal);
        if (reference > 0)
            std::printf("; fused reference %.1f ms (program %.2f x it, goal <= 1.3), peak %.0f MiB",
                        reference, program / reference, g_peak_mib[FigureKey("BM_Reference", arg)]);
        if (pillow > 0)
            std::printf("; Pillow %.1f ms (%.2f x the program), peak %.0f MiB", pillow,
                        pillow / program, g_peak_mib[FigureKey("BM_Pillow", arg)]);
        std::printf("\n");
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    const std::vector<int> sizes = {256, 2048, 4096};
    for (const int size : sizes) {
        // In-process, timed from here; programs, timed by their starter.
        for (const auto& [name, function] :
             {std::pair{"BM_WholeRun", &BM_WholeRun}, std::pair{"BM_IoFloor", &BM_IoFloor}})
            benchmark::RegisterBenchmark(name, function)
                ->Arg(size)
                ->UseRealTime()
                ->Unit(benchmark::kMillisecond);
        for (const auto& [name, function] :
             {std::pair{"BM_Program", &BM_Program}, std::pair{"BM_Reference", &BM_Reference},
              std::pair{"BM_Pillow", &BM_Pillow}})
            benchmark::RegisterBenchmark(name, function)
                ->Arg(size)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
    }
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintSummary(sizes);
    benchmark::Shutdown();
    return 0;
}
