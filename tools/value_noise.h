#pragma once
// Smooth lattice noise for mottled skin and uneven wound colour.

#include <cstdint>

namespace tools {

// Noise in [0, 1] at a point, smooth between integer lattice points.
float ValueNoise(float x, float y, std::uint32_t seed);

// Sum of `octaves` noise layers, each twice as fine and half as strong;
// `scale` is the size in pixels of the coarsest features. Result in [0, 1].
float FractalNoise(float x, float y, float scale, int octaves, std::uint32_t seed);

}  // namespace tools
