// Decoding, blending, scaling and encoding 2048 x 2048 images, next to a
// memcpy of the same 16 MiB, so that the figures can be read as multiples of
// a plain copy.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "imaging/blend.h"
#include "imaging/image_buffer.h"
#include "imaging/resample.h"
#include "imaging/tga_decode.h"
#include "imaging/tga_encode.h"
#include "support/tga_bytes.h"
#include "woundmap/template_fit.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint32_t kSide = 2048;
constexpr std::size_t kPixels = std::size_t{kSide} * kSide;

// A small deterministic generator, so that every run measures the same data.
class Random {
  public:
    std::uint32_t Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    std::uint32_t Below(std::uint32_t n) { return Next() % n; }

  private:
    std::uint32_t state_ = 0x9E3779B9u;
};

// Skin-like content as palette indices: each row alternates flat stretches of
// 4 to 64 pixels (one colour: cloth, hair, flat skin) with textured stretches
// of 2 to 24 pixels whose every pixel differs (shading, seams, detail). About
// two thirds of the pixels lie in flat stretches.
std::vector<std::uint8_t> SkinIndices() {
    Random random;
    std::vector<std::uint8_t> indices;
    indices.reserve(kPixels);
    while (indices.size() < kPixels) {
        const auto flat = static_cast<std::uint8_t>(random.Below(256));
        indices.insert(indices.end(), 4 + random.Below(61), flat);
        for (std::uint32_t n = 2 + random.Below(23); n > 0; --n)
            indices.push_back(static_cast<std::uint8_t>(random.Below(256)));
    }
    indices.resize(kPixels);
    return indices;
}

std::uint32_t PaletteColor(std::uint8_t index) {
    const std::uint32_t i = index;
    return 0xFF000000u | (i * 97 % 256) << 16 | (i * 57 % 256) << 8 | (i * 23 % 256);
}

// One stored value of the given depth; 8 bits is a palette index.
void PutValue(Bytes& out, std::uint8_t index, unsigned depth) {
    const std::uint32_t c = PaletteColor(index);
    const auto r = static_cast<std::uint8_t>(c >> 16), g = static_cast<std::uint8_t>(c >> 8),
               b = static_cast<std::uint8_t>(c);
    switch (depth) {
        case 8:
            out.push_back(index);
            break;
        case 16: {
            const std::uint32_t v = (r >> 3) << 10 | (g >> 3) << 5 | b >> 3;
            out.insert(out.end(),
                       {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8)});
            break;
        }
        case 24:
            out.insert(out.end(), {b, g, r});
            break;
        default:
            out.insert(out.end(), {b, g, r, 0xFF});
            break;
    }
}

// A whole TGA file: colour-mapped for 8 bits, true colour otherwise.
Bytes SkinFile(unsigned depth, bool run_length) {
    const bool mapped = depth == 8;
    const std::uint8_t type = static_cast<std::uint8_t>((mapped ? 1 : 2) + (run_length ? 8 : 0));
    tga_bytes::Tga tga{.map_type = mapped ? std::uint8_t{1} : std::uint8_t{0},
                       .image_type = type,
                       .map_length = mapped ? std::uint16_t{256} : std::uint16_t{0},
                       .map_depth = mapped ? std::uint8_t{24} : std::uint8_t{0},
                       .x_origin = 0,
                       .y_origin = 0,
                       .width = kSide,
                       .height = kSide,
                       .depth = static_cast<std::uint8_t>(depth),
                       .descriptor = tga_bytes::TOP_ROW_FIRST};
    Bytes& body = tga.body;
    if (mapped) {
        for (unsigned i = 0; i < 256; ++i)
            PutValue(body, static_cast<std::uint8_t>(i), 24);
    }
    const std::vector<std::uint8_t> indices = SkinIndices();
    if (run_length) {
        tga_bytes::AppendRunLength(
            body, std::span(indices),
            [depth](Bytes& out, std::uint8_t index) { PutValue(out, index, depth); });
    } else {
        for (const std::uint8_t index : indices)
            PutValue(body, index, depth);
    }
    return tga.File();
}

void BM_Memcpy(benchmark::State& state) {
    const std::vector<std::uint32_t> source(kPixels, 0x12345678);
    std::vector<std::uint32_t> destination(kPixels);
    for (auto _ : state) {
        std::memcpy(destination.data(), source.data(), kPixels * 4);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kPixels * 4));
}
BENCHMARK(BM_Memcpy)->Unit(benchmark::kMillisecond);

// Decodes into the same image each time, as the tool reuses its images.
void BM_Decode(benchmark::State& state) {
    const auto depth = static_cast<unsigned>(state.range(0));
    const bool run_length = state.range(1) != 0;
    const Bytes file = SkinFile(depth, run_length);
    imaging::ImageBuffer image;
    for (auto _ : state) {
        if (imaging::DecodeTGA(file, image).Fault != imaging::TgaFault::NONE)
            state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(image.Pixels().data());
        benchmark::ClobberMemory();
    }
    state.SetLabel(std::string(run_length ? "run-length " : "plain ") +
                   std::to_string(file.size()) + " bytes");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kPixels * 4));
}
BENCHMARK(BM_Decode)
    ->ArgsProduct({{8, 16, 24, 32}, {0, 1}})
    ->ArgNames({"depth", "rle"})
    ->Unit(benchmark::kMillisecond);

imaging::ImageBuffer DecodedSkin() {
    imaging::ImageBuffer image;
    imaging::DecodeTGA(SkinFile(32, false), image);
    return image;
}

// A damage template: transparent over most of the skin, with blobs that are
// opaque at their core and partly transparent at their rims (about 70 %
// alpha 0, 12 % alpha 255, 18 % in between).
imaging::ImageBuffer DamageTemplate(std::uint32_t side = kSide) {
    imaging::ImageBuffer overlay;
    imaging::s_NewImage(overlay, side, side);
    Random random;
    for (std::uint32_t y = 0; y < side; ++y) {
        for (std::uint32_t x = 0; x < side; ++x) {
            const std::uint32_t cx = x % 64, cy = y % 64;
            const std::uint32_t d = (cx > 32 ? cx - 32 : 32 - cx) + (cy > 32 ? cy - 32 : 32 - cy);
            std::uint32_t alpha = 0;
            if (d < 12) {
                alpha = 255;
            } else if (d < 22) {
                alpha = 255 - (d - 12) * 25 + random.Below(8);
            }
            overlay.Row(y)[x] = alpha << 24 | 0x801010;
        }
    }
    return overlay;
}

void BM_Blend(benchmark::State& state) {
    const imaging::ImageBuffer skin = DecodedSkin();
    const imaging::ImageBuffer overlay = DamageTemplate();
    imaging::ImageBuffer working;
    imaging::s_CopyImage(skin, working);
    for (auto _ : state) {
        imaging::s_BlendImage(working, overlay, 0, 0);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kPixels * 4));
}
BENCHMARK(BM_Blend)->Unit(benchmark::kMillisecond);

// Copy of the base plus the blend: what the tool does per output file.
void BM_CopyAndBlend(benchmark::State& state) {
    const imaging::ImageBuffer skin = DecodedSkin();
    const imaging::ImageBuffer overlay = DamageTemplate();
    imaging::ImageBuffer working;
    for (auto _ : state) {
        imaging::s_CopyImage(skin, working);
        imaging::s_BlendImage(working, overlay, 0, 0);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kPixels * 4));
}
BENCHMARK(BM_CopyAndBlend)->Unit(benchmark::kMillisecond);

// -Fit: the 2048 x 2048 damage template scaled to a skin of side
// state.range(0), growing bilinearly or shrinking by area averages.
void BM_Resample(benchmark::State& state) {
    const imaging::ImageBuffer overlay = DamageTemplate();
    const auto side = static_cast<std::uint32_t>(state.range(0));
    imaging::ImageBuffer scaled;
    for (auto _ : state) {
        if (!imaging::s_ResampleImage(overlay, scaled, side, side))
            state.SkipWithError("no memory for the scaled template");
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * side * side * 4);
}
BENCHMARK(BM_Resample)->Arg(4096)->Arg(3072)->Arg(1536)->Arg(1024)->Unit(benchmark::kMillisecond);

// -Fit at the extreme factors, source side by side new side: a column of
// 16384 made a row of 16384 and the reverse, 64 x 64 grown to 4096 x 4096
// and 4096 x 4096 shrunk to 64 x 64. Pixels of alpha and colour noise.
void BM_ResampleExtreme(benchmark::State& state) {
    const auto width = static_cast<std::uint32_t>(state.range(0));
    const auto height = static_cast<std::uint32_t>(state.range(1));
    const auto new_width = static_cast<std::uint32_t>(state.range(2));
    const auto new_height = static_cast<std::uint32_t>(state.range(3));
    imaging::ImageBuffer source;
    imaging::s_NewImage(source, width, height);
    Random random;
    for (std::uint32_t& pixel : source.Pixels())
        pixel = random.Next();
    imaging::ImageBuffer scaled;
    for (auto _ : state) {
        if (!imaging::s_ResampleImage(source, scaled, new_width, new_height))
            state.SkipWithError("no memory for the scaled image");
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * new_width * new_height);
}
BENCHMARK(BM_ResampleExtreme)
    ->Args({1, 16384, 16384, 1})
    ->Args({16384, 1, 1, 16384})
    ->Args({64, 64, 4096, 4096})
    ->Args({4096, 4096, 64, 64})
    ->ArgNames({"w", "h", "to_w", "to_h"})
    ->Unit(benchmark::kMillisecond);

// The -Fit path of one output: a 512 x 512 template (the largest shipped)
// copied out of its decoded image, scaled to a base of side state.range(0)
// by s_FitTemplate, and laid over a copy of that base.
void BM_FitAndBlend(benchmark::State& state) {
    const auto side = static_cast<std::uint32_t>(state.range(0));
    const imaging::ImageBuffer drawn = DamageTemplate(512);
    imaging::ImageBuffer base;
    imaging::s_NewImage(base, side, side);
    Random random;
    for (std::uint32_t& pixel : base.Pixels())
        pixel = 0xFF000000u | (random.Next() & 0xFFFFFF);
    imaging::ImageBuffer damage;
    imaging::ImageBuffer working;
    for (auto _ : state) {
        if (!imaging::s_CopyImage(drawn, damage) ||
            woundmap::s_FitTemplate(true, side, side, damage) != woundmap::Fitting::SCALED ||
            !imaging::s_CopyImage(base, working) || !imaging::s_BlendImage(working, damage, 0, 0))
            state.SkipWithError("no memory for the fitted output");
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * side * side);
}
BENCHMARK(BM_FitAndBlend)->Arg(2048)->Arg(4096)->Unit(benchmark::kMillisecond);

void BM_EncodeToMemory(benchmark::State& state) {
    const imaging::ImageBuffer skin = DecodedSkin();
    for (auto _ : state) {
        const Bytes file = imaging::EncodeTGA(skin);
        benchmark::DoNotOptimize(file.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kPixels * 4));
}
BENCHMARK(BM_EncodeToMemory)->Unit(benchmark::kMillisecond);

// The full write, file system included (12 MiB per file, in the temporary
// folder).
void BM_SaveTGA(benchmark::State& state) {
    const imaging::ImageBuffer skin = DecodedSkin();
    std::string name = "/tmp/bench_imaging_";
    name += std::to_string(::getpid());
    name += ".tga";
    for (auto _ : state) {
        std::remove(name.c_str());
        std::string reason;
        if (imaging::s_SaveTGA(name, skin, &reason))
            state.SkipWithError(reason.c_str());
    }
    std::remove(name.c_str());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kPixels * 4));
}
BENCHMARK(BM_SaveTGA)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
