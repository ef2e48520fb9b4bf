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
#include "support/pak_bytes.h"
#include "support/tga_bytes.h"
#include "woundmap/generate.h"
#include "woundmap/options.h"
#include "woundmap/skin_names.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// An uncompressed true-colour TGA, bottom row first, of a pattern that uses
// every alpha path of the blend: transparent, solid and partial coverage.
Bytes PatternTga(std::uint32_t size, int depth, std::uint32_t seed) {
    tga_bytes::Pixels pixels(static_cast<std::size_t>(size) * size);
    for (std::uint32_t y = 0; y < size; ++y) {
        for (std::uint32_t x = 0; x < size; ++x) {
            const std::uint32_t v = (x * 2654435761u) ^ (y * 40503u) ^ seed;
            const std::uint32_t band = (x / 64 + y / 64 + seed) % 3;
            const std::uint32_t alpha = band == 0 ? 0 : band == 1 ? 255 : v >> 24;
            // Counted from the bottom row, the one stored first.
            pixels[static_cast<std::size_t>(size - 1 - y) * size + x] =
                alpha << 24 | (v & 0xFFFFFF);
        }
    }
    const auto side = static_cast<std::uint16_t>(size);
    return tga_bytes::TrueColor(side, side, pixels, depth);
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
        std::vector<pak_bytes::Member> templates;
        std::uint32_t seed = 1;
        for (const std::string_view prefix : woundmap::BODY_PART_PREFIXES) {
            WriteFile(path_ / woundmap::BaseImageName(prefix, "bench"),
                      PatternTga(size, 24, seed++));
            for (int level = woundmap::FIRST_DAMAGE_LEVEL; level <= woundmap::LAST_DAMAGE_LEVEL;
                 ++level)
                templates.push_back({woundmap::TemplateName("thug", prefix, level),
                                     pak_bytes::AsText(PatternTga(size, 32, seed++))});
        }
        WriteFile(path_ / std::string(woundmap::RESOURCE_ARCHIVE),
                  pak_bytes::AsBytes(pak_bytes::MakePak(templates)));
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
