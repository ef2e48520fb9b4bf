/*
 * Plans a skin's contact sheet from image sizes alone; no pixels are touched. PlanSheet raises the
 * reduction factor until the columns fit the width limit, then measures the rows at that same
 * factor and turns both sets of lengths into edges and totals. Span and Starts must count gaps
 * alike, or the last cell would not end one gap before the sheet's edge.
 */
#include "woundmap/preview_layout.h"

#include <algorithm>

#include "imaging/reduce.h"

namespace woundmap {
namespace {

template <std::size_t N>
using Lengths = std::array<std::uint32_t, N>;

// The largest reduced length over the cells `pick` chooses of each line;
// a line without any takes the largest of the others.
template <std::size_t N, typename Pick>
Lengths<N> LineLengths(std::uint32_t factor, Pick pick) {
    // Zero marks a line without an image, and is replaced only after the largest is known: 256, 0,
    // 128 becomes 256, 256, 128.
    Lengths<N> lengths{};
    for (std::size_t line = 0; line < N; ++line)
        lengths[line] = pick(line, factor);
    const std::uint32_t largest = *std::max_element(lengths.begin(), lengths.end());
    for (std::uint32_t& length : lengths)
        if (length == 0)
            length = largest;
    return lengths;
}

template <std::size_t N>
std::uint32_t Span(const Lengths<N>& lengths) {
    // One gap leads and one follows each length: 256, 256, 128 with gaps of 4 gives 656.
    std::uint32_t total = PREVIEW_GAP;
    for (const std::uint32_t length : lengths)
        total += length + PREVIEW_GAP;
    return total;
}

template <std::size_t N>
std::array<std::uint32_t, N> Starts(const Lengths<N>& lengths) {
    std::array<std::uint32_t, N> starts{};
    // The same lengths start at 4, 264 and 524; 524 + 128 + 4 is again 656.
    std::uint32_t at = PREVIEW_GAP;
    for (std::size_t i = 0; i < N; ++i) {
        starts[i] = at;
        at += lengths[i] + PREVIEW_GAP;
    }
    return starts;
}

struct Lines {
    // Held by reference, so the sizes must outlive this object.
    const CellSizes& Cells;

    std::uint32_t ColumnWidth(std::size_t column, std::uint32_t factor) const {
        std::uint32_t widest = 0;
        for (const auto& row : Cells)
            if (row[column])
                widest = std::max(widest, imaging::ReducedLength(row[column]->Width, factor));
        return widest;
    }
    std::uint32_t RowHeight(std::size_t row, std::uint32_t factor) const {
        std::uint32_t highest = 0;
        for (const auto& cell : Cells[row])
            if (cell)
                highest = std::max(highest, imaging::ReducedLength(cell->Height, factor));
        return highest;
    }
    Lengths<PREVIEW_COLUMNS> Columns(std::uint32_t factor) const {
        return LineLengths<PREVIEW_COLUMNS>(
            factor, [this](std::size_t c, std::uint32_t f) { return ColumnWidth(c, f); });
    }
    Lengths<PREVIEW_ROWS> Rows(std::uint32_t factor) const {
        return LineLengths<PREVIEW_ROWS>(
            factor, [this](std::size_t r, std::uint32_t f) { return RowHeight(r, f); });
    }
};

// An image with a zero side does not count as one.
bool HasAnyImage(const CellSizes& cells) {
    for (const auto& row : cells)
        for (const auto& cell : row)
            if (cell && cell->Width > 0 && cell->Height > 0)
                return true;
    return false;
}

}  // namespace

std::optional<SheetLayout> PlanSheet(const CellSizes& cells) {
    if (!HasAnyImage(cells))
        return std::nullopt;
    const Lines lines{cells};
    // The factor starts at 1 and rises by one, so the first that fits is the smallest. Only width
    // is limited; height follows from the factor.
    SheetLayout layout;
    // Each reduced column is at least one pixel, so some factor fits.
    while (Span(lines.Columns(layout.Factor)) > PREVIEW_MAX_WIDTH)
        ++layout.Factor;
    const Lengths<PREVIEW_COLUMNS> columns = lines.Columns(layout.Factor);
    const Lengths<PREVIEW_ROWS> rows = lines.Rows(layout.Factor);
    layout.Width = Span(columns);
    layout.Height = Span(rows);
    layout.ColumnX = Starts(columns);
    layout.RowY = Starts(rows);
    return layout;
}

}  // namespace woundmap
