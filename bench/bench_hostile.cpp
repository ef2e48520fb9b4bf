// twinfold on crafted archives of a few MiB whose directories claim far more
// than the file holds: tens of thousands of entries naming one stretch of
// bytes, members overlapping just within what is folded, and members
// overlapping so much that the archive is refused. Each must take about as
// long as reading the file, never as long as reading what the entries claim.
//
// usage: bench_hostile [benchmark flags]
// The archives are built in a scratch folder under the system's temporary
// folder and removed afterwards.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "bench/null_console.h"
#include "common/console.h"
#include "support/pak_bytes.h"
#include "support/scratch_dir.h"
#include "twinfold/shrink_pak.h"

namespace {

using bench::NullConsole;
using pak_bytes::Listed;

constexpr std::uint32_t ENTRIES = 50'000;
constexpr std::uint32_t DATA_BYTES = 2 << 20;

std::string RandomBytes(std::size_t count) {
    std::mt19937_64 random(7);
    std::string bytes(count, '\0');
    for (char& byte : bytes)
        byte = static_cast<char>(random());
    return bytes;
}

std::string Name(std::uint32_t i) {
    std::string name = std::to_string(i);
    name.insert(name.begin(), 'm');
    return name;
}

// A byte before the data makes the fold move it, so the archive is written.
std::string RepeatedStretch() {
    std::vector<Listed> entries;
    for (std::uint32_t i = 0; i < ENTRIES; ++i)
        entries.push_back({Name(i), 13, DATA_BYTES - 1});
    return pak_bytes::PakWithData(RandomBytes(DATA_BYTES), entries);
}

// Members of one size, each starting `step` bytes after the last: hashing
// them all reads ENTRIES * size bytes.
std::string Overlapping(std::uint32_t count, std::uint32_t step) {
    const std::uint32_t size = DATA_BYTES - count * step;
    std::vector<Listed> entries;
    for (std::uint32_t i = 0; i < count; ++i)
        entries.push_back({Name(i), 12 + i * step, size});
    return pak_bytes::PakWithData(RandomBytes(DATA_BYTES), entries);
}

void BM_Hostile(benchmark::State& state, const std::string& archive, int expected_status) {
    const test_support::ScratchDir scratch;
    NullConsole console;
    const common::ScopedConsole scoped(console);
    for (auto _ : state) {
        state.PauseTiming();
        test_support::WriteFile("h.pak", archive);
        state.ResumeTiming();
        if (twinfold::p_ShrinkPAK("h.pak") != expected_status) {
            state.SkipWithError("unexpected exit status");
            break;
        }
    }
    state.counters["archive_MiB"] = static_cast<double>(archive.size()) / (1 << 20);
}

}  // namespace

// 50,000 entries naming the same 2 MiB: 100 GiB claimed, 2 MiB read.
BENCHMARK_CAPTURE(BM_Hostile, repeated_stretch, RepeatedStretch(), 0)
    ->Unit(benchmark::kMillisecond);
// Two members per byte of data: within the allowance, folded and written out.
BENCHMARK_CAPTURE(BM_Hostile, overlap_folded, Overlapping(2, DATA_BYTES / 4), 0)
    ->Unit(benchmark::kMillisecond);
// 50,000 members a byte apart: 100 GiB claimed, refused.
BENCHMARK_CAPTURE(BM_Hostile, overlap_refused, Overlapping(ENTRIES, 1), 1)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
