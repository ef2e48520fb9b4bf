#pragma once
// Which source pixels make each output pixel along one axis of a scaling,
// and by how much: the same plan serves every row (or column) of the image.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace imaging {

// One source pixel's share in one output pixel along an axis.
struct Tap {
    std::uint32_t Index;
    std::uint32_t Weight;
};

// For every output position along one axis, its taps: consecutive source
// positions in rising order. The weights of each position add up to `Total`,
// so no division happens until the very end.
struct AxisPlan {
    std::vector<Tap> Taps;
    std::vector<std::size_t> First;  // output i uses Taps[First[i]] to Taps[First[i + 1]] - 1
    std::uint32_t Total = 1;

    std::span<const Tap> For(std::uint32_t i) const {
        return std::span(Taps).subspan(First[i], First[i + 1] - First[i]);
    }
};

// The plan from n source positions to m output positions (both above 0): a
// shrinking axis is area-averaged, a growing one bilinear between the two
// nearest pixel centres (clamped at the ends), one that keeps its length is
// taken as it is. Throws std::bad_alloc when memory runs out.
AxisPlan PlanAxis(std::uint32_t n, std::uint32_t m);

}  // namespace imaging
