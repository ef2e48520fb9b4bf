#pragma once
// A picture being painted: colour and coverage per pixel as floats, top row
// first, so that layers of paint mix without rounding until the end.

#include <cstddef>
#include <vector>

namespace tools {

struct Rgb {
    float R = 0.0f;
    float G = 0.0f;
    float B = 0.0f;
};

struct Rgba {
    Rgb Color;
    float Alpha = 0.0f;  // 0 transparent, 1 opaque
};

class Canvas {
  public:
    // Starts fully transparent.
    Canvas(int width, int height);

    int Width() const { return width_; }
    int Height() const { return height_; }
    const Rgba& At(int x, int y) const { return pixels_[Index(x, y)]; }

    // Paints the colour over the pixel with the given coverage (0..1), the
    // way a layer of paint lies over what is below it. Points outside the
    // canvas are ignored, so shapes may run over the edges.
    void Over(int x, int y, Rgb color, float coverage);

  private:
    std::size_t Index(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
               static_cast<std::size_t>(x);
    }

    int width_;
    int height_;
    std::vector<Rgba> pixels_;
};

}  // namespace tools
