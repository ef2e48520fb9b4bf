#pragma once
// Where the cells of a skin's picture go: one row per body part, one column
// each for the base and the two damage levels, thin gaps between them and
// around, the whole scaled down by a whole factor when it would be too wide.

#include <array>
#include <cstdint>
#include <optional>

#include "woundmap/messages.h"

namespace woundmap {

inline constexpr std::uint32_t PREVIEW_MAX_WIDTH = 1536;
inline constexpr std::uint32_t PREVIEW_GAP = 4;
inline constexpr std::size_t PREVIEW_COLUMNS = 3;  // the base, level 1, level 2
inline constexpr std::size_t PREVIEW_ROWS = 3;     // head, body, legs

// The size of each cell's image, by row and column; none where there is no
// image to show.
using CellSizes = std::array<std::array<std::optional<ImageSize>, PREVIEW_COLUMNS>, PREVIEW_ROWS>;

struct SheetLayout {
    // Every image is shown reduced by this factor (1: as it is).
    std::uint32_t Factor = 1;
    std::uint32_t Width = 0;
    std::uint32_t Height = 0;
    // The left edge of each column and the top edge of each row; an image
    // is drawn from its cell's top-left corner.
    std::array<std::uint32_t, PREVIEW_COLUMNS> ColumnX{};
    std::array<std::uint32_t, PREVIEW_ROWS> RowY{};
};

// A column is as wide as its widest reduced image, a row as high as its
// highest; a column or row with no image at all takes the size of the
// widest column or highest row, so that its empty cells show. The factor is
// the smallest that keeps the sheet at most PREVIEW_MAX_WIDTH pixels wide.
// None when there is no image at all.
std::optional<SheetLayout> PlanSheet(const CellSizes& cells);

}  // namespace woundmap
