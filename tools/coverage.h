#pragma once
// Soft edges: how much of a pixel a shape covers, from the pixel's distance
// to the shape's outline, so that no outline is a hard jagged step.

#include <algorithm>

#include "tools/canvas.h"

namespace tools {

inline float SmoothStep(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// `inside` is the signed distance in pixels into the shape (negative outside);
// the edge fades over a band `soft` pixels wide centred on the outline.
inline float EdgeCoverage(float inside, float soft) {
    return SmoothStep(inside / soft + 0.5f);
}

inline Rgb Scale(Rgb color, float factor) {
    return {color.R * factor, color.G * factor, color.B * factor};
}

inline Rgb Mix(Rgb a, Rgb b, float t) {
    return {a.R + (b.R - a.R) * t, a.G + (b.G - a.G) * t, a.B + (b.B - a.B) * t};
}

}  // namespace tools
