// A whole woundmap run: three base images and six templates of one size read
// from a folder, blended and written back as six damaged skins, the way a
// user runs it with -Replace over an earlier result.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "common/console.h"
#include "common/replace_flags.h"
#include "common/screen_console.h"
#include "woundmap/generate.h"
#include "woundmap/options.h"
#include "woundmap/skin_names.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

void Put16(Bytes& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

void Put32(Bytes& out, std::uint32_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

// An uncompressed true-colour TGA, bottom row first, of a pattern that uses
// every alpha path of the blend: transparent, solid and partial coverage.
Bytes PatternTga(std::uint32_t size, int depth, std::uint32_t seed) {
    Bytes file = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    Put16(file, size);
    Put16(file, size);
    file.push_back(static_cast<std::uint8_t>(depth));
    file.push_back(depth == 32 ? 8 : 0);
    file.reserve(file.size() + static_cast<std::size_t>(size) * size * (depth / 8));
    for (std::uint32_t y = 0; y < size; ++y) {
        for (std::uint32_t x = 0; x < size; ++x) {
            const std::uint32_t v = (x * 2654435761u) ^ (y * 40503u) ^ seed;
            file.push_back(static_cast<std::uint8_t>(v));
            file.push_back(static_cast<std::uint8_t>(v >> 8));
            file.push_back(static_cast<std::uint8_t>(v >> 16));
            if (depth == 32) {
                const std::uint32_t band = (x / 64 + y / 64 + seed) % 3;
                file.push_back(band == 0   ? 0
                               : band == 1 ? 255
                                           : static_cast<std::uint8_t>(v >> 24));
            }
        }
    }
    return file;
}

Bytes PakFile(const std::vector<std::pair<std::string, Bytes>>& members) {
    Bytes data;
    Bytes directory;
    for (const auto& [name, body] : members) {
        std::string field = name;
        field.resize(56, '\0');
        directory.insert(directory.end(), field.begin(), field.end());
        Put32(directory, static_cast<std::uint32_t>(12 + data.size()));
        Put32(directory, static_cast<std::uint32_t>(body.size()));
        data.insert(data.end(), body.begin(), body.end());
    }
    Bytes file = {'P', 'A', 'C', 'K'};
    Put32(file, static_cast<std::uint32_t>(12 + data.size()));
    Put32(file, static_cast<std::uint32_t>(directory.size()));
    file.insert(file.end(), data.begin(), data.end());
    file.insert(file.end(), directory.begin(), directory.end());
    return file;
}

void WriteFile(const std::filesystem::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

// One folder per image size, made once and removed at exit.
class SkinFolder {
  public:
    explicit SkinFolder(std::uint32_t size) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "bench-woundmap-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            return;
        path_ = pattern;
        std::vector<std::pair<std::string, Bytes>> templates;
        std::uint32_t seed = 1;
        for (const std::string_view prefix : woundmap::BODY_PART_PREFIXES) {
            WriteFile(path_ / woundmap::BaseImageName(prefix, "bench"),
                      PatternTga(size, 24, seed++));
            for (int level = woundmap::FIRST_DAMAGE_LEVEL; level <= woundmap::LAST_DAMAGE_LEVEL;
                 ++level)
                templates.emplace_back(woundmap::TemplateName("thug", prefix, level),
                                       PatternTga(size, 32, seed++));
        }
        WriteFile(path_ / std::string(woundmap::RESOURCE_ARCHIVE), PakFile(templates));
    }
    ~SkinFolder() {
        std::error_code ignored;
        if (!path_.empty())
            std::filesystem::remove_all(path_, ignored);
    }
    SkinFolder(const SkinFolder&) = delete;
    SkinFolder& operator=(const SkinFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }

  private:
    std::filesystem::path path_;
};

const SkinFolder& FolderFor(std::uint32_t size) {
    static std::map<std::uint32_t, SkinFolder> folders;
    return folders.try_emplace(size, size).first->second;
}

void BM_WholeRun(benchmark::State& state) {
    const auto size = static_cast<std::uint32_t>(state.range(0));
    const SkinFolder& folder = FolderFor(size);
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(folder.Path());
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

    // Per run: 3 bases and 6 templates read, 6 skins written.
    const auto pixels = static_cast<std::int64_t>(size) * size;
    state.SetBytesProcessed(state.iterations() * pixels * (3 * 3 + 6 * 4 + 6 * 3));
    state.counters["pixels"] = benchmark::Counter(
        static_cast<double>(6 * pixels * state.iterations()), benchmark::Counter::kIsRate);
    std::filesystem::current_path(previous);
}
BENCHMARK(BM_WholeRun)->Arg(512)->Arg(1024)->Arg(2048)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
