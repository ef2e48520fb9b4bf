/*
 * Paints a sample skin in layers: an opaque mottled ground, then freckles on the head only. One
 * seed, taken from the part's prefix, drives both the noise and the freckles.
 */
#include "tools/skin_painter.h"

#include <cmath>
#include <cstdint>

#include "tools/coverage.h"
#include "tools/value_noise.h"
#include "tools/xorshift.h"

namespace tools {
namespace {

constexpr Rgb kSkin{0.87f, 0.66f, 0.53f};
constexpr Rgb kFreckle{0.63f, 0.42f, 0.31f};
constexpr int kFreckles = 90;

void PaintMottledSkin(Canvas& canvas, std::uint32_t seed) {
    for (int y = 0; y < canvas.Height(); ++y) {
        for (int x = 0; x < canvas.Width(); ++x) {
            const auto px = static_cast<float>(x);
            const auto py = static_cast<float>(y);
            const float mottle = FractalNoise(px, py, 64.0f, 4, seed);
            // Each noise has its own seed, so that the patterns do not coincide.
            const float blush = FractalNoise(px, py, 120.0f, 2, seed + 101);
            const float grain = ValueNoise(px * 0.7f, py * 0.7f, seed + 202) - 0.5f;
            // With noise from 0 to 1, shade runs from 0.875 to 1.085, and red reaches at most
            // about 0.994.
            const float shade = 0.9f + 0.16f * mottle + 0.05f * grain;
            const Rgb color{kSkin.R * shade + 0.05f * blush, kSkin.G * shade - 0.03f * blush,
                            kSkin.B * shade - 0.03f * blush};
            canvas.Over(x, y, color, 1.0f);
        }
    }
}

void PaintFreckles(Canvas& canvas, std::uint32_t seed) {
    Xorshift64 rng(seed);
    for (int i = 0; i < kFreckles; ++i) {
        const float cx = rng.Between(0.0f, static_cast<float>(canvas.Width()));
        const float cy = rng.Between(0.0f, static_cast<float>(canvas.Height()));
        const float radius = rng.Between(0.8f, 2.0f);
        // The margin leaves room for the soft edge; Over ignores points outside the canvas.
        for (int y = static_cast<int>(cy - radius) - 2; y <= static_cast<int>(cy + radius) + 2; ++y)
            for (int x = static_cast<int>(cx - radius) - 2; x <= static_cast<int>(cx + radius) + 2;
                 ++x) {
                // Measured from the pixel's centre, hence the half.
                const float distance = std::hypot(static_cast<float>(x) + 0.5f - cx,
                                                  static_cast<float>(y) + 0.5f - cy);
                // Coverage is 0.6 at the middle of a freckle and 0.3 on its outline.
                canvas.Over(x, y, kFreckle, 0.6f * EdgeCoverage(radius - distance, 1.0f));
            }
    }
}

}  // namespace

Canvas PaintSampleSkin(const BodyPart& part) {
    const auto seed = static_cast<std::uint32_t>(SeedFromText(part.Prefix));
    Canvas canvas(part.Width, part.Height);
    // This covers every pixel fully, so it must come before the freckles.
    PaintMottledSkin(canvas, seed);
    if (part.Prefix == "head_")
        PaintFreckles(canvas, seed);
    return canvas;
}

}  // namespace tools
