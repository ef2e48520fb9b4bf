#include "imaging/resample_plan.h"

#include <algorithm>

namespace imaging {
namespace {

// Shrinking n to m < n: measured in 1/m of a source pixel, source pixel k
// covers [k m, (k + 1) m) and output pixel i covers [i n, (i + 1) n); each
// source pixel weighs as much as it overlaps, so the weights add up to n.
void PlanAreaAverage(AxisPlan& plan, std::uint32_t n, std::uint32_t m) {
    plan.Total = n;
    plan.Taps.reserve(static_cast<std::size_t>(n) + m);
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
    plan.Taps.reserve(2 * static_cast<std::size_t>(m));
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
    plan.Taps.reserve(n);
    for (std::uint32_t i = 0; i < n; ++i) {
        plan.Taps.push_back({i, 1});
        plan.First.push_back(plan.Taps.size());
    }
}

}  // namespace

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

}  // namespace imaging
