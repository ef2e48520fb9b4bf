#include "imaging/row_resampler.h"

#include <algorithm>
#include <new>

namespace imaging {
namespace {

constexpr std::uint64_t kNoRow = ~std::uint64_t{0};

// Rows first scales every source row across once, then gathers each output
// row from the scaled rows; columns first gathers each output row's source
// rows at the source width, then scales that one row across. Counted in
// taps visited, columns first is taken only where it saves most of the
// work, since its gathering reads and writes a row of sums per source row
// where rows first sums in registers: a tall thin column made a long row,
// say, which rows first would scale row by row to the full new width.
bool ColumnsFirstIsCheaper(const ImageBuffer& source, const AxisPlan& columns,
                           const AxisPlan& lines, std::uint64_t width, std::uint64_t height) {
    const std::uint64_t rows_first =
        source.Height() * columns.Taps.size() + lines.Taps.size() * width;
    const std::uint64_t columns_first =
        lines.Taps.size() * source.Width() + height * columns.Taps.size();
    return 4 * columns_first < rows_first;
}

}  // namespace

std::optional<RowResampler> RowResampler::Make(const ImageBuffer& source, std::uint32_t width,
                                               std::uint32_t height) {
    if (!source.HasPixels() || width == 0 || height == 0)
        return std::nullopt;
    try {
        return RowResampler(source, width, height);
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

RowResampler::RowResampler(const ImageBuffer& source, std::uint32_t width, std::uint32_t height)
    : source_(&source), width_(width), height_(height) {
    // The sums would drop the colour of transparent pixels; a copy keeps it.
    if (width == source.Width() && height == source.Height())
        return;
    columns_ = PlanAxis(source.Width(), width);
    lines_ = PlanAxis(source.Height(), height);
    total_weight_ = static_cast<std::uint64_t>(columns_.Total) * lines_.Total;
    if (ColumnsFirstIsCheaper(source, columns_, lines_, width, height)) {
        order_ = Order::COLUMNS_FIRST;
        gathered_.resize(source.Width());
    } else {
        order_ = Order::ROWS_FIRST;
        gathered_.resize(width);
        scaled_.resize(2 * static_cast<std::size_t>(width));
        held_ = {kNoRow, kNoRow};
    }
}

void RowResampler::MakeRow(std::uint32_t y, std::span<std::uint32_t> out) {
    switch (order_) {
        case Order::COPY:
            std::ranges::copy(source_->Row(y), out.begin());
            break;
        case Order::ROWS_FIRST:
            RowsFirst(y, out);
            break;
        case Order::COLUMNS_FIRST:
            ColumnsFirst(y, out);
            break;
    }
}

const Sums* RowResampler::ScaledSourceRow(std::uint32_t source_y) {
    const std::size_t slot = source_y % held_.size();
    Sums* row = scaled_.data() + slot * width_;
    if (held_[slot] == source_y)
        return row;
    const std::span<const std::uint32_t> pixels = source_->Row(source_y);
    for (std::uint32_t x = 0; x < width_; ++x) {
        Sums sums;
        for (const Tap& tap : columns_.For(x))
            sums.AddPixel(pixels[tap.Index], tap.Weight);
        row[x] = sums;
    }
    held_[slot] = source_y;
    return row;
}

// The first two source rows are summed straight from their scaled rows
// (both held at once), any further ones added on, and the last of those
// added in the same pass that finishes the pixels: a growing axis (two
// rows at most) never touches the gathered sums.
void RowResampler::RowsFirst(std::uint32_t y, std::span<std::uint32_t> out) {
    const std::span<const Tap> lines = lines_.For(y);
    const Sums* first = ScaledSourceRow(lines[0].Index);
    const Sums* second = lines.size() > 1 ? ScaledSourceRow(lines[1].Index) : first;
    const std::uint64_t first_weight = lines[0].Weight;
    const std::uint64_t second_weight = lines.size() > 1 ? lines[1].Weight : 0;
    if (lines.size() <= 2) {
        for (std::uint32_t x = 0; x < width_; ++x) {
            Sums sums;
            sums.AddSums(first[x], first_weight);
            sums.AddSums(second[x], second_weight);
            out[x] = StraightPixel(sums, total_weight_);
        }
        return;
    }
    for (std::uint32_t x = 0; x < width_; ++x) {
        gathered_[x] = Sums{};
        gathered_[x].AddSums(first[x], first_weight);
        gathered_[x].AddSums(second[x], second_weight);
    }
    for (const Tap& line : lines.subspan(2, lines.size() - 3)) {
        const Sums* scaled = ScaledSourceRow(line.Index);
        for (std::uint32_t x = 0; x < width_; ++x)
            gathered_[x].AddSums(scaled[x], line.Weight);
    }
    const Sums* last = ScaledSourceRow(lines.back().Index);
    const std::uint64_t last_weight = lines.back().Weight;
    for (std::uint32_t x = 0; x < width_; ++x) {
        Sums sums = gathered_[x];
        sums.AddSums(last[x], last_weight);
        out[x] = StraightPixel(sums, total_weight_);
    }
}

void RowResampler::ColumnsFirst(std::uint32_t y, std::span<std::uint32_t> out) {
    std::ranges::fill(gathered_, Sums{});
    for (const Tap& line : lines_.For(y)) {
        const std::span<const std::uint32_t> pixels = source_->Row(line.Index);
        for (std::size_t x = 0; x < pixels.size(); ++x)
            gathered_[x].AddPixel(pixels[x], line.Weight);
    }
    for (std::uint32_t x = 0; x < width_; ++x) {
        Sums sums;
        for (const Tap& column : columns_.For(x))
            sums.AddSums(gathered_[column.Index], column.Weight);
        out[x] = StraightPixel(sums, total_weight_);
    }
}

}  // namespace imaging
