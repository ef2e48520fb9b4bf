/*
 * Makes repeatable noise from hashed lattice corners: ValueNoise blends the four corners around a
 * point, and FractalNoise adds up layers of it; no state is kept, so equal arguments give equal
 * values.
 */
#include "tools/value_noise.h"

#include <cmath>

namespace tools {
namespace {

// Integer hash of a lattice point (a murmur-style finaliser).
float LatticeValue(std::int32_t x, std::int32_t y, std::uint32_t seed) {
    std::uint32_t h = seed ^ (static_cast<std::uint32_t>(x) * 0x8DA6B343u) ^
                      (static_cast<std::uint32_t>(y) * 0xD8163841u);
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    // The top 24 bits fit a float exactly, and dividing by 2^24 - 1 lets the result reach both 0
    // and 1.
    return static_cast<float>(h >> 8) / 16777215.0f;
}

float SmoothStep(float t) {
    return t * t * (3.0f - 2.0f * t);
}

float Mix(float a, float b, float t) {
    return a + (b - a) * t;
}

}  // namespace

float ValueNoise(float x, float y, std::uint32_t seed) {
    const float fx = std::floor(x);
    const float fy = std::floor(y);
    // Floored before the cast, which alone would turn -0.5 into 0; this way the cell is -1 and the
    // fraction 0.5.
    const auto ix = static_cast<std::int32_t>(fx);
    const auto iy = static_cast<std::int32_t>(fy);
    const float tx = SmoothStep(x - fx);
    const float ty = SmoothStep(y - fy);
    const float top = Mix(LatticeValue(ix, iy, seed), LatticeValue(ix + 1, iy, seed), tx);
    const float bottom =
        Mix(LatticeValue(ix, iy + 1, seed), LatticeValue(ix + 1, iy + 1, seed), tx);
    return Mix(top, bottom, ty);
}

float FractalNoise(float x, float y, float scale, int octaves, std::uint32_t seed) {
    float sum = 0.0f;
    float weight = 1.0f;
    float total = 0.0f;
    float frequency = 1.0f / scale;
    for (int octave = 0; octave < octaves; ++octave) {
        sum += weight *
               ValueNoise(x * frequency, y * frequency, seed + static_cast<std::uint32_t>(octave));
        total += weight;
        weight *= 0.5f;
        frequency *= 2.0f;
    }
    // Three octaves weigh 1 + 0.5 + 0.25 = 1.75; dividing by that keeps the range. `octaves` must
    // be at least 1.
    return sum / total;
}

}  // namespace tools
