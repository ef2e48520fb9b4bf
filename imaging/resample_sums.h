#pragma once
// The weighted sums of premultiplied channels that a scaling gathers for
// each output pixel, and the pixel they come back to.

#include <cstdint>

namespace imaging {

// Colour times alpha (at most 65025) times the weights of both axes (each
// total at most 2 * 65535) stays far below 2^64, so nothing is rounded
// between the passes; and since whole numbers are added, the order in which
// the two axes are summed never shows in a pixel.
struct Sums {
    std::uint64_t Red = 0;
    std::uint64_t Green = 0;
    std::uint64_t Blue = 0;
    std::uint64_t Alpha = 0;

    void AddPixel(std::uint32_t pixel, std::uint64_t weight) {
        const std::uint64_t a = pixel >> 24;
        const std::uint64_t alpha_weight = a * weight;
        Red += (pixel >> 16 & 0xFF) * alpha_weight;
        Green += (pixel >> 8 & 0xFF) * alpha_weight;
        Blue += (pixel & 0xFF) * alpha_weight;
        Alpha += alpha_weight;
    }
    void AddSums(const Sums& other, std::uint64_t weight) {
        Red += other.Red * weight;
        Green += other.Green * weight;
        Blue += other.Blue * weight;
        Alpha += other.Alpha * weight;
    }
};

// Nearest integer to numerator / denominator, halves rounded up.
inline std::uint64_t RoundedQuotient(std::uint64_t numerator, std::uint64_t denominator) {
    return (2 * numerator + denominator) / (2 * denominator);
}

// Back to straight alpha: the alpha is the weighted mean of the alphas, each
// colour the alpha-weighted mean of that colour. No alpha, no colour.
inline std::uint32_t StraightPixel(const Sums& sums, std::uint64_t total_weight) {
    const std::uint64_t a = RoundedQuotient(sums.Alpha, total_weight);
    if (sums.Alpha == 0)
        return 0;
    const std::uint64_t r = RoundedQuotient(sums.Red, sums.Alpha);
    const std::uint64_t g = RoundedQuotient(sums.Green, sums.Alpha);
    const std::uint64_t b = RoundedQuotient(sums.Blue, sums.Alpha);
    return static_cast<std::uint32_t>(a << 24 | r << 16 | g << 8 | b);
}

}  // namespace imaging
