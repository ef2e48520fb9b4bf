// Where the cells of a skin's picture go: sizes of columns and rows, the
// whole factor chosen by the sheet's width, and empty rows and columns.

#include <gtest/gtest.h>

#include "woundmap/preview_layout.h"

namespace woundmap {
namespace {

// Every cell of a row the same size.
CellSizes Rows(ImageSize head, ImageSize body, ImageSize legs) {
    CellSizes cells;
    const ImageSize rows[] = {head, body, legs};
    for (std::size_t r = 0; r < PREVIEW_ROWS; ++r)
        for (auto& cell : cells[r])
            cell = rows[r];
    return cells;
}

// Every cell of a column the same width, each image `height` high.
CellSizes Columns(std::uint32_t first, std::uint32_t second, std::uint32_t third,
                  std::uint32_t height) {
    CellSizes cells;
    for (auto& row : cells)
        row = {ImageSize{first, height}, ImageSize{second, height}, ImageSize{third, height}};
    return cells;
}

struct LayoutCase {
    const char* what;
    CellSizes cells;
    SheetLayout expected;
};

class PlanSheetTest : public testing::TestWithParam<LayoutCase> {};

TEST_P(PlanSheetTest, PlacesTheCells) {
    const std::optional<SheetLayout> layout = PlanSheet(GetParam().cells);
    ASSERT_TRUE(layout) << GetParam().what;
    const SheetLayout& want = GetParam().expected;
    EXPECT_EQ(layout->Factor, want.Factor) << GetParam().what;
    EXPECT_EQ(layout->Width, want.Width) << GetParam().what;
    EXPECT_EQ(layout->Height, want.Height) << GetParam().what;
    EXPECT_EQ(layout->ColumnX, want.ColumnX) << GetParam().what;
    EXPECT_EQ(layout->RowY, want.RowY) << GetParam().what;
}

CellSizes WithoutBodyRow() {
    CellSizes cells = Rows({4, 3}, {3, 5}, {6, 2});
    cells[1] = {};
    return cells;
}

CellSizes OnlyBases() {
    CellSizes cells = Rows({4, 3}, {3, 5}, {6, 2});
    for (auto& row : cells)
        row[1] = row[2] = std::nullopt;
    return cells;
}

INSTANTIATE_TEST_SUITE_P(
    Skins, PlanSheetTest,
    testing::Values(
        LayoutCase{"a small skin as it is", Rows({4, 3}, {3, 5}, {6, 2}),
                   {1, 4 + 3 * (6 + 4), 4 + 3 + 4 + 5 + 4 + 2 + 4, {4, 14, 24}, {4, 11, 20}}},
        // 3 x 512 + 16 = 1552 is too wide; halved, 784.
        LayoutCase{"the game's sizes are halved", Rows({256, 256}, {512, 512}, {512, 256}),
                   {2, 784, 4 + 128 + 4 + 256 + 4 + 128 + 4, {4, 264, 524}, {4, 136, 396}}},
        LayoutCase{"exactly the widest sheet", Columns(507, 506, 507, 1),
                   {1, 1536, 4 + 3 * 5, {4, 515, 1025}, {4, 9, 14}}},
        // 3 x 507 + 16 = 1537; by 2 a cut-short block still counts: 254.
        LayoutCase{"one pixel over, and odd sizes", Columns(507, 507, 507, 3),
                   {2, 4 + 3 * (254 + 4), 4 + 3 * (2 + 4), {4, 262, 520}, {4, 10, 16}}},
        LayoutCase{"a very wide skin", Rows({16384, 1}, {16384, 1}, {16384, 1}),
                   {33, 4 + 3 * (497 + 4), 4 + 3 * 5, {4, 505, 1006}, {4, 9, 14}}},
        LayoutCase{"a part with no image keeps its row, as high as the highest",
                   WithoutBodyRow(), {1, 34, 4 + 3 + 4 + 3 + 4 + 2 + 4, {4, 14, 24}, {4, 11, 18}}},
        LayoutCase{"levels with no image keep their columns, as wide as the widest",
                   OnlyBases(), {1, 34, 26, {4, 14, 24}, {4, 11, 20}}}));

TEST(PlanSheetTest, NothingToShowIsNoSheet) {
    EXPECT_FALSE(PlanSheet(CellSizes{}));
}

}  // namespace
}  // namespace woundmap
