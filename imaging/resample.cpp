#include "imaging/resample.h"

#include <algorithm>
#include <new>
#include <span>
#include <utility>
#include <vector>

namespace imaging {
namespace {

// One source pixel's share in one output pixel along an axis.
struct Tap {
    std::uint32_t Index;
    std::uint32_t Weight;
};

// For every output position along one axis, its taps; the weights of each
// position add up to `Total`, so no division happens until the very end.
struct AxisPlan {
    std::vector<Tap> Taps;
    std::vector<std::size_t> First;  // output i uses Taps[First[i]] to Taps[First[i + 1]] - 1
    std::uint32_t Total = 1;

    std::span<const Tap> For(std::uint32_t i) const {
        return std::span(Taps).subspan(First[i], First[i + 1] - First[i]);
    }
    // The most taps any output position has.
    std::size_t WidestSpan() const {
        std::size_t widest = 0;
        for (std::size_t i = 0; i + 1 < First.size(); ++i)
            widest = std::max(widest, First[i + 1] - First[i]);
        return widest;
    }
};

// Shrinking n to m < n: measured in 1/m of a source pixel, source pixel k
// covers [k m, (k + 1) m) and output pixel i covers [i n, (i + 1) n); each
// source pixel weighs as much as it overlaps, so the weights add up to n.
void PlanAreaAverage(AxisPlan& plan, std::uint32_t n, std::uint32_t m) {
    plan.Total = n;
    for (std::uint64_t i = 0; i < m; ++i) {
        const std::uint64_t from = i * n;
        const std::uint64_t to = from + n;
        for (std::uint64_t k = from / m; k * m < to; ++k) {
            const std::uint64_t overlap = std::min((k + 1) * m, to) - std::max(k * m, from);
            plan.Taps.push_back(
                {static_cast<std::uint32_t>(k), static_cast<std::uint32_t>(overlap)});
        }
        plan.First.push_back(plan.Taps.size());
    }
}

// Growing n to m > n: output pixel i's centre lies at (i + 1/2) n / m - 1/2
// in source pixel centres, that is t / 2m with t = (2i + 1) n - m. It takes
// the two source pixels around it, each weighted by the other's distance;
// before the first centre or past the last it is that pixel alone.
void PlanBilinear(AxisPlan& plan, std::uint32_t n, std::uint32_t m) {
    const std::int64_t span = 2 * static_cast<std::int64_t>(m);
    plan.Total = static_cast<std::uint32_t>(span);
    for (std::int64_t i = 0; i < m; ++i) {
        const std::int64_t t = (2 * i + 1) * n - m;
        const std::int64_t k = t / span;
        const std::int64_t fraction = t % span;
        if (t <= 0) {
            plan.Taps.push_back({0, plan.Total});
        } else if (k >= static_cast<std::int64_t>(n) - 1) {
            plan.Taps.push_back({n - 1, plan.Total});
        } else {
            plan.Taps.push_back(
                {static_cast<std::uint32_t>(k), static_cast<std::uint32_t>(span - fraction)});
            if (fraction != 0)
                plan.Taps.push_back(
                    {static_cast<std::uint32_t>(k + 1), static_cast<std::uint32_t>(fraction)});
        }
        plan.First.push_back(plan.Taps.size());
    }
}

void PlanSameLength(AxisPlan& plan, std::uint32_t n) {
    plan.Total = 1;
    for (std::uint32_t i = 0; i < n; ++i) {
        plan.Taps.push_back({i, 1});
        plan.First.push_back(plan.Taps.size());
    }
}

AxisPlan PlanAxis(std::uint32_t n, std::uint32_t m) {
    AxisPlan plan;
    plan.First.reserve(static_cast<std::size_t>(m) + 1);
    plan.First.push_back(0);
    if (m < n)
        PlanAreaAverage(plan, n, m);
    else if (m > n)
        PlanBilinear(plan, n, m);
    else
        PlanSameLength(plan, n);
    return plan;
}

// Weighted sums of premultiplied channels: colour times alpha (at most
// 65025) times the weights of both axes (each total at most 2 * 65535) stays
// far below 2^64, so nothing is rounded between the passes.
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
std::uint64_t RoundedQuotient(std::uint64_t numerator, std::uint64_t denominator) {
    return (2 * numerator + denominator) / (2 * denominator);
}

// Back to straight alpha: the alpha is the weighted mean of the alphas, each
// colour the alpha-weighted mean of that colour. No alpha, no colour.
std::uint32_t StraightPixel(const Sums& sums, std::uint64_t total_weight) {
    const std::uint64_t a = RoundedQuotient(sums.Alpha, total_weight);
    if (sums.Alpha == 0)
        return 0;
    const std::uint64_t r = RoundedQuotient(sums.Red, sums.Alpha);
    const std::uint64_t g = RoundedQuotient(sums.Green, sums.Alpha);
    const std::uint64_t b = RoundedQuotient(sums.Blue, sums.Alpha);
    return static_cast<std::uint32_t>(a << 24 | r << 16 | g << 8 | b);
}

// Source rows at the new width (the horizontal pass, unrounded), each made
// when an output row first needs it and kept while later ones may. The rows
// one output row needs are consecutive and no more than the slots, and later
// output rows never need earlier source rows, so a row in slot k % slots is
// never evicted while it is still wanted.
class ScaledRows {
  public:
    ScaledRows(const ImageBuffer& source, const AxisPlan& columns, std::uint32_t width,
               std::size_t slots)
        : source_(source),
          columns_(columns),
          width_(width),
          sums_(slots * width),
          held_(slots, kNoRow) {}

    const Sums* Row(std::uint32_t y) {
        const std::size_t slot = y % held_.size();
        Sums* row = sums_.data() + slot * width_;
        if (held_[slot] != y) {
            Fill(y, row);
            held_[slot] = y;
        }
        return row;
    }

  private:
    static constexpr std::uint64_t kNoRow = ~std::uint64_t{0};

    void Fill(std::uint32_t y, Sums* row) const {
        const std::span<const std::uint32_t> pixels = source_.Row(y);
        for (std::uint32_t x = 0; x < width_; ++x) {
            row[x] = Sums{};
            for (const Tap& tap : columns_.For(x))
                row[x].AddPixel(pixels[tap.Index], tap.Weight);
        }
    }

    const ImageBuffer& source_;
    const AxisPlan& columns_;
    std::uint32_t width_;
    std::vector<Sums> sums_;
    std::vector<std::uint64_t> held_;
};

// The vertical pass, straight into the finished image.
void ResampleColumns(ScaledRows& rows, const AxisPlan& lines, std::uint64_t total_weight,
                     ImageBuffer& result) {
    std::vector<const Sums*> needed;
    for (std::uint32_t y = 0; y < result.Height(); ++y) {
        const std::span<const Tap> taps = lines.For(y);
        needed.clear();
        for (const Tap& tap : taps)
            needed.push_back(rows.Row(tap.Index));
        const std::span<std::uint32_t> out = result.Row(y);
        for (std::uint32_t x = 0; x < result.Width(); ++x) {
            Sums sums;
            for (std::size_t t = 0; t < taps.size(); ++t)
                sums.AddSums(needed[t][x], taps[t].Weight);
            out[x] = StraightPixel(sums, total_weight);
        }
    }
}

bool Resample(const ImageBuffer& source, ImageBuffer& result, std::uint32_t width,
              std::uint32_t height) {
    // The sums would drop the colour of transparent pixels; a copy keeps it.
    if (width == source.Width() && height == source.Height()) {
        if (!NewImageForOverwrite(result, width, height))
            return false;
        std::ranges::copy(source.Pixels(), result.Pixels().begin());
        return true;
    }
    const AxisPlan columns = PlanAxis(source.Width(), width);
    const AxisPlan lines = PlanAxis(source.Height(), height);
    const std::size_t slots = lines.WidestSpan();
    // A few rows as a rule; more than memory holds fails as bad_alloc.
    ScaledRows rows(source, columns, width, slots);
    if (!NewImageForOverwrite(result, width, height))
        return false;
    ResampleColumns(rows, lines, static_cast<std::uint64_t>(columns.Total) * lines.Total, result);
    return true;
}

}  // namespace

bool s_ResampleImage(const ImageBuffer& source, ImageBuffer& destination, std::uint32_t width,
                     std::uint32_t height) {
    ImageBuffer result;
    bool done = false;
    if (source.HasPixels() && width > 0 && height > 0) {
        try {
            done = Resample(source, result, width, height);
        } catch (const std::bad_alloc&) {
            done = false;
        }
    }
    // Built apart and moved in, so that destination may be the source.
    destination = done ? std::move(result) : ImageBuffer();
    return done;
}

}  // namespace imaging
