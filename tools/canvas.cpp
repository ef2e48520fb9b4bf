/*
 * Blends layers of paint into pixels whose colour is stored without being multiplied by alpha.
 */
#include "tools/canvas.h"

#include <algorithm>

namespace tools {

Canvas::Canvas(int width, int height)
    : width_(width),
      height_(height),
      pixels_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {}

void Canvas::Over(int x, int y, Rgb color, float coverage) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return;
    coverage = std::clamp(coverage, 0.0f, 1.0f);
    if (coverage <= 0.0f)
        return;
    Rgba& pixel = pixels_[Index(x, y)];
    // Half coverage over an opaque pixel averages the colours and stays opaque. Coverage is above
    // zero here, so the division by alpha is defined.
    const float below = pixel.Alpha * (1.0f - coverage);
    const float alpha = coverage + below;
    auto mix = [&](float top, float under) { return (top * coverage + under * below) / alpha; };
    pixel.Color = {mix(color.R, pixel.Color.R), mix(color.G, pixel.Color.G),
                   mix(color.B, pixel.Color.B)};
    pixel.Alpha = alpha;
}

}  // namespace tools
